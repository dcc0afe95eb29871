// Selection operations: removing selections, the column block, selecting
// words, lines and the whole text, inverting, splitting and extending the
// carets' selections, and the selected text.
#include <algorithm>

#include "editor/edit_model.h"
#include "editor/word_boundaries.h"
#include "text/tabs_indent.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

// Builds a caret list without telling the editor about every caret.
class TCaretListBuilder {
 public:
  // An anchor of (-1, -1) marks a caret without selection, so callers pass an anchor only for a
  // caret that selects.
  void Add(TPoint APos, TPoint AAnchor = {-1, -1}) { FList.Add(APos.X, APos.Y, AAnchor.X, AAnchor.Y); }
  const TKwCarets& List() const { return FList; }

 private:
  TKwCarets FList;
};

}  // namespace

// A last line of 5 characters gives column 6 when it has a line break and 5 when it has none. A
// selection reaching to this point therefore takes in the final break.
TPoint TKwEditModel::GetTextEndPos() const {
  const TKwStrings& s = GetStrings();
  if (s.Count() == 0) return {0, 0};
  const int last = s.Count() - 1;
  return {s.GetLineLength(last) + (s.GetLineEnd(last) != cEndNone ? 1 : 0), last};
}

// Carets keep their positions and lose only their anchors. SelRect has to go as well, because
// IsTextPosSelected asks the carets only when there is no block.
void TKwEditModel::DoSelectNone() {
  SelRect = {};
  ColumnSelStart = ColumnSelEnd = {-1, -1};
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    c.EndX = c.EndY = -1;
  }
}

bool TKwEditModel::IsTextPosSelected(int AX, int ALine) const {
  if (IsSelRectEmpty()) return Carets.IsPosSelected(AX, ALine);
  if (ALine < SelRect.Top || ALine > SelRect.Bottom) return false;
  const TKwStrings& s = GetStrings();
  // The cache is mutable and written from this const method, so two threads must not call it on
  // one model at once.
  TSelRectLineCache& c = FSelRectLineCache;
  const TRect& r = SelRect;
  const std::string_view utf8 = s.IsIndexValid(ALine) ? s.GetLineUtf8(ALine) : std::string_view();
  // The cached range depends on the line, its text, the tab size and the block's left and right
  // columns. Top and Bottom are left out because the test above has already used them. Comparing
  // the text means an edit needs no call to drop the cache.
  if (c.Line != ALine || c.TabSize != FOptions.OptTabSize() || c.Rect.Left != r.Left || c.Rect.Right != r.Right ||
      c.Text != utf8) {
    const std::u16string line = s.IsIndexValid(ALine) ? s.GetLine(ALine) : std::u16string();
    c.Text.assign(utf8);
    c.Rect = r;
    c.TabSize = FOptions.OptTabSize();
    c.Line = ALine;
    c.From = ColumnToCharIndex(line, r.Left, FOptions.OptTabSize());
    c.To = ColumnToCharIndex(line, r.Right, FOptions.OptTabSize());
  }
  // The range is half-open: the character at To is not selected.
  return AX >= c.From && AX < c.To;
}

void TKwEditModel::DoSelectColumnBlock(TPoint P1, TPoint P2) {
  // The corners may come in any order, as when a block is drawn upwards or to the left.
  SelRect.Left = std::min(P1.X, P2.X);
  SelRect.Right = std::max(P1.X, P2.X);
  SelRect.Top = std::min(P1.Y, P2.Y);
  SelRect.Bottom = std::max(P1.Y, P2.Y);
  const TKwStrings& s = GetStrings();
  // The caret goes to the right edge and its anchor to the left. Both columns are converted for
  // each line separately, since tabs put the same column at different character indexes. A line
  // outside the text counts as empty.
  auto caretOfLine = [&](int ALine, TKwCarets& AList) {
    const std::u16string line = s.IsIndexValid(ALine) ? s.GetLine(ALine) : std::u16string();
    AList.Add(ColumnToCharIndex(line, SelRect.Right, FOptions.OptTabSize()), ALine,
              ColumnToCharIndex(line, SelRect.Left, FOptions.OptTabSize()), ALine);
  };
  TKwCarets list;
  // A list of one caret keeps the block's last line; the block then acts
  // through SelRect alone.
  if (Carets.ManyAllowed)
    for (int y = SelRect.Top; y <= SelRect.Bottom; ++y) caretOfLine(y, list);
  else
    caretOfLine(SelRect.Bottom, list);
  Carets.Assign(list);
}

