#include "support/errors.hpp"

#include <cstring>

Errno::Errno(int number, std::string_view context, std::source_location where)
    : Error("Errno", std::string(context) + ": " + std::strerror(number), where) {}
