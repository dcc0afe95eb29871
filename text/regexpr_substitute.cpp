// TKwRegExpr's replacement templates, replace-all and split.
#include "text/regexpr.h"

namespace palimpa {

namespace {

// Expands replacement templates against the current match, and rewrites or splits a whole text by
// looping over its matches. Replace and Split call Exec once, then ExecNext until it fails,
// carrying the end of the previous match in from. Replace calls Substitute inside that loop,
// before ExecNext, because the template reads the groups of the match just found. Case changes
// touch ASCII letters only.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string TKwRegExpr::Substitute(std::u16string_view templ) {
  PrepareRun();
  // Tested before the empty-template exit, so even an empty template fails without input.
  if (!HasInput) Fail(1005);
  std::u16string out;
  if (templ.empty()) return out;
  char16_t charCase = 0;   // 'l' or 'u' for the next character
  char16_t pieceCase = 0;  // 'L' or 'U' for the next piece
  const size_t n = templ.size();
  size_t i = 0;
  while (i < n) {
    std::u16string piece;
    char16_t c = templ[i];
    if (c == u'$') {
      int slot = -1;  // -2 = a reference to nothing
      size_t j = i + 1;
      if (j < n && templ[j] == u'&') {
        slot = 0;
        j += 1;
      } else if (j < n && IsDigit(templ[j])) {
        long v = 0;
        while (j < n && IsDigit(templ[j])) {
          // Growth stops once v reaches 1000, so v never exceeds 9999 and cannot overflow, while
          // the loop still consumes the remaining digits. The run is greedy: $12 means group 12,
          // not group 1 followed by a 2.
          if (v < 1000) v = v * 10 + (templ[j] - u'0');
          ++j;
        }
        slot = v < cSlotCount ? static_cast<int>(v) : -2;
      } else if (j < n && templ[j] == u'{') {
        size_t close = templ.find(u'}', j + 1);
        if (close != std::u16string_view::npos && close > j + 1) {
          std::u16string_view inner = templ.substr(j + 1, close - j - 1);
          if (inner == u"&") {
            slot = 0;
          } else {
            bool digits = true;
            long v = 0;
            for (char16_t d : inner) {
              if (!IsDigit(d))
                digits = false;
              else if (v < 1000)
                v = v * 10 + (d - u'0');
            }
            if (digits) slot = v < cSlotCount ? static_cast<int>(v) : -2;
          }
          // ${ab} and ${} leave slot at -1, so the $ is copied and the braces follow as ordinary
          // characters.
          if (slot != -1) j = close + 1;
        }
      }
      if (slot == -1) {
        piece = u"$";
        i += 1;
      } else {
        if (slot >= 0) piece = GetMatch(slot);
        i = j;
      }
    } else if (c == u'\\' && i + 1 < n) {
      char16_t e = templ[i + 1];
      i += 2;
      if (e == u'l' || e == u'u') {
        charCase = e;
        continue;
      }
      if (e == u'L' || e == u'U') {
        pieceCase = e;
        continue;
      }
      piece = e == u'n' ? std::u16string(1, u'\n') : std::u16string(1, e);
    } else {
      piece = std::u16string(1, c);
      i += 1;
    }
    if (piece.empty()) continue;
    if (pieceCase)
      for (char16_t& ch : piece) ch = pieceCase == u'U' ? AsciiUpper(ch) : AsciiLower(ch);
    if (charCase) piece[0] = charCase == u'u' ? AsciiUpper(piece[0]) : AsciiLower(piece[0]);
    charCase = pieceCase = 0;
    out += piece;
  }
  return out;
}

std::u16string TKwRegExpr::Replace(std::u16string_view input, std::u16string_view replacement, bool useSubstitution) {
  std::u16string result;
  std::u16string text(input);  // the input may be a view of our own copy
  int32_t from = 0;
  if (Exec(text)) {
    do {
      int32_t start = MatchStarts[0];
      result.append(text, from, start - from);
      if (useSubstitution)
        result += Substitute(replacement);
      else
        result.append(replacement);
      from = MatchEnds[0];
    } while (ExecNext());
  }
  result.append(text, from, std::u16string::npos);
  return result;
}

std::vector<std::u16string> TKwRegExpr::Split(std::u16string_view input) {
  std::vector<std::u16string> pieces;
  std::u16string text(input);
  int32_t from = 0;
  if (Exec(text)) {
    do {
      pieces.push_back(text.substr(from, MatchStarts[0] - from));
      from = MatchEnds[0];
    } while (ExecNext());
  }
  // Runs without a match too, so there is at least one piece; a,b, split at commas ends with an
  // empty one.
  pieces.push_back(text.substr(from));
  return pieces;
}

}  // namespace palimpa
