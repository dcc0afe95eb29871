// Case procedures, one character at a time. A surrogate pair is mapped as one
// character; the character classes test its last unit, as they test units.
#include "text/text_case.h"

#include "platform/base/case_map.h"
#include "text/char_classes.h"

namespace palimpa {
namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Calls fn(first, count) for each character of s: count is 2 for a surrogate
// pair and 1 otherwise.
template <typename Fn>
void ForEachChar(std::u16string_view s, Fn&& fn) {
  for (size_t i = 0; i < s.size();) {
    const size_t count = (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) ? 2 : 1;
    fn(i, count);
    i += count;
  }
}

enum class CaseTo { Upper, Lower };

// Maps the character at out[i] (count units) in place.
void MapAt(std::u16string& out, size_t i, size_t count, CaseTo to) {
  if (count == 1) {
    out[i] = to == CaseTo::Upper ? UpperCaseOf(out[i]) : LowerCaseOf(out[i]);
    return;
  }
  const std::u16string mapped = to == CaseTo::Upper ? ToUpperCase(std::u16string_view(out).substr(i, 2))
                                                    : ToLowerCase(std::u16string_view(out).substr(i, 2));
  out.replace(i, 2, mapped);
}

char32_t CodeAt(std::u16string_view s, size_t i, size_t count) {
  if (count == 1) return s[i];
  return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
}

}  // namespace

std::u16string ToTitleCase(std::u16string_view s, std::u16string_view extraWordChars) {
  std::u16string out(s);
  bool afterWord = false;
  bool first = true;
  ForEachChar(s, [&](size_t i, size_t count) {
    MapAt(out, i, count, (!first && afterWord) ? CaseTo::Lower : CaseTo::Upper);
    first = false;
    afterWord = IsWordChar(s[i + count - 1], extraWordChars);
  });
  return out;
}

std::u16string InvertCase(std::u16string_view s) {
  std::u16string out(s);
  ForEachChar(s, [&](size_t i, size_t count) {
    const char32_t c = CodeAt(s, i, count);
    MapAt(out, i, count, UpperCaseOf(c) == c ? CaseTo::Lower : CaseTo::Upper);
  });
  return out;
}

std::u16string ToSentenceCase(std::u16string_view s, std::u16string_view extraWordChars) {
  std::u16string out(s);
  bool sentenceStart = true;
  ForEachChar(s, [&](size_t i, size_t count) {
    const char16_t unit = s[i + count - 1];
    if (IsWordChar(unit, extraWordChars)) {
      MapAt(out, i, count, sentenceStart ? CaseTo::Upper : CaseTo::Lower);
      sentenceStart = false;
    } else if (unit == u'.' || unit == u'!' || unit == u'?') {
      sentenceStart = true;
    }
  });
  return out;
}

}  // namespace palimpa
