#pragma once

#include <string_view>
#include <vector>

// Cuts the text at every separator: n separators give n + 1 views into it, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);
