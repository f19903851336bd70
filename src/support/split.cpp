#include "support/split.hpp"

#include <algorithm>

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  pieces.reserve(static_cast<std::size_t>(std::ranges::count(text, separator)) + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      pieces.emplace_back(text.data() + start, i - start);
      start = i + 1;
    }
  }
  pieces.push_back(text.substr(start));
  return pieces;
}
