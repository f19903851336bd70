#pragma once

#include <string>
#include <string_view>
#include <vector>

// One listening socket. Its address is its identity, so it is never copied or moved.
class LtnpRecord {
 public:
  // Splits the line into fields and prints them on standard output, as one line.
  explicit LtnpRecord(std::string_view line);
  LtnpRecord(const LtnpRecord&) = delete;
  LtnpRecord& operator=(const LtnpRecord&) = delete;

  // Appends a form such as: #<LtnpRecord:0x7f3c2a1b8fa0 @str_arr=["tcp", "0"]>
  void inspect(std::string& out) const;

 private:
  std::vector<std::string> str_arr;
};
