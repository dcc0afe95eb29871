// The strict UTF-8 forms of lexer files, on top of text/utf_convert.
#include "lexer/lexer_utf.h"

#include "text/utf_convert.h"

namespace palimpa::lexutf {

namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Index of the first surrogate in `s` that is not part of a pair, or npos.
size_t FirstUnpaired(std::u16string_view s, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i) {
    if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) {
      ++i;
    } else if (IsHigh(s[i]) || IsLow(s[i])) {
      return i;
    }
  }
  return std::u16string_view::npos;
}

}  // namespace

std::string ToWellFormedUtf8(std::u16string_view utf16) {
  size_t i = FirstUnpaired(utf16);
  if (i == std::u16string_view::npos) return Utf16ToUtf8(utf16);
  std::u16string fixed(utf16);
  for (; i != std::u16string_view::npos; i = FirstUnpaired(fixed, i + 1)) fixed[i] = 0xFFFD;
  return Utf16ToUtf8(fixed);
}

// The decoder gives every byte outside a well-formed sequence as an escape
// unit and an encoded surrogate as a lone surrogate: well-formed input is
// exactly the input whose UTF-16 form has no unpaired surrogate.
bool IsValidUtf8(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return FirstUnpaired(Utf8ToUtf16(bytes)) == std::u16string_view::npos;
  return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace palimpa::lexutf
