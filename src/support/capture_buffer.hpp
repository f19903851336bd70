#pragma once

#include <string>
#include <string_view>

// Collects up to 2^30 bytes in memory, at constant average cost per byte.
class CaptureBuffer {
 public:
  // Raises `OverflowError`, and appends nothing, if the bytes would pass the limit.
  void append(std::string_view bytes);

  // Gives up the bytes without copying them.
  std::string take() &&;

 private:
  std::string storage;
};
