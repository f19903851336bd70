#include "record_helpers.hpp"

#include "support/split.hpp"

std::vector<std::string> RecordHelpers::clean_record(std::string_view line) {
  std::vector<std::string_view> pieces = split(line, ' ');
  std::erase(pieces, "");
  return {pieces.begin(), pieces.end()};
}
