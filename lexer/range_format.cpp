// Range name formats: "%" specifiers in a rule's NameFmt, GroupFmt and
// CollapseFmt replaced by token texts of the range. A specifier is
//   % [:text:] P* (S|E) [L|Z] [ "[" text "]" ] [+|-digits] [~ second] [~ limit]
// where S/E pick the range's start or end reference token, P climbs to the
// parent range, L/Z widen to the line, a bracket text searches for a token,
// the number moves towards earlier tokens and "~" gives a span of tokens.
#include <limits>

#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "text/string_buffer.h"

namespace palimpa {

namespace {

// The end reference of a range that has none: beyond every token.
constexpr int cNoToken = std::numeric_limits<int>::max() / 4;

inline char16_t UpAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The rule's offset shifts the reference from the range's first token. The sum may fall outside
// the token list; it is checked only when text is taken.
int StartRef(const TvdTextRange* Q) { return (Q->Rule ? Q->Rule->BlockOffset() : 0) + Q->StartIdx; }

int EndRef(const TvdTextRange* Q) {
  // An open range, or one whose rule has no end condition, has no end reference.
  if (!Q->IsClosed() || !Q->Rule || !Q->Rule->BlockEndCond()) return cNoToken;
  return Q->Rule->BlockEndCond()->BlockOffset() + Q->EndIdx;
}

// soValid means a specifier was read, soInvalid leaves the percent sign as ordinary text, and
// soFail empties the whole expanded result.
enum TSpecOutcome { soValid, soInvalid, soFail };

struct TIndexSpec {
  int T = 0;
  bool HasBracket = false;
  bool HasNumber = false;
};

// Reads one specifier from J on. Str refers to the very string being expanded, so a parser serves
// one percent sign and must not read on after the replacement.
class TFormatParser {
 public:
  TFormatParser(const TvdClientSyntAnalyzer& A, const std::u16string& S, size_t J) : An(A), Str(S), J(J) {}

  const TvdClientSyntAnalyzer& An;
  const std::u16string& Str;
  size_t J;

  bool At(char16_t c) const { return J < Str.size() && UpAscii(Str[J]) == c; }

