// The completion popup: refresh, keys, painting of a row, insertion.
#include "editor/completion_popup.h"

#include <algorithm>

#include "editor/commands.h"
#include "editor/completion_providers.h"
#include "editor/syn_edit.h"
#include "text/char_classes.h"
#include "text/utf_convert.h"

namespace palimpa {

// Shows a list of completions at the caret and puts the chosen one into the text.
// ShowCompletionListbox opens the one shared popup; Open stores the callbacks, and DoUpdate asks
// OnGetProp for the entries and for how many characters around the caret they replace. Arrow and
// page keys move FItemIndex, while typed characters and left or right go to the editor as commands
// followed by another DoUpdate, so the list follows the text. DoResult hands the index to OnResult
// or, without one, replaces the text itself. Editor is a borrowed pointer, so EditorDestroyed must
// be called before an editor goes away.
TKwCompletionOps CompletionOps = WithProviderColumns(TKwCompletionOps{});

// A final line break adds no empty entry, but blank lines in between are kept: "a\r\n\r\nb\n"
// gives "a", "" and "b".
std::vector<std::string> SplitCompletionLines(std::string_view AText) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < AText.size()) {
    size_t end = AText.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = AText.size();
    lines.emplace_back(AText.substr(start, end - start));
    start = end;
    // Testing CR before LF takes a CR LF pair as one break.
    if (start < AText.size() && AText[start] == '\r') ++start;
    if (start < AText.size() && AText[start] == '\n') ++start;
  }
  return lines;
}

namespace {

// A deterministic order that ignores the case of ASCII letters, then falls
// back to the bytes so that equal-looking entries keep one order.
bool EntryLess(const std::string& A, const std::string& B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const char a = (A[i] >= 'a' && A[i] <= 'z') ? char(A[i] - 32) : A[i];
    const char b = (B[i] >= 'a' && B[i] <= 'z') ? char(B[i] - 32) : B[i];
    // Compared as unsigned, so bytes of non-ASCII UTF-8 characters sort after ASCII even where
    // char is signed.
    if (a != b) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }
  if (A.size() != B.size()) return A.size() < B.size();
  return A < B;
}

// The first code point of a UTF-8 character (U+FFFD for a broken one).
char32_t FirstCodePoint(std::string_view AUtf8) {
  const std::u16string text = Utf8ToUtf16(AUtf8);
  if (text.empty()) return 0xFFFD;
  char32_t c = text[0];
  // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  if (c >= 0xD800 && c <= 0xDBFF && text.size() > 1) c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
  return c;
}

// C0 controls, DEL and C1 controls are keys, never typed text: the Delete
// key arrives as DEL on some desktops.
bool IsTypedChar(char32_t c) { return c >= 32 && !(c >= 0x7F && c <= 0x9F); }

}  // namespace

