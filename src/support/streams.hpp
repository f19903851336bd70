#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Output to an inherited descriptor: unbuffered if it is a terminal that can be reopened by name,
// buffered otherwise. Bytes pass unchanged and none is written twice, even after a failure.
// Failures raise `IO::Error` or `Errno`. Destroying a stream neither flushes nor closes it.
class Stream {
 public:
  static constexpr std::size_t capacity = 8192;

  explicit Stream(int inherited);
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  void write(std::string_view bytes);
  void flush();

 private:
  int descriptor;
  bool closed = false;
  bool unbuffered = false;
  std::size_t pending = 0;
  // Left uninitialised, so its pages are obtained only when bytes are stored, and held in place,
  // so reporting a lack of memory needs none.
  std::array<char, capacity> buffer;
};

// Sets up the three standard streams and ignores SIGPIPE. Call it before opening any descriptor.
void set_up_streams();

Stream& standard_output();
Stream& standard_error();

// Writes the text to standard output, then a line feed unless the text ends with one.
void print(std::string_view text);

// Flushes standard output, then standard error, and exits. Only a write error leaves this call.
[[noreturn]] void end_process(int status);
