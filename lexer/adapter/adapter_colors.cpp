// The lexer adapter's colours: the parts of a painted row from the tokens,
// the coloured ranges under them, and the styles of bound-highlighted
// blocks.
#include <algorithm>
#include <stdexcept>

#include "editor/line_parts.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/block_rule.h"
#include "lexer/client_analyzer.h"
#include "lexer/syntax_format.h"

namespace palimpa {

namespace {

TKwLineStyle LineStyleOf(TvdBorderLineType AType) {
  switch (AType) {
    case blNone:
      return cLineStyleNone;
    case blSolid:
      return cLineStyleSolid;
    case blDash:
    case blDot:
    case blDashDot:
    case blDashDotDot:
      return cLineStyleDash;
    case blSolid2:
    case blSolid3:
      return cLineStyleSolid2px;
    case blWavyLine:
      return cLineStyleWave;
    case blDouble:
      return cLineStyleDotted;
  }
  return cLineStyleNone;
}

void ApplyStyle(TKwLinePart& APart, const TvdSyntaxFormat& AStyle) {
  const TvdFormatType type = AStyle.FormatType();
  const TvdFont& font = AStyle.Font();
  if ((type == ftCustomFont || type == ftFontAttr || type == ftColor) && font.Color != clNone)
    APart.ColorFont = font.Color;
  if (AStyle.BgColor() != clNone) APart.ColorBG = AStyle.BgColor();
  if (type == ftCustomFont || type == ftFontAttr) {
    APart.FontBold = (font.Style & fsBold) != 0;
    APart.FontItalic = (font.Style & fsItalic) != 0;
    APart.FontStrikeOut = (font.Style & fsStrikeOut) != 0;
  }
  APart.ColorBorder = AStyle.BorderColor(bsBottom);
  APart.BorderUp = LineStyleOf(AStyle.BorderType(bsTop));
  APart.BorderDown = LineStyleOf(AStyle.BorderType(bsBottom));
  APart.BorderLeft = LineStyleOf(AStyle.BorderType(bsLeft));
  APart.BorderRight = LineStyleOf(AStyle.BorderType(bsRight));
}

}  // namespace

void TKwAdapterVandor::CalcLineColors(TKwSynEdit& AEditor, TKwLineParts& AParts, int ALineIndex, int ACharIndex,
                                      int ALineLen, TColor& AColorAfterEol) {
  if (FEditors.empty()) throw std::runtime_error("Adapter: Empty editor list");
  if (!FParser) return;
  SyncText();
  const int lines = std::max(FBuffer.Count() - 1, 0);
  if (ALineIndex < 0 || ALineIndex >= lines) return;
  const int colOffset = std::max(ACharIndex - 1, 0);
  const int rowLen = std::clamp(FBuffer.GetLineLength(ALineIndex) - colOffset, 0, std::max(ALineLen, 0));
  AColorAfterEol = clNone;
  BuildLineParts(AParts, ALineIndex, colOffset, rowLen, AEditor.Colors.TextFont, clNone, AColorAfterEol,
                 EdIndexOf(AEditor));
}

void TKwAdapterVandor::CalcPosColor(TKwSynEdit& AEditor, int AX, int AY, TColor& AColor) {
  if (!FParser) return;
  SyncText();
  const int offset = FBuffer.CaretToOffset(TPoint{AX, AY});
  if (offset < 0) return;
  AColor = ColorAtOffset(offset, AColor, EdIndexOf(AEditor));
}

int TKwAdapterVandor::TokenIndexAt(int AOffset) const {
  if (!FParser) return -1;
  const TvdTokenList& tokens = FParser->Tokens();
  int lo = 0, hi = tokens.Count();  // the answer lies in [lo - 1, hi)
  if (hi == 0) return -1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (tokens[mid].StartPos <= AOffset)
      lo = mid + 1;
    else
      hi = mid;
  }
  return std::max(lo - 1, 0);
}

const TKwColoredRangeIndex& TKwAdapterVandor::IndexFor(int AEdIndex) {
  const size_t i = AEdIndex == 1 ? 1 : 0;
  if (FColorIndexDirty[i]) {
    FColorIndex[i].Build(FColoredRanges, static_cast<int>(i));
    FColorIndexDirty[i] = false;
  }
  return FColorIndex[i];
}