// Columns count from 0. With '|' as separator, column 1 of "func|name|(x)" is "name". A missing
// column and an empty one both give "".
std::string CompletionColumn(std::string_view AEntry, char ASeparator, int AIndex) {
  if (AIndex < 0) return {};
  size_t start = 0;
  for (int i = 0; i < AIndex; ++i) {
    const size_t sep = AEntry.find(ASeparator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const size_t end = AEntry.find(ASeparator, start);
  return std::string(AEntry.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The word is the part left of the caret; the right side is merely counted. In "foobar" with the
// caret at 3 this gives "foo", 3 and 3. The outputs are cleared first, so a missing caret or one
// beyond the line end yields an empty word and zeros.
void EditorGetCurrentWord(const TKwSynEdit& AEditor, std::u16string_view AWordChars, std::u16string& AWord,
                          TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight) {
  AWord.clear();
  ACharsLeft.Value = 0;
  ACharsRight.Value = 0;
  const TKwCaretItem* caret = AEditor.Carets.Items(0);
  if (!caret || caret->PosY < 0 || caret->PosY >= AEditor.GetStrings().Count()) return;
  const std::u16string line = AEditor.GetStrings().GetLine(caret->PosY);
  const int x0 = caret->PosX;
  if (x0 < 0 || x0 > static_cast<int>(line.size())) return;
  int x = x0;
  while (x > 0 && IsWordChar(line[x - 1], AWordChars)) {
    --x;
    ++ACharsLeft.Value;
  }
  AWord = line.substr(x, x0 - x);
  for (int r = x0; r < static_cast<int>(line.size()) && IsWordChar(line[r], AWordChars); ++r) ++ACharsRight.Value;
}

void TKwCompletionPopup::SetItemIndex(int N) {
  // An index out of range becomes -1, no selection, and is not clamped; GetResultText then returns
  // "".
  FItemIndex = (N >= 0 && N < ItemCount()) ? N : -1;
  ListChanged();
}

void TKwCompletionPopup::ListChanged() {
  if (FView) FView->ListChanged();
}

void TKwCompletionPopup::Open(TKwSynEdit& AEditor, TKwCompletionPropEvent AOnGetProp,
                              TKwCompletionResultEvent AOnResult, std::string ASnippetId, int ASelectedIndex,
                              int AIndexOfText) {
  // Close while Editor still points to the old editor, because FormClose sets that editor's
  // OptCaretStopUnfocused back to true.
  if (FShown && Editor && Editor != &AEditor) FormClose();
  Editor = &AEditor;
  OnGetProp = std::move(AOnGetProp);
  OnResult = std::move(AOnResult);
  SnippetId = std::move(ASnippetId);
  SelectedIndex = ASelectedIndex;
  FIndexOfText = AIndexOfText;
  FIndexOfParams = CompletionOps.IndexOfParams;
  DoUpdate();
}

void TKwCompletionPopup::DoUpdate() {
  if (!Editor) return;
  std::string text;
  TKwCharsLeft left;
  TKwCharsRight right;
  if (OnGetProp) OnGetProp(*Editor, text, left, right);
  CharsLeft = left.Value;
  CharsRight = right.Value;
  if (text.empty()) {
    FormClose();
    return;
  }
  std::vector<std::string> lines = SplitCompletionLines(text);
  if (lines.empty()) return;
  // The index that OnResult later receives counts rows in this sorted order, not in the
  // provider's.
  if (CompletionOps.SortItems) std::stable_sort(lines.begin(), lines.end(), EntryLess);
  SList = std::move(lines);
  FItemIndex = 0;
  ListChanged();

  const TKwCaretItem* caret = Editor->Carets.Items(0);
  TPixelPoint at;
  // Moves left by the characters already typed so that the list starts under the word: caret at
  // 200, 3 characters of 8 pixels, gives 176. This counts one cell per character.
  if (caret) at = {caret->CoordX - CharsLeft * Editor->CharSize.X, caret->CoordY + Editor->CharSize.Y};
  const bool wasShown = FShown;
  FShown = true;
  if (FView) FView->ShowForm(*Editor, at, CompletionOps.FormWidth, CompletionOps.FormHeight);
  // Runs on opening, not on refresh, so the requested start row applies once; later refreshes go
  // back to row 0. It must follow the filling of SList, which the row is checked against.
  if (!wasShown) FormShow();
}

void TKwCompletionPopup::FormShow() {
  if (Editor) Editor->OptCaretStopUnfocused = false;
  if (SelectedIndex >= 0 && SelectedIndex < ItemCount()) SetItemIndex(SelectedIndex);
}

void TKwCompletionPopup::FormClose() {
  HideItemHint();
  if (Editor) Editor->OptCaretStopUnfocused = true;
  const bool wasShown = FShown;
  // Cleared before HideForm, so a close triggered by hiding does not hide the form a second time.
  FShown = false;
  if (wasShown && FView) FView->HideForm();
}

void TKwCompletionPopup::EditorDestroyed(const TKwSynEdit& AEditor) {
  if (FView) FView->EditorDestroyed(AEditor);
  if (Editor != &AEditor) return;
  // Dropped before FormClose, which would otherwise write to the editor being destroyed.
  Editor = nullptr;
  OnGetProp = {};
  OnResult = {};
  FormClose();
}

// Setting AKey to 0 marks the key as used; the early returns leave it for others to handle. Home,
// End, Escape, Enter and Tab are accepted with modifiers as well.
void TKwCompletionPopup::FormKeyDown(uint16_t& AKey, TShiftState AShift) {
  if (!FShown) return;
  const bool none = (AShift & (ssShift | ssCtrl | ssAlt)) == 0;
  const int last = ItemCount() - 1;
  const int row = FItemIndex;
  switch (AKey) {
    case VK_UP:
      if (!none) return;
      if (row > 0)
        SetItemIndex(row - 1);
      else if (CompletionOps.WrapUpDown)
        SetItemIndex(last);
      break;
    case VK_DOWN:
      if (!none) return;
      if (row < last)
        SetItemIndex(row + 1);
      else if (CompletionOps.WrapUpDown)
        SetItemIndex(0);
      break;
    case VK_PRIOR:
      if (!none) return;
      SetItemIndex(std::max(0, row - (FView ? FView->VisibleItems() : 1)));
      break;
    case VK_NEXT:
      if (!none) return;
      // Stops at the end without wrapping: from row 18 of 25 with 10 visible, min(24, 28) gives
      // 24.
      SetItemIndex(std::min(last, row + (FView ? FView->VisibleItems() : 1)));
      break;
    case VK_HOME:
      SetItemIndex(0);
      break;
    case VK_END:
      SetItemIndex(last);
      break;
    case VK_ESCAPE:
      FormClose();
      break;
    case VK_RETURN:
    case VK_TAB:
      DoResult();
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (!none) return;
      // The caret must move first, since DoUpdate asks the provider again for its new position and
      // closes the popup if nothing is offered.
      if (Editor) Editor->DoCommand(AKey == VK_LEFT ? cCmdCaretCharLeft : cCmdCaretCharRight, {});
      DoUpdate();
      break;
    default:
      return;
  }
  AKey = 0;
}

void TKwCompletionPopup::FormUTF8KeyPress(std::string& AUtf8Char) {
  if (!FShown || AUtf8Char.empty()) return;
  // Tested first because backspace is a control character that IsTypedChar rejects.
  if (AUtf8Char == "\b") {
    if (Editor) Editor->DoCommand(cCmdDeleteCharLeftBackspace, {});
  } else if (IsTypedChar(FirstCodePoint(AUtf8Char))) {
    if (Editor) Editor->DoCommand(cCmdTyping, Utf8ToUtf16(AUtf8Char));
  } else {
    return;
  }
  AUtf8Char.clear();
  DoUpdate();
}

void TKwCompletionPopup::DoResult() {
  if (OnResult) {
    // The handler may open the popup again: it gets its own copies.
    const TKwCompletionResultEvent handler = OnResult;
    const std::string id = SnippetId;
    const int index = FItemIndex;
    // Closing comes before the call, so a popup reopened by the handler stays open.
    FormClose();
    handler(*this, id, index);
    return;
  }
  const std::string text = GetResultText();
  DoReplaceTo(text);
  FormClose();
}

std::string TKwCompletionPopup::GetResultText() const {
  if (FItemIndex < 0 || FItemIndex >= ItemCount()) return {};
  // The description after the hint separator is shown, never inserted,
  // also when the text column is the entry's last one.
  const std::string_view full = SList[FItemIndex];
  const std::string_view entry = full.substr(0, full.find(CompletionOps.HintSeparator));
  std::string text = CompletionColumn(entry, CompletionOps.ColumnSeparator, FIndexOfText);
  const std::string params = CompletionColumn(entry, CompletionOps.ColumnSeparator, FIndexOfParams);
  // Just the opening parenthesis is inserted, not the parameters: "print" with "(x)" becomes
  // "print", a marker and "(". DoReplaceTo then leaves the caret after the parenthesis.
  if (!params.empty() && params[0] == '(') {
    text += CompletionOps.InsertMarker;
    text += '(';
  }
  return text;
}

// Markers split the text into at most three pieces, and the caret goes after the second: at the
// second marker, or at the end when there are fewer. Text beyond a third marker is dropped.
void TKwCompletionPopup::DoReplaceTo(std::string_view AText) {
  if (AText.empty() || !Editor) return;
  TKwCaretItem* caret = Editor->Carets.Items(0);
  if (!caret) return;
  std::array<std::u16string, 3> pieces;
  size_t start = 0;
  for (std::u16string& piece : pieces) {
    // After the last piece start is one past the size, which ends the loop; a trailing marker
    // leaves start equal to the size and gives an empty piece.
    if (start > AText.size()) break;
    size_t end = AText.find(CompletionOps.InsertMarker, start);
    if (end == std::string_view::npos) end = AText.size();
    piece = Utf8ToUtf16(AText.substr(start, end - start));
    start = end + 1;
  }
  const int x = caret->PosX;
  const int y = caret->PosY;
  // Keeps the start column from going negative: caret at 2 with 5 characters to the left deletes
  // from column 0.
  CharsLeft = std::max(0, std::min(x, CharsLeft));
  const int x0 = x - CharsLeft;
  TKwStrings& strings = Editor->GetStrings();
  TPoint shift, after;
  // The group makes deletion and insertion one undo step. The catch closes it before rethrowing,
  // so that begin and end stay paired.
  strings.BeginUndoGroup();
  try {
    strings.DeleteRight(x0, y, CharsLeft + std::max(0, CharsRight), shift, after, false);
    strings.InsertText(x0, y, pieces[0] + pieces[1] + pieces[2], false, shift, after);
  } catch (...) {
    strings.EndUndoGroup();
    throw;
  }
  strings.EndUndoGroup();
  caret = Editor->Carets.Items(0);
  if (caret) {
    // Counted in UTF-16 units: start column 4, "print" and "(" put the caret at 10. The End values
    // of -1 mean no selection.
    caret->PosX = x0 + static_cast<int>(pieces[0].size() + pieces[1].size());
    caret->PosY = y;
    caret->EndX = -1;
    caret->EndY = -1;
  }
  // The edit went straight to the buffer and not through DoCommand, so the refresh and the change
  // event are started here.
  Editor->Update(true, true);
  Editor->DoEventChange();
}

void TKwCompletionPopup::ShowItemHint(const std::u16string& AText) {
  if (FView) FView->ShowItemHint(AText);
}

void TKwCompletionPopup::HideItemHint() {
  if (FView) FView->HideItemHint();
}

void TKwCompletionPopup::ListDrawItem(TCanvas& C, int AIndex, const TRect& ARect, int AClientWidth) {
  if (AIndex < 0 || AIndex >= ItemCount()) return;
  const TKwCompletionOps& ops = CompletionOps;
  std::string_view entry = SList[AIndex];
  const bool selected = AIndex == FItemIndex;
  const TColor background = selected ? ops.ColorBgSel : ops.ColorBg;
  C.FillRect(ARect, background);
  // A clear brush keeps the text output from painting over the row's background.
  C.SetBrush({background, bsClear});
  TFont font = C.Font();
  auto drawIn = [&](int AColumn, int X, std::u16string_view AText) {
    font.Style = ops.ColumnStyles[AColumn];
    font.Color = ops.ColumnColors[AColumn];
    C.SetFont(font);
    C.TextOut(X, ARect.Top, AText);
    return C.TextExtent(AText).cx;
  };

  // With OnResult an entry is tab-separated: the first part is drawn at the left, the second
  // right-aligned, and further parts are not shown.
  if (OnResult) {
    const size_t tab = entry.find('\t');
    const std::u16string left = Utf8ToUtf16(entry.substr(0, tab));
    std::u16string right;
    if (tab != std::string_view::npos) {
      const std::string_view rest = entry.substr(tab + 1);
      right = Utf8ToUtf16(rest.substr(0, rest.find('\t')));
    }
    // The right part must be measured in the style it is drawn with, or its right edge would be
    // off.
    font.Style = ops.ColumnStyles[0];
    C.SetFont(font);
    const int rightWidth = C.TextExtent(right).cx;
    drawIn(0, ARect.Left + AClientWidth - rightWidth - ops.TextIndent, right);
    drawIn(1, ARect.Left + ops.TextIndent, left);
    return;
  }

  const size_t hint = entry.find(ops.HintSeparator);
  // Painting the selected row also updates the hint; an entry without one sends an empty text,
  // replacing the previous row's hint.
  if (selected) ShowItemHint(hint == std::string_view::npos ? std::u16string() : Utf8ToUtf16(entry.substr(hint + 1)));
  entry = entry.substr(0, hint);
  int x = ops.TextIndent;
  for (int column = 0; column < cCompletionColumns; ++column) {
    std::string text = CompletionColumn(entry, ops.ColumnSeparator, column);
    // Shows the text column up to its first insert marker, hiding what would be inserted after it.
    if (column == FIndexOfText) text = text.substr(0, text.find(ops.InsertMarker));
    const std::u16string shown = Utf8ToUtf16(text);
    const int width = shown.empty() ? 0 : drawIn(column, ARect.Left + x, shown);
    // Positions follow this row's own text widths, so columns need not line up between rows. An
    // empty column still takes its indent.
    x += width + ops.ColumnIndent;
  }
}

void CompletionEditorDestroyed(const TKwSynEdit& AEditor) { CompletionPopup().EditorDestroyed(AEditor); }

TKwCompletionPopup& CompletionPopup() {
  static TKwCompletionPopup popup;
  return popup;
}

void ShowCompletionListbox(TKwSynEdit& AEditor, TKwCompletionPropEvent AOnGetProp, TKwCompletionResultEvent AOnResult,
                           const std::string& ASnippetId, int ASelectedIndex, int AIndexOfText) {
  // The popup works with caret 0 alone, so several carets are refused, as is a read-only editor. A
  // negative column index selects the one from CompletionOps.
  if (AEditor.ReadOnly() || AEditor.Carets.Count() != 1) return;
  CompletionPopup().Open(AEditor, std::move(AOnGetProp), std::move(AOnResult), ASnippetId, ASelectedIndex,
                         AIndexOfText < 0 ? CompletionOps.IndexOfText : AIndexOfText);
}

}  // namespace palimpa
