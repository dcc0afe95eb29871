// Colours of the text view: the whole-row colour, the parts of one painted
// row (the adapter's colours, attributes, selections), a whole line's parts
// for export, and the link markers of the lines in view.
#include <algorithm>

#include "editor/row_cells.h"
#include "editor/syn_edit.h"
#include "editor/text_view.h"

namespace palimpa {

namespace {

// Whole lines for export are coloured up to this many characters.
constexpr int kLineExCharsMax = 51200;
// Longer lines are searched for links only around the characters in view,
// this many characters to each side included.
constexpr size_t kLinkWholeLineMax = 20000;
constexpr size_t kLinkWindowMargin = 2000;

}  // namespace

// ---- Line colours ----

void TKwTextView::DoCalcLineEntireColor(int ALine, int ACoordTop, bool& AColorForced, TColor& AColor,
                                        bool ALineWithCaret) {
  // Later steps overwrite earlier ones: a marked-range colour beats the current-line colour, which
  // beats a bookmark's. clNone stands for no choice so far; if it survives, AColorForced is false
  // and the caller gets the plain text background.
  const TKwStrings& s = FModel.GetStrings();
  AColor = clNone;
  if (s.IsIndexValid(ALine)) {
    if (const uint8_t kind = s.GetLineBookmark(ALine); kind != 0) {
      AColor = FEdit.Colors.BookmarkBG;
      if (FEdit.OnCalcBookmarkColor) FEdit.OnCalcBookmarkColor(FEdit, kind, AColor);
    }
  }
  if (FEdit.OptShowCurLine && (!FEdit.OptShowCurLineOnlyFocused || (FEdit.Host() && FEdit.Host()->Focused()))) {
    // With OptShowCurLineMinimal a wrapped line is coloured only on the row the caret stands on,
    // so ACoordTop has to be that row's own top pixel.
    const bool current = ALineWithCaret && (!FEdit.OptShowCurLineMinimal || HasCaretOnRow(ALine, ACoordTop));
    if (current) AColor = FEdit.Colors.CurrentLineBG;
  }
  if (FModel.MarkedRange.Count() == 2 && FModel.MarkedRange.Items(0)->PosY <= ALine &&
      ALine <= FModel.MarkedRange.Items(1)->PosY)
    AColor = FEdit.Colors.MarkedLinesBG;
  AColorForced = AColor != clNone;
  if (!AColorForced) AColor = GetColorTextBG();
}

void TKwTextView::DoCalcPosColor(int AX, int AY, TColor& AColor) {
  // Without an adapter AColor stays as it came in, so callers set it to their fallback colour
  // first.
  if (FEdit.AdapterHilite) FEdit.AdapterHilite->CalcPosColor(FEdit, AX, AY, AColor);
}

// Builds the parts in layers, each over the last: adapter colours, the application's handler,
// plain text in the gaps, the row background, line attributes such as links, then the selection.
// Part offsets count from the first character not skipped, not from the start of the line.
void TKwTextView::DoCalcLineHilite(const TKwSynWrapItem& AItem, TKwLineParts& AParts, int ACharsSkipped, int ACharsMax,
                                   TColor AColorBG, bool AColorForced, TColor& AColorAfterEol) {
  const int line = AItem.NLineIndex;
  const int len = AItem.NLength;
  // charIndex is 1-based within the line. A row with NCharIndex 1 and NLength 120, with 30
  // characters skipped and a limit of 1000, gives charIndex 31 and count 90.
  const int charIndex = AItem.NCharIndex + ACharsSkipped;
  const int count = std::max(0, std::min(ACharsMax, len - ACharsSkipped));
  const TColor textFont = GetColorTextFont();
  AParts.Clear();

  if (FEdit.AdapterHilite && FRowCacheSkipped) {
    FEdit.AdapterHilite->CalcLineColors(FEdit, AParts, line, charIndex, len, AColorAfterEol);
  } else if (FEdit.AdapterHilite) {
    TKwAdapterHiliteCache& cache = *FRowCache;
    cache.SetEnabled(!FEdit.AdapterHilite->IsDynamicHiliteActive(FModel.GetStrings().Count()));
    if (!cache.Get(line, charIndex, len, AParts, AColorAfterEol)) {
      FEdit.AdapterHilite->CalcLineColors(FEdit, AParts, line, charIndex, len, AColorAfterEol);
      // Stored before the handler, attributes and selection are applied, so a cached row holds the
      // adapter's colours alone and the other layers are worked out anew at each call.
      cache.Add(line, charIndex, len, AParts, AColorAfterEol);
    }
  }
  if (FEdit.OnCalcHilite) FEdit.OnCalcHilite(FEdit, AParts, line, charIndex, len, AColorAfterEol);
  // Characters that the colours leave out are still drawn and selectable.
  DoPartsFillGaps(AParts, count, textFont, clNone);
  DoPartSetColorBG(AParts, AColorBG, AColorForced);
  if (AColorForced) AColorAfterEol = AColorBG;

  for (int i = 0; i < FModel.Attribs.Count(); ++i) {
    const TKwMarkerItem* m = FModel.Attribs.Items(i);
    if (m->PosY != line || !m->Ptr) continue;
    const auto* style = dynamic_cast<const TKwLinePartClass*>(m->Ptr.get());
    if (!style) continue;
    if (AParts[0].Len == 0) {
      TKwLinePart base;
      base.Offset = 0;
      base.Len = count;
      base.ColorFont = textFont;
      base.ColorBG = AColorBG;
      AParts[0] = base;
    }
    TKwLinePart p = style->Data;
    // PosX is 0-based while charIndex is 1-based: with charIndex 31, a marker at PosX 40 lands at
    // offset 10. Markers are not clipped to the row here.
    p.Offset = m->PosX - (charIndex - 1);
    p.Len = m->LenX;
    if (p.ColorBG == clNone) p.ColorBG = AColorBG;
    DoPartInsert(AParts, p, false);
  }

  // Without a selection a coloured row is finished. A row still without parts gets a single plain
  // one, a character longer than the text so that it includes the position after the end.
  if (!FModel.Carets.IsSelection()) {
    if (AParts[0].Len == 0) {
      TKwLinePart p;
      p.Len = count + 1;
      p.ColorFont = textFont;
      p.ColorBG = AColorBG;
      AParts[0] = p;
    }
    return;
  }
  // Selection over the positions 0..count (the last one just after the
  // last character).
  const int base = charIndex - 1;
  auto selected = [&](int APos) { return FModel.Carets.IsPosSelected(base + APos, line); };
  if (AParts[0].Len > 0) {
    int pos = 0;
    // Joins neighbouring selected positions into one part. With base 30 and positions 35 to 39 of
    // the line selected, the part has offset 5 and length 5.
    while (pos < count) {
      if (!selected(pos)) {
        ++pos;
        continue;
      }
      int end = pos + 1;
      while (end < count && selected(end)) ++end;
      TKwLinePart p;
      p.Offset = pos;
      p.Len = end - pos;
      p.ColorFont = FEdit.Colors.TextSelFont;
      p.ColorBG = FEdit.Colors.TextSelBG;
      DoPartInsert(AParts, p, true);
      pos = end;
    }
    return;
  }
  int n = 0, pos = 0;
  // An uncoloured row is cut into alternating plain and selected runs, the position after the end
  // included. With count 5 and positions 2 and 3 selected, the parts (offset, length) are (0,2),
  // (2,2) and (4,2). The bound on n keeps the writes within cMaxFilled parts.
  while (pos <= count && n <= TKwLineParts::cMaxFilled - 1) {
    const bool sel = selected(pos);
    int end = pos + 1;
    while (end <= count && selected(end) == sel) ++end;
    TKwLinePart p;
    p.Offset = pos;
    p.Len = end - pos;
    p.ColorFont = sel ? FEdit.Colors.TextSelFont : textFont;
    p.ColorBG = sel ? FEdit.Colors.TextSelBG : AColorBG;
    AParts[n++] = p;
    pos = end;
  }
}

bool TKwTextView::DoCalcLineHiliteEx(int ALineIndex, TKwLineParts& AParts, TColor AColorBG, TColor& AColorAfterEol) {
  const TKwStrings& s = FModel.GetStrings();
  // False means there is no such line, and AParts is left untouched. An empty line gives true with
  // cleared parts and leaves AColorAfterEol as the caller set it.
  if (!s.IsIndexValid(ALineIndex)) return false;
  AParts.Clear();
  const int len = s.GetLineLength(ALineIndex);
  if (len == 0) return true;
  // The line is passed as one unwrapped row starting at character 1, whatever the display rows
  // make of it.
  TKwSynWrapItem item;
  item.NLineIndex = ALineIndex;
  item.NCharIndex = 1;
  item.NLength = len;
  item.NIndent = 0;
  item.NFinal = cWrapItemFinal;
  AColorAfterEol = AColorBG;
  FRowCacheSkipped = true;
  // Clears the flag on every way out, an exception from the adapter or a handler included; left
  // set, it would make later paints bypass the row cache.
  struct TRestore {
    bool& Flag;
    ~TRestore() { Flag = false; }
  } restore{FRowCacheSkipped};
  DoCalcLineHilite(item, AParts, 0, kLineExCharsMax, AColorBG, false, AColorAfterEol);
  return true;
}

void TKwTextView::InvalidateHiliteCache() {
  // Measured row widths carry this count, so raising it tells those taken before the reset from
  // newer ones.
  ++FHiliteCacheResets;
  HiliteCache.Clear();
  HiliteCacheMinimap.Clear();
}

// ---- Links ----

void TKwTextView::ResetLinkFinder() {
  FLinkFinder.reset();
  // This is also the only way out of cLinkFailed here: UpdateLinksAttribs does not try a failed
  // expression again until the state is back to not compiled.
  FLinkState = cLinkNotCompiled;
}

void TKwTextView::UpdateLinksAttribs() {
  FPaintLineIndex = -1;  // the text may have changed since the last picture
  // Comes before the early returns, so that switching links off also removes the markers of the
  // last picture, and a repeated paint does not add them twice.
  FModel.Attribs.DeleteWithTag(cMarkerTagLink);
  if (!FEdit.OptShowURLs || FLinkState == cLinkFailed || !FEdit.LinkFinderFactory) return;
  if (FLinkState == cLinkNotCompiled) {
    // Compiled once per expression; a malformed one turns links off instead
    // of failing in every paint.
    try {
      FLinkFinder = FEdit.LinkFinderFactory(FEdit.OptShowURLsRegex());
      FLinkState = FLinkFinder ? cLinkReady : cLinkFailed;
    } catch (...) {
      FLinkFinder.reset();
      FLinkState = cLinkFailed;
      return;
    }
    if (!FLinkFinder) return;
  }
  const TKwStrings& s = FModel.GetStrings();
  std::vector<TKwLinkMatch> matches;
  const int from = LineTop(), to = from + GetVisibleLines();
  const int firstRow = std::max(0, ScrollVert.NPos), lastRow = firstRow + GetVisibleLines() + 1;
  std::vector<int64_t> scratch;
  for (int line = from; line <= to && s.IsIndexValid(line); ++line) {
    matches.clear();
    const std::u16string& text = PaintLineText(line);
    if (text.size() <= kLinkWholeLineMax) {
      FLinkFinder->FindAll(text, matches);
    } else {
      // A huge line is searched only around the characters in view.
      size_t a = text.size(), b = 0;
      for (int r = firstRow; r <= lastRow && FRows.WrapInfo.HasRow(r); ++r) {
        const TKwSynWrapItem item = FRows.WrapInfo.Items(r);
        if (item.NLineIndex != line) continue;
        size_t first = static_cast<size_t>(std::max(0, item.NCharIndex - 1));
        size_t len = static_cast<size_t>(item.NLength);
        if (item.NCharIndex <= 1 && ScrollHorz.NPos > 0) {
          int cells = 0;
          const int skipped = CharsStartingBefore(std::u16string_view(text).substr(0, len), FEdit.OptTabSize(),
                                                  ScrollHorz.NPos, scratch, cells);
          first += static_cast<size_t>(skipped);
          len = std::min<size_t>(len - std::min<size_t>(len, skipped), kRowCharsMax);
        }
        a = std::min(a, first);
        b = std::max(b, std::min(text.size(), first + std::min<size_t>(len, kRowCharsMax)));
      }
      if (a < b) {
        // The subtraction is capped because size_t would wrap below zero: a = 30000 becomes 28000,
        // while a = 1500 becomes 0.
        a -= std::min(a, kLinkWindowMargin);
        b = std::min(text.size(), b + kLinkWindowMargin);
        FLinkFinder->FindAll(std::u16string_view(text).substr(a, b - a), matches);
        // Matches count from the start of the window; with a = 28000, a match at 150 belongs at
        // 28150 in the line.
        for (auto& m : matches) m.Start += static_cast<int>(a);
      }
    }
    for (const auto& m : matches) {
      auto style = std::make_unique<TKwLinePartClass>();
      style->Data.ColorFont = FEdit.Colors.Links;
      // clNone lets DoCalcLineHilite put in the row's own background, so a link on the current
      // line keeps that line's colour.
      style->Data.ColorBG = clNone;
      style->Data.ColorBorder = FEdit.Colors.Links;
      style->Data.BorderDown = cLineStyleSolid;
      FModel.Attribs.Add(m.Start, line, cMarkerTagLink, m.Length, 0, std::move(style));
    }
  }
}

}  // namespace palimpa
