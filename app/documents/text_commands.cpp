// Editor text commands of the application.
#include "app/documents/text_commands.h"

#include <charconv>
#include <optional>

#include "editor/commands.h"
#include "text/tabs_indent.h"
#include "text/undo_group.h"

namespace palimpa {

namespace {

// A whole number (leading blanks and a sign allowed), else nothing.
std::optional<int> ToInt(std::string_view AText) {
  while (!AText.empty() && AText.front() == ' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  // std::from_chars takes a minus but not a plus, so a leading plus is removed by hand: "+3" gives
  // 3.
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  int v = 0;
  auto r = std::from_chars(AText.data(), AText.data() + AText.size(), v);
  // The pointer check refuses a number with a tail, so "12x" gives nothing instead of 12. A value
  // too big for int sets r.ec and gives nothing too.
  if (AText.empty() || r.ec != std::errc() || r.ptr != AText.data() + AText.size()) return std::nullopt;
  return v;
}

// Rewrites every line for which AConvert gives another text, as one undo
// step, and tells the editor.
template <class F>
void RewriteLines(TKwSynEdit& Ed, F AConvert) {
  TKwStrings& S = Ed.GetStrings();
  if (S.ReadOnly) return;
  bool changed = false;
  {
    // The inner block limits the group's life: it ends before the editor is updated and the change
    // event fires.
    TKwUndoGroup group(S);
    for (int i = 0; i < S.Count(); ++i) {
      const std::u16string line = S.GetLine(i);
      std::optional<std::u16string> now = AConvert(line);
      // A line is set only when its text differs, so a pass that converts nothing stores no lines
      // and fires no change event.
      if (now && *now != line) {
        S.SetLine(i, *now);
        changed = true;
      }
    }
  }
  if (!changed) return;
  Ed.Update(true);
  Ed.DoEventChange();
}

bool IsBlank(char16_t C) { return C == u' ' || C == u'\t'; }

// Quotes and the backtick close with themselves. Zero means the character opens no pair, and
// EditorAutoCloseBracket then leaves the typing to its caller.
char16_t ClosingBracket(char16_t C) {
  switch (C) {
    case u'(':
      return u')';
    case u'[':
      return u']';
    case u'{':
      return u'}';
    case u'"':
    case u'\'':
    case u'`':
      return C;
    default:
      return 0;
  }
}

}  // namespace

int TEditorOwnFoldRanges::Count() const { return FEditor.FoldRanges.Count(); }
int TEditorOwnFoldRanges::StartLine(int AIndex) const { return FEditor.FoldRanges.Items(AIndex).Y; }
bool TEditorOwnFoldRanges::Folded(int AIndex) const { return FEditor.FoldRanges.Items(AIndex).Folded; }
int TEditorOwnFoldRanges::RangeWithPlusAtLine(int ALine) const {
  return FEditor.FoldRanges.FindRangeWithPlusAtLine(ALine);
}
void TEditorOwnFoldRanges::SetFolded(int AIndex, bool AFolded) {
  if (AFolded)
    FEditor.DoRangeFold(AIndex);
  else
    FEditor.DoRangeUnfold(AIndex);
}

void EditorConvertTabsToSpaces(TKwSynEdit& Ed) {
  const int tab = Ed.OptTabSize();
  RewriteLines(Ed, [tab](const std::u16string& L) -> std::optional<std::u16string> {
    if (L.find(u'\t') == std::u16string::npos) return std::nullopt;
    return ExpandTabs(L, tab);
  });
}

void EditorConvertLeadingSpacesToTabs(TKwSynEdit& Ed) {
  const int tab = Ed.OptTabSize();
  RewriteLines(Ed, [tab](const std::u16string& L) -> std::optional<std::u16string> {
    if (L.find(u' ') == std::u16string::npos) return std::nullopt;
    // Only the leading run of blanks, n characters long, is converted. Everything from n on is
    // appended as it was, so spaces between words stay spaces.
    const size_t n = size_t(LeadingBlanksCount(L));
    const std::u16string run = L.substr(0, n);
    const std::u16string converted = SpacesToTabs(run, tab);
    if (converted == run) return std::nullopt;
    return converted + L.substr(n);
  });
}

void EditorBookmarksPlaceCarets(TKwSynEdit& Ed) {
  if (Ed.Carets.Count() == 0) return;
  // A copy, not a reference, because Clear removes the item it comes from and the values are
  // needed again below.
  const TKwCaretItem old = *Ed.Carets.Items(0);
  const TKwStrings& S = Ed.GetStrings();
  Ed.Carets.Clear();
  for (int i = 0; i < S.Count(); ++i)
    if (S.GetLineBookmark(i) > 0) Ed.Carets.Add(0, i);
  // With no bookmarks the former first caret comes back with its selection, so the command doesn't
  // leave the editor without a caret.
  if (Ed.Carets.Count() == 0) Ed.Carets.Add(old.PosX, old.PosY, old.EndX, old.EndY);
  Ed.Update(false, true);
  Ed.DoEventCarets();
}

void EditorBookmarksCopyLines(TKwSynEdit& Ed) {
  const TKwStrings& S = Ed.GetStrings();
  std::u16string text;
  for (int i = 0; i < S.Count(); ++i)
    if (S.GetLineBookmark(i) > 0) text += S.GetLine(i) + u"\n";
  if (TClipboard* C = Ed.Clipboard()) C->SetText(text);
}

void EditorBookmarksDeleteLines(TKwSynEdit& Ed) {
  TKwStrings& S = Ed.GetStrings();
  if (S.ReadOnly) return;
  // One pass over the line list for all bookmarked lines (deleting them one
  // by one would move the rest of the list once per line).
  std::vector<TKwLineRange> ranges;
  // Neighbouring bookmarked lines are merged while walking down: bookmarks on 2, 3, 4 and 7 give
  // {2, 3} and {7, 1}. The ranges therefore come out ascending and do not overlap.
  for (int i = 0; i < S.Count(); ++i) {
    if (S.GetLineBookmark(i) == 0) continue;
    if (!ranges.empty() && ranges.back().From + ranges.back().Count == i)
      ++ranges.back().Count;
    else
      ranges.push_back({i, 1});
  }
  if (ranges.empty()) return;
  {
    TKwUndoGroup group(S);
    S.DeleteLinesAt(ranges, true);
  }
  // A caret may have stood on a deleted line or below the new end, so positions are corrected
  // before the editor is redrawn and the change is reported.
  Ed.DoCaretsFixIncorrectPos();
  Ed.Update(true, true);
  Ed.DoEventChange();
}

void EditorFoldRangeAtCaretLine(TKwSynEdit& Ed, TEditorFoldRanges* AFolds, int AOp) {
  if (!AFolds || Ed.Carets.Count() != 1) return;
  const int line = Ed.Carets.Items(0)->PosY;
  if (!Ed.GetStrings().IsIndexValid(line)) return;
  // The lookup is by a range's first line, so a caret inside the body of a range finds nothing
  // here and the command ends.
  const int r = AFolds->RangeWithPlusAtLine(line);
  if (r < 0) return;
  const bool folded = AFolds->Folded(r);
  if (AOp == 0 && !folded)
    AFolds->SetFolded(r, true);
  else if (AOp == 1 && folded)
    AFolds->SetFolded(r, false);
  else if (AOp == 2)
    AFolds->SetFolded(r, !folded);
  Ed.Update(true);
}

std::string EditorGetFoldingString(const TEditorFoldRanges* AFolds) {
  std::string r;
  if (!AFolds) return r;
  for (int i = 0; i < AFolds->Count(); ++i)
    if (AFolds->Folded(i)) r += std::to_string(AFolds->StartLine(i)) + ",";
  return r;
}

void EditorSetFoldingString(TKwSynEdit& Ed, TEditorFoldRanges* AFolds, std::string_view AText) {
  // Everything is unfolded first, so ranges folded before the call and not named in AText end up
  // open. This happens even when AFolds is null.
  Ed.DoCommand(cCmdFoldingUnfoldAll, u"");
  if (AFolds) {
    while (!AText.empty()) {
      const size_t comma = AText.find(',');
      const std::string_view item = AText.substr(0, comma);
      if (item.empty()) break;
      // An item that is no number becomes -1, which is no line index, so that item is skipped and
      // the next ones are still read.
      const int line = ToInt(item).value_or(-1);
      if (Ed.GetStrings().IsIndexValid(line)) {
        const int r = AFolds->RangeWithPlusAtLine(line);
        if (r >= 0) AFolds->SetFolded(r, true);
      }
      if (comma == std::string_view::npos) break;
      AText.remove_prefix(comma + 1);
    }
  }
  Ed.Update(true);
}

void EditorMarkerDrop(TKwSynEdit& Ed) {
  if (Ed.Carets.Count() != 1) return;
  const TKwCaretItem& C = *Ed.Carets.Items(0);
  Ed.Markers.Add(C.PosX, C.PosY, 0, 0, 0);
  Ed.Update();
}

namespace {

// The end of a marker's span, or nothing for a bare position.
std::optional<TPoint> MarkerSpanEnd(const TKwMarkerItem& M) {
  // LenX has two meanings. With LenY above zero it is the column on the end line: position (5, 10)
  // with LenX 3 and LenY 2 ends at (3, 12). With LenY zero it is a width: the same marker ends at
  // (8, 10).
  if (M.LenY > 0) return TPoint{M.LenX, M.PosY + M.LenY};
  if (M.LenX > 0) return TPoint{M.PosX + M.LenX, M.PosY};
  return std::nullopt;
}

}  // namespace

void EditorMarkerGotoLast(TKwSynEdit& Ed, bool AAndDelete, int AIndentHorz, int AIndentVert) {
  if (Ed.Markers.Count() == 0) return;
  const int last = Ed.Markers.Count() - 1;
  const TKwMarkerItem& M = *Ed.Markers.Items(last);
  const TPoint pos{M.PosX, M.PosY};
  const auto end = MarkerSpanEnd(M);
  // M refers to an item of the marker list, so the tag is read out before Delete removes that
  // item.
  const int tag = M.Tag;
  Ed.DoGotoPos(pos, end.value_or(TPoint{-1, -1}), AIndentHorz, AIndentVert, false);
  if (AAndDelete) {
    Ed.Markers.Delete(last);
    // Markers sharing a positive tag are collected together, each becoming one more caret and
    // leaving the list. The loop runs from the end so that deleting an item doesn't shift the
    // indexes still to be visited.
    if (tag > 0)
      for (int i = Ed.Markers.Count() - 1; i >= 0; --i) {
        const TKwMarkerItem& O = *Ed.Markers.Items(i);
        if (O.Tag != tag) continue;
        if (const auto e = MarkerSpanEnd(O))
          Ed.Carets.Add(e->X, e->Y, O.PosX, O.PosY);
        else
          Ed.Carets.Add(O.PosX, O.PosY);
        Ed.Markers.Delete(i);
      }
    // The added carets came in reverse marker order behind the first one, so the list is put back
    // in order.
    Ed.Carets.Sort();
  }
  Ed.Update(false, true);
}

void EditorMarkerClearAll(TKwSynEdit& Ed) {
  Ed.Markers.Clear();
  Ed.Update();
}

void EditorMarkerSwap(TKwSynEdit& Ed) {
  if (Ed.Carets.Count() != 1 || Ed.Markers.Count() == 0) return;
  TKwCaretItem& C = *Ed.Carets.Items(0);
  TKwMarkerItem& M = *Ed.Markers.Items(Ed.Markers.Count() - 1);
  // Only the positions change places; the marker's lengths and tag and the caret's selection end
  // keep their values.
  std::swap(C.PosX, M.PosX);
  std::swap(C.PosY, M.PosY);
  Ed.DoGotoCaret(0);
  Ed.Update(false, true);
}

std::u16string EditorGetLinkAtCaret(TKwSynEdit& Ed) {
  if (Ed.Carets.Count() == 0) return {};
  const TKwCaretItem& C = *Ed.Carets.Items(0);
  return Ed.GetLinkAtPos(C.PosX, C.PosY);
}

std::u16string EditorGetLinkAtScreenCoord(TKwSynEdit& Ed, TPixelPoint APoint) {
  if (!Ed.Host()) return {};
  const TPixelPoint client = Ed.Host()->ScreenToClient(APoint);
  TKwPosDetails details;
  const TPoint pos = Ed.ClientPosToCaretPos(client, details);
  // A negative line means the point hit no text position, so there is no link to look up.
  if (pos.Y < 0) return {};
  std::u16string link = Ed.GetLinkAtPos(pos.X, pos.Y);
  if (link.starts_with(u"www")) link = u"http://" + link;
  return link;
}

bool EditorAutoCloseBracket(TKwSynEdit& Ed, char16_t ACh) {
  if (Ed.Carets.Count() == 0) return false;
  // The caret is copied because the typing command below changes the caret list, while the old
  // selection range is still needed.
  const TKwCaretItem C = *Ed.Carets.Items(0);
  const TKwStrings& S = Ed.GetStrings();
  if (!S.IsIndexValid(C.PosY)) return false;
  if (!C.IsSelection()) {
    const std::u16string line = S.GetLine(C.PosY);
    if (C.PosX > 0 && C.PosX <= int(line.size()) && line[size_t(C.PosX - 1)] == u'\\') return false;
    // Without a selection, a pair is made only before a blank or at the line end: typing "("
    // directly before "bar" returns false and leaves a single bracket to the caller.
    if (C.PosX < int(line.size()) && !IsBlank(line[size_t(C.PosX)])) return false;
  }
  const char16_t closing = ClosingBracket(ACh);
  if (!closing) return false;
  std::u16string selected;
  if (Ed.Carets.Count() == 1) selected = Ed.GetTextSelected();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool sel = false;
  C.GetRange(x1, y1, x2, y2, sel);
  std::u16string text;
  text += ACh;
  text += selected;
  text += closing;
  Ed.DoCommand(cCmdTyping, text);
  // Wrapping columns 2 to 5 of one line moves the text to 3 to 6, so the selection is set again
  // from 3 to 6. Over several lines only the first line gains a character before the selected
  // text, so the end column x2 stays.
  if (!selected.empty()) {
    // The opening character now stands before the old selection.
    Ed.DoCaretSingle(y1 == y2 ? x2 + 1 : x2, y2, x1 + 1, y1);
    Ed.Update(false, true);
  } else {
    // Typing leaves the caret behind the closing character; one step left puts it between the two.
    Ed.DoCommand(cCmdCaretCharLeft, u"");
  }
  return true;
}

void EditorCaretShiftFromString(TKwSynEdit& Ed, std::string_view AText, bool ASelect) {
  const size_t comma = AText.find(',');
  if (comma == std::string_view::npos) return;
  const auto first = ToInt(AText.substr(0, comma));
  const auto second = ToInt(AText.substr(comma + 1));
  if (!first || !second || Ed.Carets.Count() == 0) return;
  const TKwCaretItem C = *Ed.Carets.Items(0);
  const TPoint to = *second == 0 ? TPoint{C.PosX + *first, C.PosY} : TPoint{*first, C.PosY + *second};
  if (ASelect)
    Ed.DoCaretSingle(to.X, to.Y, C.PosX, C.PosY);
  else
    Ed.DoCaretSingle(to.X, to.Y);
  Ed.Update(false, true);
}

bool EditorIsAfterSemicolonOrBrace(const TKwSynEdit& Ed, int AX, int AY) {
  const TKwStrings& S = Ed.GetStrings();
  if (!S.IsIndexValid(AY)) return false;
  auto lookBack = [](const std::u16string& L, int AFrom) -> char16_t {
    for (int i = std::min(AFrom, int(L.size())) - 1; i >= 0; --i)
      if (!IsBlank(L[size_t(i)])) return L[size_t(i)];
    return 0;
  };
  char16_t c = lookBack(S.GetLine(AY), AX);
  // The search goes back one line at most. A blank line under "if (x) {" finds the brace, but with
  // two blank lines between them the answer is false.
  if (!c && AY > 0) {
    const std::u16string prev = S.GetLine(AY - 1);
    c = lookBack(prev, int(prev.size()));
  }
  return c == u';' || c == u'{';
}

char16_t EditorGetCharAtCaret(const TKwSynEdit& Ed) {
  if (Ed.Carets.Count() != 1) return 0;
  const TKwCaretItem& C = *Ed.Carets.Items(0);
  const TKwStrings& S = Ed.GetStrings();
  if (!S.IsIndexValid(C.PosY)) return 0;
  const std::u16string line = S.GetLine(C.PosY);
  // A caret at the line end or beyond it has no character under it and gives 0, the same answer as
  // for several carets.
  if (C.PosX < 0 || C.PosX >= int(line.size())) return 0;
  return line[size_t(C.PosX)];
}

void EditorFocus(TKwSynEdit& Ed) {
  if (Ed.Host() && Ed.Host()->Visible() && Ed.Host()->Enabled()) Ed.Host()->SetFocus();
}

}  // namespace palimpa
