/*
 * Checks how a text is cut into lines by calling next until it returns nothing.
 */
#include "support/lines.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Of two carriage returns before a line feed the first is kept, as is one at the end of the text.
TEST(Lines, OnlyALineFeedAndOneCarriageReturnBeforeItAreDropped) {
  using Texts = std::vector<std::string_view>;
  for (const auto& [text, expected] : std::vector<std::pair<std::string_view, Texts>>{
           {"", {}},
           {"\n", {""}},
           {"a\n\nb\n", {"a", "", "b"}},
           {"\r\na\r\nb\r\r\n", {"", "a", "b\r"}},
           {"a\rb\nc\r", {"a\rb", "c\r"}},
       }) {
    Texts found;
    Lines lines(text);
    while (const auto line = lines.next()) found.push_back(*line);
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
