// Typing and deletion commands: text and tab insertion at every caret, the
// Tab key, backspace with unindent, delete, line breaks with automatic
// indentation, deleting the selection, and deleting to the line start, line
// end, text end or by words.
//
// Most edits walk the carets from the last to the first, so that an edit
// moves only carets already done; deleting characters left and right walks
// from the first to the last. Each edit moves the carets behind it
// (caret_shifts.h). No edit splits a surrogate pair: the buffer's range
// edits take whole pairs, and the cuts made here widen to them.
#include <stdexcept>

#include "editor/command_runner.h"
#include "editor/commands.h"
#include "editor/text_view.h"
#include "editor/word_boundaries.h"
#include "text/char_boundary.h"
#include "text/tabs_indent.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

// Below this many carets the plain loop of line splits is quick enough; above
// it each split's shift of the lines below adds up.
constexpr int cManyCaretsForBatchedSplit = 64;

// Puts a caret where its edit left it. An anchor left at the old place (one
// equal to the position selects nothing) would select what the edit moved,
// so the anchor goes.
void PlaceCaretAfterEdit(TKwCaretItem& ACaret, TPoint AAfter) {
  ACaret.PosX = AAfter.X;
  ACaret.PosY = AAfter.Y;
  ACaret.EndX = ACaret.EndY = -1;
}

// Splits a text at CR LF, LF and CR; a final break adds no empty line.
std::vector<std::u16string_view> SplitTextLines(std::u16string_view AText) {
  std::vector<std::u16string_view> r;
  size_t start = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t ch = AText[i];
    if (ch != u'\r' && ch != u'\n') continue;
    r.push_back(AText.substr(start, i - start));
    if (ch == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < AText.size()) r.push_back(AText.substr(start));
  return r;
}

}  // namespace

void TKwCommandRunner::DoReplaceSelectionOnTyping() {
  if (FOptions.OptOverwriteSel)
    DoCmdDeleteSelection();
  else
    FModel.DoSelectNone();
}

int TKwCommandRunner::DoCmdTextInsert(std::u16string_view AText, bool AKeepCaret, bool AOverwrite, bool ASelectThen) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  TKwUndoGroup group(s, Carets.Count() > 1 || Carets.IsSelection());
  DoReplaceSelectionOnTyping();

  // One line of the text per caret when the counts match.
  std::vector<std::u16string_view> parts;
  if (AText != u"\r\n" && AText.size() > 1 && Carets.Count() > 1) {
    parts = SplitTextLines(AText);
    if (static_cast<int>(parts.size()) != Carets.Count()) parts.clear();
  }
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftDeferred, [&](int i) {
    TKwCaretItem& c = *Carets.Items(i);
    const int x = c.PosX, y = c.PosY;
    TPoint shift, after;
    s.InsertText(x, y, parts.empty() ? AText : parts[i], AOverwrite, shift, after);
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, after, 0);
    if (AKeepCaret) return;
    TKwCaretItem& c2 = *Carets.Items(i);
    if (ASelectThen) {
      c2.EndX = x;
      c2.EndY = y;
    } else {
      c2.EndX = c2.EndY = -1;
    }
    c2.PosX = after.X;
    c2.PosY = after.Y;
  });
  return cOutcomeText | cOutcomeShowLast;
}

int TKwCommandRunner::DoCmdTabKey() {
  if (FOptions.OptKeyTabIndents) {
    bool indent = !FModel.IsSelRectEmpty();
    if (!indent && Carets.Count() == 1) {
      int from, to;
      Carets.Items(0)->GetSelLines(from, to, false);
      indent = from >= 0 && from < to;
    }
    if (indent) return DoCmdIndent(true);
  }
  if (FOptions.OptTabSpaces) return DoCmdTabSpaces(FModel.OverwriteMode);
  return DoCmdTextInsert(u"\t", false, FModel.OverwriteMode, false);
}

