#pragma once

#include <string>
#include <string_view>

// Printed forms that cannot be misread. Any bytes have one, and it never spans lines.

// Appends the text with escapes for double quotes, backslashes, "#{", control characters and
// bytes that are not UTF-8.
void inspect_unquoted(std::string_view text, std::string& out);

// Appends the same between double quotes.
void inspect(std::string_view text, std::string& out);

// Appends "[a, b]". The elements are texts, or objects with an `inspect(out)` of their own.
template <typename List>
void inspect_list(const List& list, std::string& out) {
  out += '[';
  std::string_view separator;
  for (const auto& element : list) {
    out += separator;
    separator = ", ";
    if constexpr (requires { element.inspect(out); }) {
      element.inspect(out);
    } else {
      inspect(element, out);
    }
  }
  out += ']';
}

// The same form as a new text.
template <typename List>
std::string inspect_list(const List& list) {
  std::string out;
  inspect_list(list, out);
  return out;
}
