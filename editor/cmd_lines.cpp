// Line, indent, case and mode commands: deleting, duplicating, moving and
// inserting lines, indenting, case conversion, trimming, undo and redo, the
// fold commands and the mode toggles (the modes are the editor's).
//
// Handlers that edit at many carets compute every edit first, run them from
// the last caret to the first (so earlier positions stay valid) and then
// place all carets in one pass: no per-caret shifting of the later carets,
// and inside one undo group the items share one caret snapshot, taken
// before the first change.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/text_view.h"
#include "editor/word_boundaries.h"
#include "platform/base/case_map.h"
#include "text/tabs_indent.h"
#include "text/text_case.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

bool IsBlankLine(std::u16string_view ALine) {
  return std::all_of(ALine.begin(), ALine.end(), [](char16_t ch) { return ch == u' ' || ch == u'\t'; });
}

// The text's last line has content and no line end (the file does not end
// with a line break).
bool EndsWithoutLineEnd(const TKwStrings& S) {
  return S.Count() > 0 && !S.IsLastLineFake() && S.GetLineEnd(S.Count() - 1) == cEndNone;
}

// Line moves and insertions at the end of the text must not add a final line
// break that the text did not have.
void KeepNoFinalLineEnd(TKwStrings& S, bool AHadNone) {
  if (AHadNone) S.DeleteFakeLineAndLastEnd();
}

// Lines ACount lines from AFrom on were deleted.
struct TDeletedLines {
  int From, Count;
};

// FModel.Markers on deleted lines go to the start of the line that took their
// place; markers below move up. ARanges are ordered and disjoint.
void ShiftMarkersForDeletedLines(std::initializer_list<TKwMarkers*> ALists, const std::vector<TDeletedLines>& ARanges) {
  std::vector<int> before(ARanges.size() + 1, 0);  // lines deleted by the ranges before range i
  for (size_t i = 0; i < ARanges.size(); ++i) before[i + 1] = before[i] + ARanges[i].Count;
  for (TKwMarkers* list : ALists)
    for (auto& m : list->Raw()) {
      // The last range starting at or above the marker's line.
      auto it = std::upper_bound(ARanges.begin(), ARanges.end(), m.PosY,
                                 [](int Y, const TDeletedLines& R) { return Y < R.From; });
      if (it == ARanges.begin()) continue;
      const size_t k = static_cast<size_t>(it - ARanges.begin()) - 1;
      const TDeletedLines& r = ARanges[k];
      if (m.PosY < r.From + r.Count) {
        m.PosY = r.From - before[k];
        m.PosX = 0;
      } else {
        m.PosY -= before[k + 1];
      }
    }
}

// One empty line was inserted before each line of AInsertedBefore (ordered,
// in the numbering before the insertions).
void ShiftMarkersForInsertedLines(std::initializer_list<TKwMarkers*> ALists, const std::vector<int>& AInsertedBefore) {
  for (TKwMarkers* list : ALists)
    for (auto& m : list->Raw())
      m.PosY += static_cast<int>(std::upper_bound(AInsertedBefore.begin(), AInsertedBefore.end(), m.PosY) -
                                 AInsertedBefore.begin());
}

}  // namespace

// ---- Deleting, duplicating, moving and inserting lines ----