int TKwCommandRunner::DoCmdTabSpaces(bool AOverwrite) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  TKwUndoGroup group(s, true);
  DoReplaceSelectionOnTyping();
  const int tab = std::max(FOptions.OptTabSize(), 1);
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftAtOnce, [&](int i) {
    TKwCaretItem& c = *Carets.Items(i);
    const int x = c.PosX, y = c.PosY;
    // The character index, not the cell column, decides the count.
    const std::u16string spaces(static_cast<size_t>(tab - x % tab), u' ');
    TPoint shift, after;
    s.InsertText(x, y, spaces, AOverwrite, shift, after);
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, after, 0);
    PlaceCaretAfterEdit(*Carets.Items(i), after);
  });
  return cOutcomeText | cOutcomeShowLast;
}

int TKwCommandRunner::DoCmdBackspace() {
  if (!FModel.IsSelRectEmpty() && SelRect.Left == SelRect.Right) FModel.DoSelectNone();
  if (!FModel.IsSelRectEmpty()) return DoCmdDeleteSelection();
  return DoCmdDeleteLeft(1, FOptions.OptKeyBackspaceUnindent);
}

int TKwCommandRunner::DoCmdDeleteLeft(int ACount, bool AAllowUnindent) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  if (Carets.IsSelection()) return DoCmdDeleteSelection();
  TKwUndoGroup group(s, Carets.Count() > 1);
  FShifts.ForEachCaretFromFirst([&](int i) {
    const TKwCaretItem& c = *Carets.Items(i);
    const int x = c.PosX, y = c.PosY;
    int n = ACount;
    if (AAllowUnindent) {
      const int u = GetUnindentColumn(x, y);
      if (u >= 0) n = x - u;
    }
    TPoint shift, after;
    s.DeleteLeft(x, y, n, shift, after);
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, after, 0);
    PlaceCaretAfterEdit(*Carets.Items(i), after);
  });
  return cOutcomeText | cOutcomeCarets;
}

int TKwCommandRunner::GetUnindentColumn(int AX, int ALine) const {
  const TKwStrings& s = Strings();
  if (!s.IsIndexValid(ALine) || AX <= 0) return -1;
  if (LeadingBlanksCount(s.GetLine(ALine)) != AX) return -1;
  for (int y = ALine - 1, n = 0; y >= 0 && n < FOptions.OptMaxLinesToCountUnindent; --y, ++n) {
    const int count = LeadingBlanksCount(s.GetLine(y));
    if (count < AX) return count;
  }
  return -1;
}

int TKwCommandRunner::DoCmdDeleteKey() {
  if (!FModel.IsSelRectEmpty() && SelRect.Left == SelRect.Right) FModel.DoSelectNone();
  if (!FModel.IsSelRectEmpty() || Carets.IsSelection()) return DoCmdDeleteSelection();
  return DoCmdDeleteRight(1);
}

int TKwCommandRunner::DoCmdDeleteRight(int ACount) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  if (Carets.IsSelection()) return DoCmdDeleteSelection();
  TKwUndoGroup group(s, Carets.Count() > 1);
  FShifts.ForEachCaretFromFirst([&](int i) {
    const TKwCaretItem& c = *Carets.Items(i);
    const int x = c.PosX, y = c.PosY;
    // At (or, padded with spaces, beyond) the end of a non-empty line the
    // next line is joined behind column x.
    const int len = s.IsIndexValid(y) ? s.GetLineLength(y) : 0;
    // Nothing follows the end of the last line.
    if (x >= len && y >= s.Count() - 1) return;
    const int below = (x >= len && len > 0) ? x : 0;
    TPoint shift, after;
    s.DeleteRight(x, y, ACount, shift, after, true);
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, after, below, x >= len);
    PlaceCaretAfterEdit(*Carets.Items(i), after);
  });
  return cOutcomeText | cOutcomeCarets;
}

int TKwCommandRunner::DoCmdDeleteSelection() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  if (!FModel.IsSelRectEmpty() && !Carets.ManyAllowed) {
    FModel.DeleteColumnBlockText();
  } else {
    if (!Carets.IsSelection()) return 0;
    TKwUndoGroup group(s, true);
    FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftDeferred, [&](int i) {
      const TKwCaretItem& c = *Carets.Items(i);
      if (!c.IsSelection()) return;
      int x1, y1, x2, y2;
      bool sel;
      c.GetRange(x1, y1, x2, y2, sel);
      FModel.Markers.DeleteInRange(x1, y1, x2, y2);
      FModel.Attribs.DeleteInRange(x1, y1, x2, y2);
      TPoint shift, after;
      s.DeleteRange(x1, y1, x2, y2, shift, after);
      // The later carets move as the end of the range does.
      FShifts.ShiftCaretsAfterEditFrom(i, x2, y2, shift, after, 0);
      PlaceCaretAfterEdit(*Carets.Items(i), after);
    });
  }
  return cOutcomeText | cOutcomeShowFirst;
}

