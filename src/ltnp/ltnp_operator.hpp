#pragma once

#include <deque>
#include <string>

#include "ltnp/ltnp_record.hpp"

// A netstat listing and the records made from it.
class LtnpOperator {
 public:
  // Makes a record of each line that begins with "tcp", in order. Each prints its fields at once.
  explicit LtnpOperator(std::string text);

  // Prints the listing as it was received, then the list of records.
  void say_hi() const;

 private:
  std::string listing;
  std::deque<LtnpRecord> records;  // A deque grows without moving its elements.
};