int TKwEditModel::DeleteColumnBlockText() {
  if (IsSelRectEmpty() || GetStrings().ReadOnly) return 0;
  TKwStrings& s = GetStrings();
  // The block may reach below the text, so the loop stops at the last existing line.
  const int bottom = std::min(SelRect.Bottom, s.Count() - 1);
  {
    // The braces end the group after the last line edit, before the selection and caret are
    // changed.
    TKwUndoGroup group(s);
    for (int y = SelRect.Top; y <= bottom; ++y) {
      std::u16string line = s.GetLine(y);
      const int len = static_cast<int>(line.size());
      const int from = ColumnToCharIndex(line, SelRect.Left, FOptions.OptTabSize());
      // With columns 4 to 8 and no tabs, a line of 6 characters loses characters 4 and 5. A line
      // of 3 gives an end of 3, which is not past the start, so it is skipped and never written.
      const int to = std::min(len, ColumnToCharIndex(line, SelRect.Right, FOptions.OptTabSize()));
      if (from >= to) continue;
      line.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
      s.SetLine(y, line);
    }
  }
  const int lastLine = std::clamp(SelRect.Bottom, 0, s.Count() - 1);
  // This must be worked out before DoSelectNone, which zeroes SelRect.
  const int left = ColumnToCharIndex(s.GetLine(lastLine), SelRect.Left, FOptions.OptTabSize());
  DoSelectNone();
  if (Carets.Count() > 0) Carets.Items(0)->PosX = left;
  return 0x11;
}

// The caret lands at the word's end with the anchor at its start. If the line does not exist or no
// word is found, the carets stay as they were.
void TKwEditModel::SelectWordAtPos(TPoint P) {
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(P.Y)) return;
  int from = 0, to = 0;
  GetWordExtent(s.GetLine(P.Y), P.X, from, to, FOptions.OptWordChars);
  if (from == to) return;
  DoCaretSingle(to, P.Y, from, P.Y);
}

// The selection runs to the start of the next line so that it includes the line break. The last
// line has no next one and ends at the text's end instead.
void TKwEditModel::SelectLineAtPos(TPoint P) {
  const TKwStrings& s = GetStrings();
  if (!s.IsIndexValid(P.Y)) return;
  const TPoint end = P.Y + 1 < s.Count() ? TPoint{0, P.Y + 1} : GetTextEndPos();
  DoCaretSingle(end.X, end.Y, 0, P.Y);
}

void TKwEditModel::SelectLinesFromLine(int AFromLine, TPoint P) {
  const TKwStrings& s = GetStrings();
  if (P.Y == AFromLine) {
    SelectLineAtPos(P);
    return;
  }
  DoCaretSingleAtPos(P.X, P.Y, true);
  TKwCaretItem& c = *Carets.Items(0);
  TPoint anchor{0, AFromLine};
  // Dragging up from the last line: its end is the text's end, there is no
  // line after it.
  if (P.Y < AFromLine) anchor = AFromLine + 1 < s.Count() ? TPoint{0, AFromLine + 1} : GetTextEndPos();
  c.EndX = anchor.X;
  c.EndY = anchor.Y;
}

// Does nothing when there is no caret with this index.
void TKwEditModel::CaretSelectToPos(int AIndex, TPoint P) {
  if (TKwCaretItem* c = Carets.Items(AIndex)) c->SelectToPoint(P.X, P.Y);
}

void TKwEditModel::CaretSelectWords(int AIndex, TPoint P1, TPoint P2) {
  const TKwStrings& s = GetStrings();
  TKwCaretItem* c = Carets.Items(AIndex);
  if (!c || !s.IsIndexValid(P1.Y) || !s.IsIndexValid(P2.Y)) return;
  // The points are put in text order first because the two boundary searches below run in opposite
  // directions and should move outwards. The caret therefore ends at the later point even when the
  // caller passed them in reverse.
  if (IsPosSorted(P2.X, P2.Y, P1.X, P1.Y, false)) std::swap(P1, P2);
  P1.X = SeekWordBoundary(s.GetLine(P1.Y), P1.X, false, false, FOptions.OptWordChars);
  P2.X = SeekWordBoundary(s.GetLine(P2.Y), P2.X, true, false, FOptions.OptWordChars);
  c->PosX = P2.X;
  c->PosY = P2.Y;
  c->EndX = P1.X;
  c->EndY = P1.Y;
}

void TKwEditModel::SelectWholeText() {
  const TPoint end = GetTextEndPos();
  DoCaretSingle(end.X, end.Y, 0, 0);
}

