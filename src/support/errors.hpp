#pragma once

#include <cerrno>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

// The base of the tool's own errors: a message, a kind, and the place that raised it.
class Error : public std::runtime_error {
 public:
  std::string_view kind() const { return kind_name; }
  std::source_location where() const { return place; }

 protected:
  Error(const char* kind, const std::string& message, std::source_location where)
      : std::runtime_error(message), kind_name(kind), place(where) {}

 private:
  const char* kind_name;
  std::source_location place;
};

// A failed system call. Its message is the context, ": " and the system's text for the number.
class Errno : public Error {
 public:
  Errno(int number, std::string_view context,
        std::source_location where = std::source_location::current());

  // Rebuilds an `Errno` that another process raised, from its number and its finished message.
  static Errno relayed(int number, const std::string& message,
                       std::source_location where = std::source_location::current());

  int number() const { return error_number; }

 private:
  Errno(const std::string& message, int number, std::source_location where)
      : Error("Errno", message, where), error_number(number) {}

  int error_number;
};

// A size that has outgrown its limit.
class OverflowError : public Error {
 public:
  explicit OverflowError(std::source_location where = std::source_location::current())
      : Error("OverflowError", "Arithmetic overflow", where) {}
};

// A command that was started, but did not succeed.
class CommandError : public Error {
 public:
  explicit CommandError(const std::string& message,
                        std::source_location where = std::source_location::current())
      : Error("CommandError", message, where) {}
};

namespace IO {

// A stream that cannot be written at all.
class Error : public ::Error {
 public:
  explicit Error(const std::string& message,
                 std::source_location where = std::source_location::current())
      : ::Error("IO::Error", message, where) {}
};

}  // namespace IO

// Makes a system call that fails with -1, and makes it again if a signal interrupts it.
// Returns its result, or raises `Errno` with the context.
template <typename Call>
auto checked(std::string_view context, Call call,
             std::source_location where = std::source_location::current()) {
  while (true) {
    const auto result = call();
    if (result != -1) return result;
    if (const int number = errno; number != EINTR) throw Errno(number, context, where);
  }
}
