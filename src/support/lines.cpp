#include "support/lines.hpp"

#include <utility>

std::optional<std::string_view> Lines::next() {
  if (rest.empty()) return std::nullopt;

  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) return std::exchange(rest, {});

  std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}
