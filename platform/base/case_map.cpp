// Case mapping by binary search over generated runs of equal offsets.
#include "platform/base/case_map.h"

#include <algorithm>
#include <cstdint>

namespace palimpa {
namespace {

// First and Last are both inclusive. The binary search in MapByRuns needs the runs sorted by code
// and not overlapping.
struct CaseRun {
  char32_t First;
  char32_t Last;
  int32_t Delta;
  int32_t Step;  // 1: every code of the run maps; 2: every other code does
};

#include "platform/base/case_map_data.inc"

template <size_t N>
char32_t MapByRuns(const CaseRun (&runs)[N], char32_t c) {
  const CaseRun* end = runs + N;
  const CaseRun* run = std::lower_bound(runs, end, c, [](const CaseRun& r, char32_t code) { return r.Last < code; });
  // The search gives the first run that ends at or after c, so c may still lie in the gap before
  // it. With First 0x100 and Step 2, 0x101 is at odd distance 1 and is returned unchanged.
  if (run == end || c < run->First || (c - run->First) % run->Step != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->Delta);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Works in place because each code maps to exactly one code, so the length stays the same.
// Unpaired surrogates are left as they are.
template <char32_t (*Map)(char32_t)>
std::u16string MapText(std::u16string_view s) {
  std::u16string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    char16_t c = out[i];
    if (c < 0x80) {
      out[i] = static_cast<char16_t>(Map(c));
    } else if (IsHighSurrogate(c) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
      // D801 DC28 gives 0x10000 + 0x400 + 0x28 = 0x10428. If Map returns 0x10400, m is 0x400 and
      // the pair written back is D801 DC00.
      char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(out[i + 1]) - 0xDC00);
      char32_t m = Map(cp) - 0x10000;  // the tables keep supplementary codes supplementary
      out[i] = static_cast<char16_t>(0xD800 + (m >> 10));
      out[i + 1] = static_cast<char16_t>(0xDC00 + (m & 0x3FF));
      // Skips the low half, which has just been written.
      ++i;
    } else if (!IsLowSurrogate(c) && !IsHighSurrogate(c)) {
      out[i] = static_cast<char16_t>(Map(c));
    }
  }
  return out;
}

}  // namespace

char32_t UpperCaseOf(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  return MapByRuns(kUpperRuns, c);
}

char32_t LowerCaseOf(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return MapByRuns(kLowerRuns, c);
}

char16_t UpperCaseOf(char16_t c) {
  // Half of a surrogate pair does not tell the whole code, so it passes through; use the text
  // functions for such characters.
  if (IsHighSurrogate(c) || IsLowSurrogate(c)) return c;
  return static_cast<char16_t>(UpperCaseOf(char32_t(c)));
}

char16_t LowerCaseOf(char16_t c) {
  if (IsHighSurrogate(c) || IsLowSurrogate(c)) return c;
  return static_cast<char16_t>(LowerCaseOf(char32_t(c)));
}

// The template parameter's type selects the char32_t overload of UpperCaseOf, which can take the
// combined code of a pair.
std::u16string ToUpperCase(std::u16string_view s) { return MapText<UpperCaseOf>(s); }
std::u16string ToLowerCase(std::u16string_view s) { return MapText<LowerCaseOf>(s); }

}  // namespace palimpa
