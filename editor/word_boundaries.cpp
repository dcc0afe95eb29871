// Word boundary procedures.
#include "editor/word_boundaries.h"

#include "text/char_classes.h"

namespace palimpa {

namespace {

// 29 ASCII symbols and 16 typographic ones (low and curly quotes, ellipsis,
// angle quotes, dashes, broken bar, soft hyphen, plus-minus).
constexpr std::u16string_view kSymbols =
    u"!\"#%&'()[]{}<>*+-/=,.:;?\\^`|~"
    u"\u201A\u201E\u2026\u2039\u203A\u2018\u2019\u201C\u201D\u2013\u2014\u00A6\u00AB\u00BB\u00AD\u00B1";
static_assert(kSymbols.size() == 45);

// Both indexes go straight to operator[], which does not check them, so callers must keep A and B
// inside the line.
bool SameGroup(std::u16string_view S, int A, int B, std::u16string_view W) {
  return GetWordJumpClass(S[A], W) == GetWordJumpClass(S[B], W);
}

int MoveRight(std::u16string_view S, int P, std::u16string_view W) {
  const int n = static_cast<int>(S.size());
  if (P < 0 || P >= n) return P;
  const int start = P;
  while (P < n && SameGroup(S, P, start, W)) ++P;
  return P;
}

// Index P names a character of the run here, and the result is that run's first index. P equal to
// the length comes back unchanged, which is why a caller standing at the line's end passes the
// position minus one.
int MoveLeft(std::u16string_view S, int P, std::u16string_view W) {
  const int n = static_cast<int>(S.size());
  if (P <= 0 || P >= n) return P;
  const int at = P;
  while (P > 0 && SameGroup(S, P - 1, at, W)) --P;
  return P;
}

}  // namespace

int GetWordJumpClass(char16_t ACh, std::u16string_view AWordChars) {
  // AWordChars is tested first, so it overrides the other classes: with '-' listed there,
  // "well-known" is one run instead of three.
  if (AWordChars.find(ACh) != std::u16string_view::npos) return 2;
  if (ACh == u' ' || ACh == u'\t') return 0;
  if (kSymbols.find(ACh) != std::u16string_view::npos) return 1;
  return 2;
}

int SeekWordBoundary(std::u16string_view AText, int APos, bool ANext, bool AJumpSpaces,
                     std::u16string_view AWordChars) {
  const int n = static_cast<int>(AText.size());
  int p = APos;
  // The range test matters because a forward move can end at n, where there is no character to
  // classify.
  auto isBlank = [&](int i) { return i >= 0 && i < n && GetWordJumpClass(AText[i], AWordChars) == 0; };
  if (ANext) {
    p = MoveRight(AText, p, AWordChars);
    if (AJumpSpaces && isBlank(p)) p = MoveRight(AText, p, AWordChars);
    return p;
  }
  // Inside a run the jump ends at that run's start and AJumpSpaces plays no part. In "foo  bar"
  // column 7 gives 5; column 5, already a start, goes on below to 3, or to 0 with AJumpSpaces.
  if (p > 0 && p < n && SameGroup(AText, p - 1, p, AWordChars)) return MoveLeft(AText, p, AWordChars);
  if (p > 0) p = MoveLeft(AText, p - 1, AWordChars);
  if (AJumpSpaces && p > 0 && isBlank(p)) p = MoveLeft(AText, p - 1, AWordChars);
  return p;
}

void GetWordExtent(std::u16string_view AText, int APos, int& AFrom, int& ATo, std::u16string_view AWordChars) {
  AFrom = ATo = APos;
  const int len = static_cast<int>(AText.size());
  if (len == 0) return;
  int n = APos == len ? APos - 1 : APos;
  if (n < 0 || n >= len) return;
  auto word = [&](int i) { return IsWordChar(AText[i], AWordChars); };
  if (n > 0 && !word(n)) --n;
  if (!word(n)) return;
  // From a word's first character a backward seek would leave the word for the run before it, so
  // that character is taken as the start without seeking.
  AFrom = n > 0 && word(n - 1) ? SeekWordBoundary(AText, n, false, false, AWordChars) : n;
  ATo = SeekWordBoundary(AText, n, true, false, AWordChars);
}

}  // namespace palimpa
