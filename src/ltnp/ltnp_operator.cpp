#include "ltnp/ltnp_operator.hpp"

#include <utility>

#include "support/inspect.hpp"
#include "support/lines.hpp"
#include "support/pattern.hpp"
#include "support/streams.hpp"

LtnpOperator::LtnpOperator(std::string text) : listing(std::move(text)) {
  static const Pattern tcp_line("^tcp");
  Lines lines(listing);
  while (const auto line = lines.next()) {
    if (tcp_line.matches(*line)) records.emplace_back(*line);
  }
}

void LtnpOperator::say_hi() const {
  print(listing);
  print(inspect_list(records));
}
