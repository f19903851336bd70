#include "ltnp/ltnp_record.hpp"

#include <array>
#include <charconv>
#include <cstdint>

#include "record_helpers.hpp"
#include "support/inspect.hpp"
#include "support/streams.hpp"

LtnpRecord::LtnpRecord(std::string_view line) : str_arr(RecordHelpers::clean_record(line)) {
  print(inspect_list(str_arr));
}

void LtnpRecord::inspect(std::string& out) const {
  const auto identity = reinterpret_cast<std::uintptr_t>(this);
  std::array<char, 2 * sizeof identity> digits{};
  out += "#<LtnpRecord:0x";
  out.append(digits.data(), std::to_chars(digits.begin(), digits.end(), identity, 16).ptr);
  out += " @str_arr=";
  inspect_list(str_arr, out);
  out += '>';
}