// Selects the gaps between selections by walking them in order, which relies on the caret list
// being sorted. On a single line of 10 characters without a break, selections 2..4 and 6..8 become
// 0..2, 4..6 and 8..10. Carets without selection are skipped, so if none selects, the whole text
// is selected.
void TKwEditModel::InvertSelections() {
  TCaretListBuilder out;
  TPoint prev{0, 0};
  for (int i = 0; i < Carets.Count(); ++i) {
    int x1, y1, x2, y2;
    bool sel;
    Carets.Items(i)->GetRange(x1, y1, x2, y2, sel);
    if (!sel) continue;
    out.Add({x1, y1}, prev);
    prev = {x2, y2};
  }
  out.Add(GetTextEndPos(), prev);
  AssignCarets(out.List());
}

void TKwEditModel::SplitSelectionsToLines() {
  const TKwStrings& s = GetStrings();
  auto lineLength = [&](int ALine) { return s.IsIndexValid(ALine) ? s.GetLineLength(ALine) : 0; };
  TCaretListBuilder out;
  for (int i = 0; i < Carets.Count(); ++i) {
    const TKwCaretItem& c = *Carets.Items(i);
    int x1, y1, x2, y2;
    bool sel;
    c.GetRange(x1, y1, x2, y2, sel);
    // These carets are copied from their own position and anchor rather than from the ordered
    // range, so a caret standing before its anchor stays there.
    if (!sel || y1 == y2) {
      out.Add({c.PosX, c.PosY}, {c.EndX, c.EndY});
      continue;
    }
    const int len1 = lineLength(y1);
    // A selection that starts at or past the line's end covers no character of it, so only a plain
    // caret is left there.
    if (x1 < len1)
      out.Add({len1, y1}, {x1, y1});
    else
      out.Add({x1, y1});
    for (int y = y1 + 1; y < y2; ++y) {
      const int len = lineLength(y);
      if (len > 0)
        out.Add({len, y}, {0, y});
      else
        out.Add({0, y});
    }
    out.Add({x2, y2}, {0, y2});
  }
  AssignCarets(out.List());
}

void TKwEditModel::ExtendSelectionsByLine() {
  const TKwStrings& s = GetStrings();
  TCaretListBuilder out;
  for (int i = 0; i < Carets.Count(); ++i) {
    int x1, y1, x2, y2;
    bool sel;
    Carets.Items(i)->GetRange(x1, y1, x2, y2, sel);
    if (!sel) x2 = x1, y2 = y1;
    const TPoint end = y2 + 1 < s.Count() ? TPoint{0, y2 + 1} : GetTextEndPos();
    out.Add(end, {0, y1});
  }
  AssignCarets(out.List());
}

// Changes the carets in place, each on its own line; a caret with no word at its position keeps
// its position and selection.
void TKwEditModel::SelectWordsAtCarets() {
  const TKwStrings& s = GetStrings();
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    int from = 0, to = 0;
    GetWordExtent(s.GetLine(c.PosY), c.PosX, from, to, FOptions.OptWordChars);
    if (from == to) continue;
    c.EndX = from;
    c.EndY = c.PosY;
    c.PosX = to;
  }
}

// Unlike SelectLineAtPos, this stops at the line's last character and leaves out the break, so
// every caret stays on its line.
void TKwEditModel::SelectLinesAtCarets() {
  const TKwStrings& s = GetStrings();
  for (int i = 0; i < Carets.Count(); ++i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) continue;
    c.EndX = 0;
    c.EndY = c.PosY;
    c.PosX = s.GetLineLength(c.PosY);
  }
}

// SelRect is not consulted: with a column block of several carets, only the first caret's line is
// returned.
std::u16string TKwEditModel::GetTextSelected() const {
  const TKwCaretItem* c = Carets.Items(0);
  if (!c) return {};
  int x1, y1, x2, y2;
  bool sel;
  c->GetRange(x1, y1, x2, y2, sel);
  if (!sel) return {};
  return GetStrings().GetTextBetween(x1, y1, x2, y2, u"\n");
}

// Finds the word as SelectWordAtPos does, but leaves the carets alone. The result is empty when
// there is no caret, its line does not exist or no word is found.
std::u16string TKwEditModel::GetTextCurrentWord() const {
  const TKwCaretItem* c = Carets.Items(0);
  const TKwStrings& s = GetStrings();
  if (!c || !s.IsIndexValid(c->PosY)) return {};
  const std::u16string line = s.GetLine(c->PosY);
  int from = 0, to = 0;
  GetWordExtent(line, c->PosX, from, to, FOptions.OptWordChars);
  if (from >= to) return {};
  return line.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

}  // namespace palimpa
