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

  // Regrowing a long text would hold it twice, whereas unused room never becomes resident.
  constexpr std::size_t ample_record_size = 192;
  std::string record_list;
  record_list.reserve(records.size() * ample_record_size);
  inspect_list(records, record_list);
  print(record_list);
}