int TKwCommandRunner::DoCmdLineBreak() {
  TKwStrings& s = Strings();
  if (s.ReadOnly || FHost.OneLine()) return 0;
  // With a selection too: deleting it and splitting the line undo together.
  TKwUndoGroup group(s, Carets.Count() > 1 || Carets.IsSelection());
  DoReplaceSelectionOnTyping();
  auto eachCaretOnItsOwnLine = [&] {
    for (int i = 0; i < Carets.Count(); ++i) {
      const int32_t y = Carets.Items(i)->PosY;
      if (!s.IsIndexValid(y) || (i > 0 && y <= Carets.Items(i - 1)->PosY)) return false;
    }
    return true;
  };
  if (Carets.Count() > cManyCaretsForBatchedSplit && !s.OneLine && eachCaretOnItsOwnLine()) {
    // Every split leaves the lines above it as they were, so the indents
    // can be taken first and the lines split in one pass; the carets then
    // move as they would after each split.
    std::vector<TKwLineSplit> splits;
    splits.reserve(static_cast<size_t>(Carets.Count()));
    for (int i = Carets.Count() - 1; i >= 0; --i) {
      const TKwCaretItem& c = *Carets.Items(i);
      splits.push_back({c.PosX, c.PosY, BuildNewLineIndent(c.PosX, c.PosY)});
    }
    s.SplitLinesAt(splits);
    FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftDeferred, [&](int i) {
      const TKwLineSplit& split = splits[static_cast<size_t>(Carets.Count() - 1 - i)];
      // What SplitLine reports for a line it split.
      const TPoint shift{0, 1}, after{static_cast<int32_t>(split.Indent.size()), split.Y + 1};
      FShifts.ShiftCaretsAfterEditFrom(i, split.X, split.Y, shift, after, 0);
      PlaceCaretAfterEdit(*Carets.Items(i), after);
    });
    return cOutcomeText | cOutcomeShowLast;
  }
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftDeferred, [&](int i) {
    const TKwCaretItem& c = *Carets.Items(i);
    const int x = c.PosX, y = c.PosY;
    const std::u16string indent = BuildNewLineIndent(x, y);
    TPoint shift, after;
    s.SplitLine(x, y, false, indent, shift, after);
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, after, 0);
    PlaceCaretAfterEdit(*Carets.Items(i), after);
  });
  return cOutcomeText | cOutcomeShowLast;
}

std::u16string TKwCommandRunner::BuildNewLineIndent(int AX, int ALine) const {
  if (!FOptions.OptAutoIndent) return {};
  const TKwStrings& s = Strings();
  std::u16string b;
  if (s.IsIndexValid(ALine)) {
    const std::u16string line = s.GetLine(ALine);
    const int n = std::min(std::max(AX, 0), LeadingBlanksCount(line));
    b = line.substr(0, static_cast<size_t>(n));
  }
  const int tab = std::max(FOptions.OptTabSize(), 1);
  const int w = IndentWidth(b, tab);
  switch (FOptions.OptAutoIndentKind) {
    case cIndentAsIs:
      return b;
    case cIndentSpaces:
      return std::u16string(static_cast<size_t>(w), u' ');
    case cIndentTabsSpaces:
      return std::u16string(static_cast<size_t>(w / tab), u'\t') + std::u16string(static_cast<size_t>(w % tab), u' ');
    case cIndentTabsOnly:
      return std::u16string(static_cast<size_t>(w / tab), u'\t');
  }
  throw std::runtime_error("Unknown autoindent-kind");
}

int TKwCommandRunner::DoCmdDeleteToLineStart() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  Carets.DeleteOnSameLines();
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftAtOnce, [&](int i) {
    TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY)) return;
    const std::u16string line = s.GetLine(c.PosY);
    const size_t cut =
        std::min<size_t>(static_cast<size_t>(SnapToCharBoundary(line, std::max(c.PosX, 0), true)), line.size());
    if (cut > 0) s.SetLine(c.PosY, std::u16string_view(line).substr(cut));
    c.PosX = 0;
    // The text under an anchor moved; the selection would be meaningless.
    c.EndX = c.EndY = -1;
  });
  return cOutcomeText | cOutcomeShowLeftmost;
}

