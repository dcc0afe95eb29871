// Fuzz target for TKwRegExpr: compiles an arbitrary expression and runs it
// with arbitrary modifiers over an arbitrary input, stepping through the
// matches and expanding a template. Any error must be an EKwRegExpr; match
// slots must stay inside the input; a small step budget bounds the time.
// The matches must also be those of the same expression with an alternative
// added that only an empty input can match, which turns off every shortcut
// of the search (literal scans, skipped runs, line starts, first units).
//
// Input layout: byte 0 = modifier bits (i r s g m x), byte 1 = options
// (bit 0: CR LF paired separator, bit 1: a custom case function, bit 2:
// replace and split), then the expression, a 0xFF byte, and the input.
// Bytes 0x80..0xFE stand for U+0400.. (Cyrillic), so ranges with yo occur.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "text/regexpr.h"

namespace {

std::u16string Widen(const uint8_t* p, size_t n) {
  std::u16string s;
  s.reserve(n);
  for (size_t i = 0; i < n; ++i) s += p[i] < 0x80 ? char16_t(p[i]) : char16_t(0x400 + (p[i] - 0x80));
  return s;
}

// Every match (1-based start and length of slot 0 and slot 1) stepping with
// ExecNext, at most 64; false when the step budget stopped the search.
bool Matches(palimpa::TKwRegExpr& re, const std::u16string& input, std::vector<std::pair<int, int>>& out) {
  try {
    bool found = re.Exec(input);
    while (found && out.size() < 128) {
      for (int g = 0; g < 2; ++g) out.emplace_back(re.GetMatchPos(g), re.GetMatchLen(g));
      found = re.ExecNext();
    }
  } catch (const palimpa::EKwRegExpr&) {
    return false;
  }
  return true;
}

void SetUp(palimpa::TKwRegExpr& re, uint8_t mods, uint8_t options) {
  for (int kind = 1; kind <= 6; ++kind) re.SetModifier(kind, (mods >> (kind - 1)) & 1);
  if (options & 1) re.SetLinePairedSeparator(u"\r\n");
  if (options & 2)
    re.SetCaseInverter([](char16_t c) -> char16_t {
      if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
      if (c >= 0x410 && c <= 0x42F) return char16_t(c + 0x20);
      return c;
    });
}

// Whether appending an alternative leaves the expression's own text alone:
// not in extended syntax (a comment would swallow it), not after a trailing
// backslash, and without inline modifiers or comments that could switch it.
bool CanAppendAlternative(const std::u16string& pattern, uint8_t mods) {
  if (mods & 0x20) return false;
  if (pattern.find(u"(?") != std::u16string::npos) return false;
  size_t slashes = 0;
  for (size_t i = pattern.size(); i > 0 && pattern[i - 1] == u'\\'; --i) ++slashes;
  return slashes % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using palimpa::EKwRegExpr;
  using palimpa::TKwRegExpr;
  if (size < 2) return 0;
  const uint8_t mods = data[0], options = data[1];
  data += 2;
  size -= 2;
  size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  std::u16string pattern = Widen(data, split);
  std::u16string input = split < size ? Widen(data + split + 1, size - split - 1) : u"";

  TKwRegExpr re;
  re.MaxMatchSteps = 20000;
  try {
    SetUp(re, mods, options);
    re.SetExpression(pattern);
    re.Compile();
  } catch (const EKwRegExpr& e) {
    Check(!re.IsCompiled());
    Check(e.Code != 0);
    return 0;
  }
  try {
    int matches = 0;
    bool found = re.Exec(input);
    while (found && matches < 64) {
      ++matches;
      for (int g = 0; g < TKwRegExpr::cSlotCount; ++g) {
        int pos = re.GetMatchPos(g), len = re.GetMatchLen(g);
        if (pos < 0) {
          Check(len == -1);
          continue;
        }
        Check(pos >= 1 && len >= 0 && static_cast<size_t>(pos - 1 + len) <= input.size());
      }
      Check(re.GetMatchPos(0) >= 1);
      (void)re.Substitute(u"[$1\\U$2${3}\\u$&$15\\n\\");
      found = re.ExecNext();
    }
    if (options & 4) {
      (void)re.Replace(input, u"<$0\\L$1>", true);
      (void)re.Split(input);
    }
  } catch (const EKwRegExpr& e) {
    // the budget or the loop-stack limit
    Check(e.Code == palimpa::cRegErrTooComplex || e.Code == 1014);
  }
  if (!input.empty() && CanAppendAlternative(pattern, mods)) {
    TKwRegExpr plain;
    plain.MaxMatchSteps = 20000;
    try {
      SetUp(plain, mods, options);
      plain.SetExpression(pattern + u"|\\A\\Z");
      plain.Compile();
    } catch (const EKwRegExpr&) {
      return 0;
    }
    std::vector<std::pair<int, int>> fast, slow;
    const bool fastDone = Matches(re, input, fast), slowDone = Matches(plain, input, slow);
    if (fastDone && slowDone) Check(fast == slow);
  }
  return 0;
}
