#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RecordHelpers {

// The line's fields: its non-empty pieces between spaces. No other white space separates.
std::vector<std::string> clean_record(std::string_view line);

}  // namespace RecordHelpers
