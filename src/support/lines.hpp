#pragma once

#include <optional>
#include <string_view>

// Walks a text one line at a time. A line ends at a line feed, which is dropped together with one
// carriage return before it. What follows the last line feed, if anything, is a line as it stands.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest(text) {}

  // A view into the text, or nothing after the last line.
  std::optional<std::string_view> next();

 private:
  std::string_view rest;
};
