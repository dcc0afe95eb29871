// Clipboard commands and column blocks: copy (with append), cut, paste in
// its forms and pasting a copied column block as a rectangle. A column
// block goes to the clipboard as plain text plus a private marker format,
// both in one write, so that any later plain copy drops the marker.
#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/text_view.h"
#include "text/char_replace.h"
#include "text/tabs_indent.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

bool EndsWithEol(std::u16string_view AText) {
  return !AText.empty() && (AText.back() == u'\r' || AText.back() == u'\n');
}

}  // namespace

// The block went in at the same character index of every line, so the
// column of carets stands at one character index too: at the block's edge
// on each line also where tabs before it make the lines' cells differ (and
// without a walk over the rows of a block of many lines). On a line where
// that index fell inside a surrogate pair the block went in before the pair:
// AInsertedBefore lists those lines' offsets (empty when there are none).
void TKwCommandRunner::PlaceCaretColumn(int AX, int AY, int ALines, const std::vector<int>& AInsertedBefore) {
  auto at = [&](int i) { return AX - (AInsertedBefore.empty() ? 0 : AInsertedBefore[static_cast<size_t>(i)]); };
  FModel.DoCaretSingle(at(0), AY);
  // One notification for the whole column.
  auto notify = std::move(Carets.OnCaretChanged);
  for (int i = 1; i < ALines; ++i) Carets.Add(at(i), AY + i, -1, -1);
  Carets.OnCaretChanged = std::move(notify);
  Carets.DoChanged();
}

std::u16string TKwCommandRunner::GetTextForClipboard() const {
  const TKwStrings& s = Strings();
  const std::u16string_view eol = cLineEndStrings[s.DefaultLineEnd];
  std::u16string r;
  if (!FModel.IsSelRectEmpty()) {
    const int tab = std::max(FOptions.OptTabSize(), 1);
    for (int y = SelRect.Top; y <= SelRect.Bottom; ++y) {
      const std::u16string line = s.IsIndexValid(y) ? s.GetLine(y) : std::u16string();
      const int c1 = ColumnToCharIndex(line, SelRect.Left, tab);
      const int c2 = ColumnToCharIndex(line, SelRect.Right, tab);
      const size_t width = static_cast<size_t>(std::max(c2 - c1, 0));
      const size_t start = r.size();
      if (c1 < static_cast<int>(line.size())) r.append(std::u16string_view(line).substr(c1, width));
      r.append(width - (r.size() - start), u' ');
      r += eol;
    }
    return r;
  }
  if (Carets.IsSelection()) {
    int items = 0;
    std::u16string one;
    for (int i = 0; i < Carets.Count(); ++i) {
      const TKwCaretItem& c = *Carets.Items(i);
      if (!c.IsSelection()) continue;
      int x1, y1, x2, y2;
      bool sel;
      c.GetRange(x1, y1, x2, y2, sel);
      if (!s.IsIndexValid(y1) || !s.IsIndexValid(y2)) continue;
      std::u16string t = s.GetTextBetween(x1, y1, x2, y2, eol);
      if (t.empty()) continue;
      if (++items == 1) {
        one = std::move(t);
        continue;
      }
      if (items == 2) (r = one) += eol;
      r += t;
      r += eol;
    }
    return items == 1 ? one : r;
  }
  if (FOptions.OptCopyLinesIfNoSel) {
    int lastLine = -1;
    for (int i = 0; i < Carets.Count(); ++i) {
      const int y = Carets.Items(i)->PosY;
      // Sorted carets: the carets of one line follow each other.
      if (y == lastLine || !s.IsIndexValid(y)) continue;
      lastLine = y;
      const std::u16string line = s.GetLine(y);
      if (line.empty()) continue;
      r += line;
      r += eol;
    }
  }
  return r;
}

int TKwCommandRunner::DoCmdCopy(bool AAppend) {
  TClipboard* clip = FHost.Clipboard();
  if (!clip) return 0;
  if (!FModel.IsSelRectEmpty()) {
    clip->TakeText(GetTextForClipboard(), {{std::string(cClipboardBlockFormat), std::string(cClipboardBlockPayload)}});
    return 0;
  }
  std::u16string text = GetTextForClipboard();
  if (AAppend) text = clip->AsText() + text;
  clip->TakeText(std::move(text));
  return 0;
}

