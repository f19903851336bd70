#include "support/inspect.hpp"

#include <algorithm>

namespace {

// The bytes that are read together: one UTF-8 character, or one invalid sequence.
struct Unit {
  std::size_t size;
  bool valid;
};

// The order of these tests decides how far an invalid sequence reaches, and that shows in the
// output, so a decoder that only agrees on what is valid would not do.
Unit first_unit(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continues = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);

  if (lead <= 0x7F) return {1, true};
  if (lead <= 0xC1 || !continues(1)) return {1, false};
  if (lead <= 0xDF) return {2, true};
  if (!continues(2)) return {2, false};
  if (lead == 0xE0 && byte(1) < 0xA0) return {3, false};   // overlong
  if (lead == 0xED && byte(1) >= 0xA0) return {3, false};  // a surrogate
  if (lead <= 0xEF) return {3, true};
  if (lead == 0xF0 && byte(1) < 0x90) return {3, false};   // overlong
  if (lead == 0xF4 && byte(1) >= 0x90) return {3, false};  // beyond U+10FFFF
  if (text.size() < 4) return {3, false};
  // Unlike the second and third, a fourth byte that does not continue the sequence is taken too.
  return {4, continues(3) && lead <= 0xF4};
}

bool is_plain_ascii(char byte) {
  return byte >= ' ' && byte <= '~' && byte != '"' && byte != '\\' && byte != '#';
}

// In UTF-8, the last byte of each of these equals its code point.
bool is_control(std::string_view character) {
  return character < " " || (character >= "\x7F" && character <= "\xC2\x9F");
}

void append_hex(std::string_view prefix, char byte, std::string& out) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  const auto value = static_cast<unsigned char>(byte);
  out += prefix;
  out += digits[value / 16];
  out += digits[value % 16];
}

void append_character(std::string_view character, std::string& out) {
  constexpr std::string_view with_letter = "\"\\\a\b\x1B\f\n\r\t\v";
  constexpr std::string_view letters = "\"\\abefnrtv";

  if (const std::size_t i = with_letter.find(character); i != std::string_view::npos) {
    out += '\\';
    out += letters[i];
  } else if (is_control(character)) {
    append_hex("\\u00", character.back(), out);
  } else {
    out += character;
  }
}

// Appends the form of the text's first unit, and returns how many bytes that used up.
std::size_t append_first_unit(std::string_view text, std::string& out) {
  const auto [size, valid] = first_unit(text);
  if (valid) {
    if (text.starts_with("#{")) out += '\\';
    append_character(text.substr(0, size), out);
  } else {
    for (const char byte : text.substr(0, size)) append_hex("\\x", byte, out);
  }
  return size;
}

}  // namespace

void inspect_unquoted(std::string_view text, std::string& out) {
  while (!text.empty()) {
    // Most texts are one plain run, which is much cheaper to append whole than to decode.
    const std::string_view plain(text.begin(), std::ranges::find_if_not(text, is_plain_ascii));
    out += plain;
    text.remove_prefix(plain.size());
    if (!text.empty()) text.remove_prefix(append_first_unit(text, out));
  }
}

void inspect(std::string_view text, std::string& out) {
  out += '"';
  inspect_unquoted(text, out);
  out += '"';
}