int TKwCommandRunner::DoCmdDeleteLines() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  // One caret per line counts, the first on its line.
  std::vector<TDeletedLines> ranges;
  int prevLine = INT_MIN;
  for (int i = 0; i < Carets.Count(); ++i) {
    const TKwCaretItem& c = *Carets.Items(i);
    if (c.PosY == prevLine) continue;
    prevLine = c.PosY;
    int from, to;
    c.GetSelLines(from, to, true);
    to = std::min(to, s.Count() - 1);
    ranges.push_back({from, std::max(0, to - from + 1)});
  }
  // A line shared by two carets' selections goes once, with the later one.
  for (size_t i = 0; i + 1 < ranges.size(); ++i)
    ranges[i].Count = std::clamp(ranges[i + 1].From - ranges[i].From, 0, ranges[i].Count);

  std::vector<TKwLineRange> batch;
  for (const TDeletedLines& r : ranges)
    if (r.Count > 0) batch.push_back({r.From, r.Count});
  {
    TKwUndoGroup group(s);
    if (!batch.empty()) {
      const TKwLineRange last = batch.back();
      batch.pop_back();
      s.DeleteLines(last.From, last.Count, true);
      if (last.From >= s.Count()) s.AddLineWithEnd(u"", cEndNone);
      // The other ranges lie above a line that stays, so none of them empties
      // the end of the text: one batched delete, from the last range up.
      s.DeleteLinesAt(batch, true);
    }
  }

  TKwCarets placed;
  int deleted = 0;
  for (const TDeletedLines& r : ranges) {
    placed.Add(0, r.From - deleted);
    deleted += r.Count;
  }
  FModel.AssignCarets(placed);
  FModel.DoCaretsFixIncorrectPos();
  ShiftMarkersForDeletedLines({&FModel.Markers, &FModel.Attribs, &FModel.MarkedRange}, ranges);
  return cOutcomeText | cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdDuplicateLines() {
  TKwStrings& s = Strings();
  const TKwCaretItem* c = Carets.Items(0);
  if (s.ReadOnly || !c || !s.IsIndexValid(c->PosY)) return 0;
  int from, to;
  c->GetSelLines(from, to, true);
  to = std::min(to, s.Count() - 1);
  if (from < 0 || from > to) return 0;
  const bool lastWithoutEnd = to == s.Count() - 1 && s.GetLineEnd(to) == cEndNone;
  {
    TKwUndoGroup group(s);
    if (s.GetLineEnd(to) != s.DefaultLineEnd) s.SetLineEnd(to, s.DefaultLineEnd);
    for (int i = to; i >= from; --i) s.InsertLine(to + 1, s.GetLine(i));
    KeepNoFinalLineEnd(s, lastWithoutEnd);
  }
  FModel.DoCaretSingleAsIs();
  const int added = to - from + 1;
  for (TKwMarkers* list : {&FModel.Markers, &FModel.Attribs, &FModel.MarkedRange})
    for (auto& m : list->Raw())
      if (m.PosY > to) m.PosY += added;
  return cOutcomeText | cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdMoveLines(bool ADown) {
  TKwStrings& s = Strings();
  const TKwCaretItem* first = Carets.Items(0);
  if (s.ReadOnly || !first) return 0;
  int from, to;
  first->GetSelLines(from, to, false);
  if (from < 0) from = to = first->PosY;
  const int count = s.Count();
  if (!s.IsIndexValid(from)) return 0;
  to = std::min(to, count - 1);
  // The trailing empty line without line end is no line of its own to move.
  const int fake = s.IsLastLineFake() && count > 1 ? count - 1 : -1;
  if (to == fake) {
    if (from == to) return 0;
    --to;
  }
  const bool noFinalEnd = EndsWithoutLineEnd(s);
  int delta = 0;
  if (ADown) {
    const int lastMovable = fake >= 0 ? count - 2 : count - 1;
    if (to < lastMovable) {
      const std::u16string moved = s.GetLine(to + 1);
      s.DeleteLine(to + 1, false);
      s.InsertLine(from, moved);
      delta = 1;
    }
  } else if (from > 0) {
    const std::u16string moved = s.GetLine(from - 1);
    s.DeleteLine(from - 1, false);
    s.InsertLine(to, moved);
    delta = -1;
  }
  if (delta == 0) return 0;
  KeepNoFinalLineEnd(s, noFinalEnd);
  FModel.DoCaretSingleAsIs();
  TKwCaretItem& c = *Carets.Items(0);
  c.PosY += delta;
  if (c.HasAnchor()) c.EndY += delta;
  if (c.PosY >= s.Count()) {
    const TPoint end = FModel.GetTextEndPos();
    c.PosX = end.X;
    c.PosY = end.Y;
  }
  return cOutcomeText | cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdInsertEmptyLine(bool ABelow) {
  TKwStrings& s = Strings();
  if (s.ReadOnly || Carets.Count() == 0) return 0;
  // The line before which each caret's empty line goes, one per caret line.
  std::vector<int> at;
  for (int i = 0; i < Carets.Count(); ++i) {
    const int line = std::min(Carets.Items(i)->PosY + (ABelow ? 1 : 0), s.Count());
    if (at.empty() || line != at.back()) at.push_back(line);
  }
  const bool appendsToNoFinalEnd = EndsWithoutLineEnd(s) && at.back() == s.Count();
  {
    TKwUndoGroup group(s);
    s.InsertLinesAt(at, std::vector<std::u16string>(at.size()), s.DefaultLineEnd);
    KeepNoFinalLineEnd(s, appendsToNoFinalEnd);
  }
  TKwCarets placed;
  for (size_t i = 0; i < at.size(); ++i) placed.Add(0, at[i] + static_cast<int>(i));
  FModel.AssignCarets(placed);
  ShiftMarkersForInsertedLines({&FModel.Markers, &FModel.Attribs, &FModel.MarkedRange}, at);
  return cOutcomeText | cOutcomeCarets;
}

// ---- Indent ----

int TKwCommandRunner::DoCmdIndent(bool AIndent) {
  TKwStrings& s = Strings();
  if (s.ReadOnly || s.Count() == 0 || Carets.Count() == 0) return 0;
  const int size = FOptions.OptIndentSize;
  const int tab = FOptions.OptTabSize();

  if (!FModel.IsSelRectEmpty()) {
    // Column form: the text right of the block's left edge moves as a whole.
    const int bottom = std::min(SelRect.Bottom, s.Count() - 1);
    bool changed = false;
    {
      TKwUndoGroup group(s);
      for (int y = std::max(SelRect.Top, 0); y <= bottom; ++y) {
        const std::u16string line = s.GetLine(y);
        if (IsBlankLine(line)) continue;
        const size_t c = static_cast<size_t>(ColumnToCharIndex(line, SelRect.Left, tab));
        // Nothing right of the edge: indenting would only add trailing blanks.
        if (c >= line.size()) continue;
        const std::u16string changedLine = line.substr(0, c) + ChangeIndent(line.substr(c), AIndent, size, tab);
        if (changedLine == line) continue;
        s.SetLine(y, changedLine);
        changed = true;
      }
    }
    return changed ? cOutcomeText | cOutcomeCarets | cOutcomeKeepBlock : 0;
  }

  TKwCaretItem c = *Carets.Items(0);
  int from, to;
  c.GetSelLines(from, to, true);
  to = std::min(to, s.Count() - 1);
  if (from < 0 || from > to) return 0;
  // The indent a block must have to be unindented without losing the
  // relative alignment of its lines.
  const int required = size >= 0 ? size : std::abs(size) * tab;
  int least = INT_MAX;
  for (int y = from; y <= to; ++y) {
    const std::u16string line = s.GetLine(y);
    if (!IsBlankLine(line)) least = std::min(least, IndentWidth(line, tab));
  }
  if (least == INT_MAX) return 0;
  if (!AIndent && FOptions.OptIndentKeepsAlign && least < required) return 0;

  if (!c.HasAnchor()) {
    c.EndX = c.PosX;
    c.EndY = c.PosY;
  }
  // Each end keeps its place in the text when it stands at or right of its
  // line's indentation; an end at column 0 stays there.
  struct TEnd {
    int32_t& X;
    int32_t Y;
    int Blanks = 0, Delta = 0;
  } ends[] = {{c.PosX, c.PosY}, {c.EndX, c.EndY}};
  for (TEnd& e : ends)
    if (s.IsIndexValid(e.Y)) e.Blanks = LeadingBlanksCount(s.GetLine(e.Y));

  bool changed = false;
  {
    TKwUndoGroup group(s);
    for (int y = from; y <= to; ++y) {
      const std::u16string line = s.GetLine(y);
      if (IsBlankLine(line)) continue;
      const std::u16string changedLine = ChangeIndent(line, AIndent, size, tab);
      if (changedLine == line) continue;
      s.SetLine(y, changedLine);
      changed = true;
      for (TEnd& e : ends)
        if (e.Y == y) e.Delta = static_cast<int>(changedLine.size()) - static_cast<int>(line.size());
    }
  }
  if (!changed) return 0;
  for (TEnd& e : ends)
    if (e.X > 0 && e.X >= e.Blanks) e.X = std::max(0, e.X + e.Delta);
  *Carets.Items(0) = c;
  return cOutcomeText | cOutcomeCarets;
}

// ---- Case, trimming ----

int TKwCommandRunner::DoCmdChangeCase(TKwCaseConvert AKind) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  auto convert = [&](std::u16string_view AText) -> std::u16string {
    switch (AKind) {
      case cCaseLower:
        return ToLowerCase(AText);
      case cCaseUpper:
        return ToUpperCase(AText);
      case cCaseTitle:
        return ToTitleCase(AText, FOptions.OptWordChars);
      case cCaseInvert:
        return InvertCase(AText);
      case cCaseSentence:
        return ToSentenceCase(AText, FOptions.OptWordChars);
    }
    return std::u16string(AText);
  };
  bool changed = false;
  {
    TKwUndoGroup group(s);
    for (int i = Carets.Count() - 1; i >= 0; --i) {
      const TKwCaretItem& c = *Carets.Items(i);
      int x1, y1, x2, y2;
      bool sel;
      c.GetRange(x1, y1, x2, y2, sel);
      if (!sel) {
        if (!s.IsIndexValid(c.PosY)) continue;
        GetWordExtent(s.GetLine(c.PosY), c.PosX, x1, x2, FOptions.OptWordChars);
        y1 = y2 = c.PosY;
      }
      y2 = std::min(y2, s.Count() - 1);
      if (!s.IsIndexValid(y1) || y1 > y2) continue;
      // The range's lines joined by LF, converted as one text (title and
      // sentence case look across line breaks). The simple case mapping keeps
      // every length, so each line takes its own part back and line ends,
      // carets and markers stay as they are.
      std::u16string joined;
      std::vector<std::pair<int, int>> parts;  // per line: start and end column
      for (int y = y1; y <= y2; ++y) {
        const int len = s.GetLineLength(y);
        const int a = std::min(y == y1 ? x1 : 0, len), b = std::min(y == y2 ? x2 : len, len);
        parts.push_back({a, std::max(a, b)});
        if (y > y1) joined += u'\n';
        joined += s.GetLine(y).substr(static_cast<size_t>(a), static_cast<size_t>(std::max(0, b - a)));
      }
      const std::u16string converted = convert(joined);
      if (converted == joined) continue;
      size_t pos = 0;
      for (int y = y1; y <= y2; ++y) {
        const auto [a, b] = parts[static_cast<size_t>(y - y1)];
        const size_t n = static_cast<size_t>(b - a);
        const std::u16string_view piece = std::u16string_view(converted).substr(pos, n);
        pos += n + 1;
        std::u16string line = s.GetLine(y);
        if (std::u16string_view(line).substr(static_cast<size_t>(a), n) == piece) continue;
        line.replace(static_cast<size_t>(a), n, piece);
        s.SetLine(y, line);
        changed = true;
      }
    }
  }
  return changed ? cOutcomeText | cOutcomeCarets : 0;
}

int TKwCommandRunner::DoCmdTrimSpaces(int AMode) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  TKwUndoGroup group(s);
  const bool changed = s.TrimLines(AMode);
  return changed ? cOutcomeText | cOutcomeCarets : 0;
}

