#pragma once

#include <memory>
#include <string_view>

// A compiled regular expression. It matches bytes, not characters, so any subject is safe.
class Pattern {
 public:
  // Raises `std::runtime_error` if the expression cannot be compiled.
  explicit Pattern(std::string_view expression);
  ~Pattern();

  bool matches(std::string_view subject) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled;
};