TColor TKwAdapterVandor::ColorAtOffset(int AOffset, TColor ADefault, int AEdIndex) {
  if (FColoredRanges.empty()) return ADefault;
  return IndexFor(AEdIndex).ColorAt(AOffset, ADefault);
}

TvdSyntaxFormat* TKwAdapterVandor::BoundStyle(int ATokenIdx, int AEdIndex) {
  if (FColoredRanges.empty()) return nullptr;
  const int r = IndexFor(AEdIndex).BoundRangeOfToken(ATokenIdx);
  if (r < 0) return nullptr;
  const TvdTagBlockCondition* rule = FColoredRanges[static_cast<size_t>(r)].Rule;
  return rule ? rule->Style() : nullptr;
}

void TKwAdapterVandor::BuildLineParts(TKwLineParts& AParts, int ALineIndex, int AColOffset, int ARowLen,
                                      TColor AFontColor, TColor ABgColor, TColor& AColorAfterEol, int AEdIndex) {
  if (!FParser) return;
  const int lines = std::max(FBuffer.Count() - 1, 0);
  if (ALineIndex < 0 || ALineIndex >= lines) return;
  // Offsets of the row in the buffer; every position below is relative to
  // the row's first character.
  const int rowStart = FBuffer.LineStart(ALineIndex) + AColOffset;
  const int rowEnd = rowStart + ARowLen;
  const TvdTokenList& tokens = FParser->Tokens();
  int n = 0;    // parts stored
  int end = 0;  // the end of the last part stored
  const auto addGap = [&](int AOffset, int ALen) {
    if (ALen <= 0) return;
    TKwLinePart& gap = AParts[n++];
    gap = TKwLinePart{};
    gap.Offset = AOffset;
    gap.Len = ALen;
    gap.ColorFont = AFontColor;
    gap.ColorBG = ColorAtOffset(rowStart + AOffset, ABgColor, AEdIndex);
    end = AOffset + ALen;
  };

  // The token holding the row's first character, or the one before it: a
  // row deep inside a long line starts there, not at the line's start.
  const int first = TokenIndexAt(rowStart);
  bool full = false;
  for (int k = std::max(first, 0); first >= 0 && k < tokens.Count(); ++k) {
    const TvdSyntToken& t = tokens[k];
    if (t.StartPos >= rowEnd) break;     // this and every later token lie past the row
    if (t.EndPos <= rowStart) continue;  // ends before the row
    TKwLinePart p;
    p.Offset = std::max(t.StartPos - rowStart, 0);
    p.Len = std::min(t.EndPos, rowEnd) - rowStart - p.Offset;
    p.ColorFont = AFontColor;
    p.ColorBG = ColorAtOffset(t.StartPos, ABgColor, AEdIndex);
    const TvdSyntaxFormat* style = BoundStyle(k, AEdIndex);
    if (!style) style = t.Style();
    if (style) ApplyStyle(p, *style);
    if (p.Offset > end) {
      addGap(end, p.Offset - end);
      if (n >= TKwLineParts::cMaxFilled) {
        full = true;
        break;
      }
    }
    if (p.Len > 0) {
      AParts[n++] = p;
      end = p.Offset + p.Len;
      if (n >= TKwLineParts::cMaxFilled) {
        full = true;
        break;
      }
    }
  }
  if (full) return;
  if (end < ARowLen) addGap(end, ARowLen - end);

  // The colour after the end of the row: a coloured range there, else the
  // background of a token that goes on past it (a block comment).
  TColor c = ColorAtOffset(rowEnd, clNone, AEdIndex);
  if (c == clNone) {
    const int k = TokenIndexAt(rowEnd);
    if (k >= 0 && tokens[k].StartPos < rowEnd && rowEnd < tokens[k].EndPos)
      if (const TvdSyntaxFormat* style = tokens[k].Style()) c = style->BgColor();
  }
  if (c != clNone) AColorAfterEol = c;
}

}  // namespace palimpa