// ---- Undo, redo ----

int TKwCommandRunner::DoCmdUndo() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  const int64_t before = s.ChangeCount;
  s.Undo(FOptions.OptUndoGrouped);
  return s.ChangeCount != before ? cOutcomeText | cOutcomeShowLast : 0;
}

int TKwCommandRunner::DoCmdRedo() {
  TKwStrings& s = Strings();
  if (s.ReadOnly || s.GetRedoCount() == 0) return 0;
  s.SetUndoSoftMark();
  const int64_t before = s.ChangeCount;
  s.Redo(FOptions.OptUndoGrouped);
  return s.ChangeCount != before ? cOutcomeText | cOutcomeShowLast : 0;
}

// ---- Folding ----

int TKwCommandRunner::DoCmdFoldAll(bool AFold) {
  FHost.DoFoldAllRanges(AFold);
  if (AFold)
    for (int i = 0; i < Carets.Count(); ++i)
      if (FModel.IsLineHiddenInView(Carets.Items(i)->PosY, false)) {
        FModel.DoCaretSingle(0, 0);
        break;
      }
  return cOutcomeLayout | cOutcomeShowFirst | cOutcomeScrolled;
}

int TKwCommandRunner::DoCmdFoldLevel(int ALevel) {
  FHost.FoldToLevel(ALevel);
  return cOutcomeLayout | cOutcomeCarets | cOutcomeScrolled;
}

// ---- Toggles ----

int TKwCommandRunner::DoCmdToggle(int ACmd) {
  FHost.ToggleMode(ACmd);
  return cOutcomeState;
}

}  // namespace palimpa
