// Fuzzes lexer expressions: byte 0 picks the modifiers, the bytes up to the
// first NUL are the expression, the rest the text. Bytes from 0x80 stand for
// a few non-ASCII units the dialect treats specially. Every match must stay
// inside the text, and every non-empty forward match must begin with a unit
// the first-character set admits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexer/lexer_regexpr.h"

namespace {

char16_t Unit(uint8_t b) {
  static const char16_t cSpecial[] = {0x00B4, 0x0131, 0x2028, 0x0085, 0x00E9, 0x00C9, 0x017F, 0x212A,
                                      0x0301, 0x2029, 0x0416, 0x0436, 0xD800, 0xFFFF, 0x0130, 0x00A0};
  return b < 0x80 ? b : cSpecial[b & 15];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  if (size < 1 || size > 600) return 0;
  const uint16_t flags = data[0] & 0x3F;
  std::u16string expr, text;
  size_t i = 1;
  for (; i < size && data[i] != 0; ++i) expr.push_back(Unit(data[i]));
  for (++i; i < size; ++i) text.push_back(Unit(data[i]));
  if (text.size() > 64) text.resize(64);

  TvdRegExpr re;
  re.SetModifierFlags(flags);
  re.SetExpression(expr);
  re.SetStepLimit(200000);
  bool threw = false;
  try {
    re.Compile();
  } catch (const EvdRegExprError&) {
    threw = true;
  }
  if (threw && !re.IsInvalid()) std::abort();
  const TReFirstChars& first = re.FirstChars();
  const int len = static_cast<int>(text.size());
  for (int p = 1; p <= len + 1 && p <= 12; ++p) {
    const int n = re.MatchLength(text, p);
    if (n < 0 || p + n > len + 1) std::abort();
    if (n > 0 && !first.CanStart(text[static_cast<size_t>(p - 1)])) std::abort();
    const int b = re.MatchLength(text, p, true);
    if (b < 0 || b > p - 1) std::abort();
  }
  return 0;
}