int TKwCommandRunner::DoCmdDeleteToLineEnd() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  Carets.DeleteOnSameLines();
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftAtOnce, [&](int i) {
    const TKwCaretItem& c = *Carets.Items(i);
    if (!s.IsIndexValid(c.PosY) || c.PosX < 0) return;
    const std::u16string line = s.GetLine(c.PosY);
    if (c.PosX < static_cast<int>(line.size()))
      s.SetLine(c.PosY, std::u16string_view(line).substr(0, SnapToCharBoundary(line, c.PosX, false)));
  });
  return cOutcomeText | cOutcomeCarets;
}

int TKwCommandRunner::DoCmdDeleteToTextEnd() {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  FModel.DoCaretSingleAsIs();
  TKwCaretItem& c = *Carets.Items(0);
  const int y = c.PosY;
  if (!s.IsIndexValid(y)) return 0;
  const std::u16string line = s.GetLine(y);
  if (c.PosX >= 0 && c.PosX < static_cast<int>(line.size()))
    s.SetLine(y, std::u16string_view(line).substr(0, SnapToCharBoundary(line, c.PosX, false)));
  // All following lines at once: one container move and one undo item.
  if (y + 1 < s.Count()) s.DeleteLines(y + 1, s.Count() - y - 1, false);
  if (y == s.Count() - 1 && s.GetLineEnd(y) != cEndNone) s.SetLineEnd(y, cEndNone);
  c.EndX = c.EndY = -1;
  return cOutcomeText | cOutcomeShowLast;
}

int TKwCommandRunner::DoCmdDeleteWord(bool ARight) {
  TKwStrings& s = Strings();
  if (s.ReadOnly) return 0;
  TKwUndoGroup group(s, Carets.Count() > 1);
  // Carets that meet go: the later carets must move at once.
  FShifts.ForEachCaretFromLast(TKwCaretShifts::cShiftAtOnce, [&](int i) {
    const TKwCaretItem& c = *Carets.Items(i);
    const int y = c.PosY;
    if (!s.IsIndexValid(y)) return;
    const std::u16string line = s.GetLine(y);
    const int len = static_cast<int>(line.size());
    // From inside a pair the deletion takes the whole pair.
    const int x = SnapToCharBoundary(line, c.PosX, !ARight);
    TPoint target{x, y}, shift{0, 0};
    int below = 0;
    if (x == 0 && !ARight) {
      s.DeleteLeft(x, y, 1, shift, target);
    } else if (x >= len && ARight) {
      if (y >= s.Count() - 1) return;  // nothing follows the last line
      below = len > 0 ? x : 0;
      s.DeleteRight(x, y, 1, shift, target, true);
    } else if (x <= len) {
      const int tx = SnapToCharBoundary(line, SeekWordBoundary(line, x, ARight, false, FOptions.OptWordChars), ARight);
      if (tx != x) {
        const int from = std::min(x, tx), to = std::max(x, tx);
        s.SetLine(y, line.substr(0, from) + line.substr(to));
        shift = {from - to, 0};
        target.X = from;
      }
    } else {
      target.X = len;
    }
    FShifts.ShiftCaretsAfterEditFrom(i, x, y, shift, target, below, ARight && x >= len);
    // A caret reaching another one goes; the neighbours are the only
    // carets that can stand there.
    const bool moved = !(target.X == x && target.Y == y);
    bool taken = false;
    if (moved && Carets.Count() > 1)
      for (int k : {i - 1, i + 1})
        if (const TKwCaretItem* o = Carets.Items(k); o && o->PosX == target.X && o->PosY == target.Y) taken = true;
    if (taken) {
      Carets.Delete(i);
      return;
    }
    TKwCaretItem& c2 = *Carets.Items(i);
    c2.PosX = target.X;
    c2.PosY = target.Y;
    c2.EndX = c2.EndY = -1;
  });
  return ARight ? (cOutcomeText | cOutcomeShowLast) : (cOutcomeText | cOutcomeShowFirst);
}

}  // namespace palimpa
