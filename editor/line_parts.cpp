// Operations on line-part arrays.
#include "editor/line_parts.h"

#include <algorithm>

namespace palimpa {

namespace {

// DoPartFind looks at no index beyond this one (the last filled slot is 998).
constexpr int kFindLastIndex = 997;

// Appends to a cleared array, counting as it goes.
struct TPartsBuilder {
  TKwLineParts& Parts;
  int N = 0;
  // A part of length 0 would end the array early for every reader, so it is dropped; parts beyond
  // cMaxFilled are dropped silently too.
  void Add(const TKwLinePart& APart) {
    if (APart.Len > 0 && N < TKwLineParts::cMaxFilled) Parts[N++] = APart;
  }
};

}  // namespace

int TKwLineParts::Count() const {
  int n = 0;
  while (n < cMaxParts && FItems[n].Len != 0) ++n;
  return n;
}

// Resets slots up to and including the first empty one, relying on the slots behind it being clear
// already. The length is read before the slot is reset.
void TKwLineParts::Clear() {
  for (int i = 0; i < cMaxParts; ++i) {
    const bool last = FItems[i].Len == 0;
    FItems[i] = TKwLinePart{};
    if (last) break;
  }
}

bool TKwLineParts::Append(const TKwLinePart& APart) {
  if (APart.Len <= 0) return false;
  const int n = Count();
  if (n >= cMaxFilled) return false;
  FItems[n] = APart;
  return true;
}

void TKwLineParts::Assign(const TKwLineParts& AOther) {
  if (&AOther == this) return;
  const int mine = Count(), theirs = AOther.Count();
  for (int i = 0; i < theirs; ++i) FItems[i] = AOther.FItems[i];
  // Runs through the old end: with 5 parts here and 3 in AOther, slots 3 to 5 are reset.
  for (int i = theirs; i <= mine && i < cMaxParts; ++i) FItems[i] = TKwLinePart{};
}

// With parts 0..3 and 3..8, offset 5 gives index 1 and 2 within the part, while offset 8 gives
// index 2, the empty slot after the last part. An offset before the first part or in a gap leaves
// AIndex at -1.
void DoPartFind(const TKwLineParts& AParts, int AOffset, int& AIndex, int& AOffsetInPart) {
  AIndex = -1;
  AOffsetInPart = 0;
  for (int i = 0; i <= kFindLastIndex; ++i) {
    const TKwLinePart& p = AParts[i];
    if (p.Len == 0) {
      if (i > 0 && AOffset >= AParts[i - 1].Offset + AParts[i - 1].Len) AIndex = i;
      return;
    }
    if (AOffset == p.Offset) {
      AIndex = i;
      return;
    }
    if (p.Offset < AOffset && AOffset < p.Offset + p.Len) {
      AIndex = i;
      AOffsetInPart = AOffset - p.Offset;
      return;
    }
  }
}

// Example: inserting 2..6 into 0..3 and 3..8 finds n1 = 0, k1 = 2 and n2 = 1, k2 = 3. The result
// is 0..2, the new range, then 6..8. When either end is not found, AParts is left unchanged.
bool DoPartInsert(TKwLineParts& AParts, TKwLinePart APart, bool AKeepFontStyles) {
  // A part that starts left of the row loses its hidden head: offset -2 with length 5 becomes
  // offset 0 with length 3.
  if (APart.Offset < 0 && APart.Offset + APart.Len > 0) {
    APart.Len += APart.Offset;
    APart.Offset = 0;
  }
  int n1, k1, n2, k2;
  DoPartFind(AParts, APart.Offset, n1, k1);
  DoPartFind(AParts, APart.Offset + APart.Len, n2, k2);
  if (n1 < 0 || n2 < 0) return false;

  // Built aside: parts N1 and N2 may be the same one, and both are read
  // after the pieces before them are added.
  TKwLineParts result;
  TPartsBuilder out{result};
  for (int i = 0; i < n1; ++i) out.Add(AParts[i]);
  const TKwLinePart partN1 = AParts[n1];
  if (k1 > 0) {
    TKwLinePart left = partN1;
    left.Len = k1;
    out.Add(left);
  }
  auto withColors = [&APart](TKwLinePart AStyled) {
    AStyled.ColorFont = APart.ColorFont;
    AStyled.ColorBG = APart.ColorBG;
    return AStyled;
  };
  if (AKeepFontStyles) {
    TKwLinePart piece = withColors(partN1);
    piece.Offset = partN1.Offset + k1;
    // If the range ends in the part where it starts, the piece stops at k2; otherwise it runs to
    // the end of that part.
    piece.Len = (n2 == n1 ? k2 : partN1.Len) - k1;
    out.Add(piece);
    for (int i = n1 + 1; i < n2; ++i) {
      TKwLinePart p = AParts[i];
      p.ColorFont = APart.ColorFont;
      if (APart.ColorBG != clNone) p.ColorBG = APart.ColorBG;
      out.Add(p);
    }
    // n2 may be the empty slot after the last part; k2 is then 0 and Add drops the piece.
    if (n1 < n2) {
      TKwLinePart p = withColors(AParts[n2]);
      p.Len = k2;
      out.Add(p);
    }
  } else {
    out.Add(APart);
  }
  for (int i = n2; i < TKwLineParts::cMaxParts && AParts[i].Len != 0; ++i) {
    TKwLinePart p = AParts[i];
    // Only the tail of part n2 is left to add, as its first k2 characters were covered by the new
    // range.
    if (i == n2 && k2 > 0) {
      p.Offset += k2;
      p.Len -= k2;
    }
    out.Add(p);
  }
  AParts.Assign(result);
  return true;
}

void DoPartSetColorBG(TKwLineParts& AParts, TColor AColor, bool AForceColor) {
  for (int i = 0; i < TKwLineParts::cMaxParts && AParts[i].Len != 0; ++i)
    if (AForceColor || AParts[i].ColorBG == clNone) AParts[i].ColorBG = AColor;
}

// Expects parts in ascending order of offset. For one part 2..5 and ACount 10, fillers 0..2 and
// 5..10 are added around it. An empty array stays empty.
void DoPartsFillGaps(TKwLineParts& AParts, int ACount, TColor AColorFont, TColor AColorBG) {
  const int n = AParts.Count();
  if (n == 0) return;
  // Nothing to do in the usual case of parts that cover the row already.
  bool holes = AParts[0].Offset > 0 || AParts[n - 1].Offset + AParts[n - 1].Len < ACount;
  for (int i = 1; i < n && !holes; ++i) holes = AParts[i].Offset > AParts[i - 1].Offset + AParts[i - 1].Len;
  if (!holes) return;
  TKwLineParts result;
  TPartsBuilder out{result};
  TKwLinePart filler;
  filler.ColorFont = AColorFont;
  filler.ColorBG = AColorBG;
  int pos = 0;
  for (int i = 0; i < n; ++i) {
    const TKwLinePart& p = AParts[i];
    if (p.Offset > pos) {
      filler.Offset = pos;
      filler.Len = p.Offset - pos;
      out.Add(filler);
    }
    out.Add(p);
    // The maximum keeps pos from moving back when a part ends before an earlier one does.
    pos = std::max(pos, p.Offset + p.Len);
  }
  if (pos < ACount) {
    filler.Offset = pos;
    filler.Len = ACount - pos;
    out.Add(filler);
  }
  AParts.Assign(result);
}

}  // namespace palimpa
