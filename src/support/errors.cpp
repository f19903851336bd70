#include "support/errors.hpp"

#include <cstring>

Errno::Errno(int number, std::string_view context, std::source_location where)
    : Errno(std::string(context) + ": " + std::strerror(number), number, where) {}

Errno Errno::relayed(int number, const std::string& message, std::source_location where) {
  return {message, number, where};
}