  // Steps P*, S/E, optional bracket search and number; R is updated by P.
  TSpecOutcome ParseIndex(const TvdTextRange*& R, bool AAllowBracket, bool& ALineMode, char16_t& ALineKind,
                          TIndexSpec& AOut) {
    while (At(u'P')) {
      // R belongs to the caller, so the climb also holds for what follows: the second half of a
      // span starts from the range reached here.
      R = R->Parent;
      if (!R) return soFail;
      ++J;
    }
    bool backward;
    if (At(u'S')) {
      AOut.T = StartRef(R);
      backward = false;
    } else if (At(u'E')) {
      AOut.T = EndRef(R);
      backward = true;
    } else {
      return soInvalid;
    }
    ++J;
    ALineMode = false;
    if (AAllowBracket && (At(u'L') || At(u'Z'))) {
      ALineMode = true;
      ALineKind = UpAscii(Str[J]);
      ++J;
    }
    if (!ALineMode && J < Str.size() && Str[J] == u'[') {
      std::u16string text;
      size_t k = J + 1;
      bool closed = false;
      for (; k < Str.size(); ++k) {
        // A backslash takes the next character as it is, which lets the search text contain a
        // closing bracket.
        if (Str[k] == u'\\' && k + 1 < Str.size()) {
          text.push_back(Str[++k]);
        } else if (Str[k] == u']') {
          closed = true;
          break;
        } else {
          text.push_back(Str[k]);
        }
      }
      if (!closed) return soInvalid;
      size_t a = 0, b = text.size();
      while (a < b && text[a] < 32) ++a;
      while (b > a && text[b - 1] < 32) --b;
      text = text.substr(a, b - a);
      // TokenText gives empty text for an index outside the list, so an empty search text would
      // match there.
      if (text.empty()) return soInvalid;
      J = k + 1;
      AOut.HasBracket = true;
      if (!backward) {
        if (!R->Rule || !R->Rule->BlockEndCond()) return soFail;
        const int bound = R->Rule->BlockEndCond()->BlockOffset() + R->EndIdx;
        while (AOut.T <= bound && An.TokenText(AOut.T) != text) ++AOut.T;
      } else {
        // Without this the search would count down from cNoToken, hundreds of millions of steps
        // above the real tokens.
        if (AOut.T == cNoToken) return soFail;
        const int bound = StartRef(R);
        while (AOut.T >= bound && An.TokenText(AOut.T) != text) --AOut.T;
      }
    }
    if (J < Str.size() && (Str[J] == u'+' || Str[J] == u'-' || IsDigit(Str[J]))) {
      const bool neg = Str[J] == u'-';
      if (!IsDigit(Str[J])) ++J;
      if (J >= Str.size() || !IsDigit(Str[J])) return soFail;  // a sign without digits
      long long n = 0;
      while (J < Str.size() && IsDigit(Str[J])) {
        n = n * 10 + (Str[J] - u'0');
        // The cap keeps the number within int, and the subtraction below as well, however many
        // digits are written.
        if (n > cNoToken) n = cNoToken;
        ++J;
      }
      AOut.HasNumber = true;
      // The number is subtracted: with the start at token 10, %S1 names token 9 and %S-2 names
      // token 12. A missing end is not shifted, so it cannot turn into a real index.
      if (AOut.T != cNoToken) AOut.T -= static_cast<int>(neg ? -n : n);
    }
    // A bare %S is thus plain text; %S0 names the start token itself. The line forms need a number
    // too.
    if (!AOut.HasNumber && !AOut.HasBracket) return soInvalid;
    return soValid;
  }
};

int ReadDigits(const std::u16string& S, size_t& J) {
  long long n = 0;
  while (J < S.size() && IsDigit(S[J])) {
    n = n * 10 + (S[J] - u'0');
    if (n > cNoToken) n = cNoToken;
    ++J;
  }
  return static_cast<int>(n);
}

}  // namespace

// Copies the format to AResult and edits it in place. For each percent sign a TFormatParser reads
// the specifier, the token or span is turned into text, and that text replaces everything from the
// sign to the parser's place. A specifier naming tokens outside the list is replaced by nothing.
void TvdClientSyntAnalyzer::ExpandRangeFormat(const std::u16string& AFormat, const TvdTextRange* ARange,
                                              std::u16string& AResult) const {
  AResult = AFormat;
  if (!ARange || AResult.size() < 2) return;
  const int count = FTokens.Count();
  const auto valid = [count](int t) { return t >= 0 && t < count; };
  // Runs from right to left, so a replacement shifts only text already handled, and percent signs
  // in inserted token text are not expanded. The last character is passed over, as nothing can
  // follow it.
  for (size_t i = AResult.size() - 1; i-- > 0;) {
    if (AResult[i] != u'%') continue;
    TFormatParser p(*this, AResult, i + 1);
    // Optional ":text:", skipped.
    if (p.J < AResult.size() && AResult[p.J] == u':') {
      const size_t close = AResult.find(u':', p.J + 1);
      if (close == std::u16string::npos) continue;
      p.J = close + 1;
    }
    const TvdTextRange* R = ARange;
    bool lineMode = false;
    char16_t lineKind = 0;
    TIndexSpec first;
    TSpecOutcome o = p.ParseIndex(R, true, lineMode, lineKind, first);
    if (o == soFail) {
      AResult.clear();
      return;
    }
    if (o == soInvalid) continue;

    bool span = false;
    int T2 = 0, limit = -1;
    if (!lineMode && p.J < AResult.size() && AResult[p.J] == u'~') {
      size_t save = p.J;
      ++p.J;
      if (p.J < AResult.size() && IsDigit(AResult[p.J])) {
        // A number right after the tilde is a limit, and the span runs to the range's end: %S0~3
        // gives at most three tokens from the start.
        T2 = EndRef(R);
        limit = ReadDigits(AResult, p.J);
        span = true;
      } else {
        const TvdTextRange* R2 = R;
        bool lm2 = false;
        char16_t lk2 = 0;
        TIndexSpec second;
        const TSpecOutcome o2 = p.ParseIndex(R2, false, lm2, lk2, second);
        if (o2 == soFail) {
          AResult.clear();
          return;
        }
        if (o2 == soValid) {
          span = true;
          T2 = second.T;
          if (p.J + 1 < AResult.size() && AResult[p.J] == u'~' && IsDigit(AResult[p.J + 1])) {
            ++p.J;
            limit = ReadDigits(AResult, p.J);
          }
        } else {
          p.J = save;  // not a span: the "~" is ordinary text
        }
      }
    }

    std::u16string repl;
    const TKwFlatTextView text = SourceText();
    if (span) {
      if (valid(first.T) && valid(T2)) {
        // The two ends may come in either order.
        const int a = std::min(first.T, T2), b = std::max(first.T, T2);
        int emitted = 0;
        for (int k = a; k <= b; ++k) {
          if (limit >= 0 && emitted >= limit) {
            repl += u" ...";
            break;
          }
          // Any gap between tokens, line breaks included, becomes one space, while touching tokens
          // stay joined, as in v[0].
          if (k > a && FTokens[k - 1].EndPos != FTokens[k].StartPos) repl += u' ';
          repl += TokenText(k);
          ++emitted;
        }
      }
    } else if (valid(first.T)) {
      const TvdSyntToken& t = FTokens[first.T];
      if (!lineMode) {
        repl = TokenText(first.T);
      } else if (lineKind == u'L') {
        // L takes the line's text up to the token's end; the other kind takes the text from the
        // token's start to the end of its line.
        const int lineStart = t.StartPos - FBuffer->DistanceToLineStart(t.StartPos);
        if (lineStart >= 0 && t.EndPos <= text.Length() && lineStart <= t.EndPos)
          repl = text.Copy(lineStart, t.EndPos - lineStart);
      } else {
        // Starts at the token's end, so a token that spans several lines is kept whole.
        int lineEnd = t.EndPos;
        while (lineEnd < text.Length() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r') ++lineEnd;
        if (t.StartPos >= 0 && t.StartPos <= lineEnd) repl = text.Copy(t.StartPos, lineEnd - t.StartPos);
      }
    }
    AResult.replace(i, p.J - i, repl);
  }
}

std::u16string TvdClientSyntAnalyzer::GetRangeName(const TvdTextRange* ARange) const {
  std::u16string s;
  if (!ARange) return s;
  if (ARange->Rule && !ARange->Rule->NameFmt().empty()) ExpandRangeFormat(ARange->Rule->NameFmt(), ARange, s);
  // Reached without a name format, and also when the format failed or expanded to nothing: the
  // naming token's text is used.
  if (s.empty()) s = GetTokenStr(ARange->IdentIdx);
  return s;
}

std::u16string TvdClientSyntAnalyzer::GetRangeGroup(const TvdTextRange* ARange) const {
  std::u16string s;
  if (ARange && ARange->Rule && !ARange->Rule->GroupFmt().empty())
    ExpandRangeFormat(ARange->Rule->GroupFmt(), ARange, s);
  return s;
}

// As with the group, there is no token to fall back on: an empty result means the rule gives no
// text.
std::u16string TvdClientSyntAnalyzer::GetCollapsedText(const TvdTextRange* ARange) const {
  std::u16string s;
  if (ARange && ARange->Rule && !ARange->Rule->CollapseFmt().empty())
    ExpandRangeFormat(ARange->Rule->CollapseFmt(), ARange, s);
  return s;
}

}  // namespace palimpa