int TKwCommandRunner::DoCmdCut() {
  if (Strings().ReadOnly) return 0;
  if (Carets.IsSelection()) {
    DoCmdCopy(false);
    return DoCmdDeleteSelection();
  }
  if (FOptions.OptCutLinesIfNoSel) {
    DoCmdCopy(false);
    return DoCmdDeleteLines();
  }
  return 0;
}

int TKwCommandRunner::DoCmdPaste(bool AKeepCaret, bool ASelectThen) {
  TKwStrings& s = Strings();
  TClipboard* clip = FHost.Clipboard();
  if (s.ReadOnly || !clip) return 0;
  if (clip->HasFormat(std::string(cClipboardBlockFormat)))
    return FHost.OneLine() ? 0 : DoCmdPasteColumnBlock(AKeepCaret);
  int res = 0;
  // The text is read where the clipboard keeps it: a big one is not copied
  // before it goes in.
  clip->ReadText([&](std::u16string_view AClipText) {
    std::u16string oneLine;
    std::u16string_view text = AClipText;
    if (FHost.OneLine()) text = oneLine = EolCharsToSpaces(AClipText);

    bool atEnd = false;
    if (!FOptions.OptPasteAtEndMakesFinalEmptyLine && !ASelectThen && s.Count() > 0 && Carets.Count() == 1) {
      const int last = s.Count() - 1;
      atEnd = Carets.Items(0)->PosY == last && s.GetLineEnd(last) == cEndNone && !EndsWithEol(text);
    }
    TKwUndoGroup group(s, true);
    DoCmdDeleteSelection();
    res = DoCmdTextInsert(text, AKeepCaret, FModel.OverwriteMode && FOptions.OptOverwriteAllowedOnPaste, ASelectThen);
    if (Carets.Count() > 0) {
      if (atEnd) {
        s.DeleteFakeLineAndLastEnd();
        if (!AKeepCaret) {
          const int last = s.Count() - 1;
          FModel.DoCaretSingle(s.GetLineLength(last), last);
        }
      } else if (Carets.Items(Carets.Count() - 1)->PosY > s.Count() - 1) {
        s.AddFakeLineIfNeeded();
      }
    }
  });
  return res;
}

int TKwCommandRunner::DoCmdPasteColumnBlock(bool AKeepCaret) {
  TKwStrings& s = Strings();
  TClipboard* clip = FHost.Clipboard();
  if (s.ReadOnly || !clip) return 0;
  TKwUndoGroup group(s, true);
  return DoPasteColumnBlockText(clip->HasText() ? clip->AsText() : std::u16string(), AKeepCaret);
}

int TKwCommandRunner::DoPasteColumnBlockText(std::u16string_view AText, bool AKeepCaret) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  FModel.DoCaretSingleAsIs();
  FModel.DoSelectNone();
  TKwStrings block;
  block.SetLinesFromUtf16(AText);
  block.DeleteFakeLine();
  if (block.Count() == 0) return 0;
  TKwCaretItem& c = *Carets.Items(0);
  const int x = std::max(c.PosX, 0), y = c.PosY;
  if (!s.IsIndexValid(y)) return 0;
  const int n = block.Count();
  // Where the index x falls inside a surrogate pair the buffer puts the
  // block before the pair: the carets go there too.
  std::vector<int> before;
  if (!AKeepCaret)
    for (int i = 0; i < n; ++i)
      if (const int d = x - FModel.SnapToChar(x, y + i, false); d != 0) {
        before.resize(static_cast<size_t>(n));
        before[static_cast<size_t>(i)] = d;
      }
  s.InsertColumnBlock(x, y, block, FModel.OverwriteMode);
  if (!AKeepCaret) {
    const int w = block.GetLineLength(0);
    auto back = [&](int i) { return before.empty() ? 0 : before[static_cast<size_t>(i)]; };
    switch (FOptions.OptCaretPosAfterPasteColumn) {
      case cPasteCaretNoChange:
        break;
      case cPasteCaretLeftBottom:
        FModel.DoCaretSingle(x - back(n - 1), y + n - 1);
        break;
      case cPasteCaretRightBottom:
        FModel.DoCaretSingle(x - back(n - 1) + w, y + n - 1);
        break;
      case cPasteCaretRightTop:
        FModel.DoCaretSingle(x - back(0) + w, y);
        break;
      case cPasteCaretColumnLeft:
        PlaceCaretColumn(x, y, n, before);
        break;
      case cPasteCaretColumnRight:
        PlaceCaretColumn(x + w, y, n, before);
        break;
    }
  }
  return cOutcomeText | cOutcomeShowLast;
}

}  // namespace palimpa
