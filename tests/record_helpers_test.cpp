#include "record_helpers.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RecordHelpers, FieldsAreTheNonEmptyPiecesBetweenSpaces) {
  using Texts = std::vector<std::string>;
  for (const auto& [line, fields] : std::vector<std::pair<std::string, Texts>>{
           {"", {}},
           {"   ", {}},
           {"tcp", {"tcp"}},
           {"  a   b b ", {"a", "b", "b"}},
           {"a\tb\u00A0c \xFF\r", {"a\tb\u00A0c", "\xFF\r"}},
       }) {
    EXPECT_EQ(RecordHelpers::clean_record(line), fields);
  }
}

}  // namespace
