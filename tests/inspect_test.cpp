/*
 * Checks the escaped form that inspect_unquoted gives a text, and the lists that inspect_list
 * builds from quoted texts. Expected forms are raw literals, so their backslashes are those of the
 * output.
 */
#include "support/inspect.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::string_literals;

void expect_forms(const std::vector<std::pair<std::string, std::string>>& cases) {
  for (const auto& [text, form] : cases) {
    std::string out;
    inspect_unquoted(text, out);
    EXPECT_EQ(out, form);
  }
}

// A number sign is escaped only directly before an opening brace, so of two in a row just the
// second one is.
TEST(Inspect, SpecialAndControlCharactersAreEscaped) {
  expect_forms({
      {R"("q"\)", R"(\"q\"\\)"},
      {"\a\b\x1B\f\n\r\t\v", R"(\a\b\e\f\n\r\t\v)"},
      {"\0\x0F\x1F ~\x7F"s, R"(\u0000\u000F\u001F ~\u007F)"},
      {"\xC2\x80\xC2\x9F", R"(\u0080\u009F)"},
      {"#{x} ##{ #a { #\t#", R"(\#{x} #\#{ #a { #\t#)"},
  });
}

// These characters lie at the edges of the encoded lengths and around the surrogates: U+07FF is
// the last of two bytes and U+0800 the first of three.
TEST(Inspect, EveryOtherCharacterIsUnchanged) {
  const std::string edges =
      "\u00A0\u00AD\u00C0\u07FF\u0800\u200B\u2028\uD7FF\uE000\uFEFF\uFFFF\U00010000\U0010FFFF";
  expect_forms({{edges, edges}});
}

// After F0 9F 98 the next byte is consumed even if it is a plain z, which becomes \x7A, while the
// z after it is unchanged.
TEST(Inspect, InvalidSequencesTakeExactlyTheirBytes) {
  expect_forms({
      // Bytes that start nothing.
      {"\x80\xC0\x80\xC1\xBF", R"(\x80\xC0\x80\xC1\xBF)"},
      {"\xC1\x80\x80z", R"(\xC1\x80\x80z)"},
      // Cut short by the end.
      {"\xC3", R"(\xC3)"},
      {"ab\xE2\x82", R"(ab\xE2\x82)"},
      {"\xF0\x9F\x98", R"(\xF0\x9F\x98)"},
      // Cut short by a second or third byte, which starts afresh.
      {"\xC3z\xFFé", R"(\xC3z\xFFé)"},
      {"\xE2\x82z\xF0\x9F#{", R"(\xE2\x82z\xF0\x9F\#{)"},
      // Overlong, surrogate or too large: three bytes at most.
      {"\xE0\x9F\xBFz", R"(\xE0\x9F\xBFz)"},
      {"\xED\xA0\x80z", R"(\xED\xA0\x80z)"},
      {"\xF0\x8F\xBFz", R"(\xF0\x8F\xBFz)"},
      {"\xF4\x90\x80z", R"(\xF4\x90\x80z)"},
      // A fourth byte is taken whatever it is.
      {"\xF0\x9F\x98zz", R"(\xF0\x9F\x98\x7Az)"},
      {"\xF0\x9F\x98#{", R"(\xF0\x9F\x98\x23{)"},
      {"\xF0\x9F\x98é", R"(\xF0\x9F\x98\xC3\xA9)"},
      {"\xFF\x80\x80\x0F", R"(\xFF\x80\x80\x0F)"},
      {"\xF5\x80\x80\x80z", R"(\xF5\x80\x80\x80z)"},
  });
}

TEST(Inspect, ListsSeparateTheirQuotedElements) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(inspect_list(Texts{}), "[]");
  EXPECT_EQ(inspect_list(Texts{""}), R"([""])");
  EXPECT_EQ(inspect_list(Texts{"a", "\"", "c"}), R"(["a", "\"", "c"])");
}

}  // namespace
