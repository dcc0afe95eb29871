// The document frame: creation, the two views and the split, the editors'
// events, the modified state and caption, the lexer, the watcher.
#include "app/documents/editor_frame.h"

#include <algorithm>
#include <cmath>

#include "app/documents/encoding_names.h"
#include "app/documents/lexer_names.h"
#include "app/documents/text_commands.h"
#include "app/settings/app_paths.h"
#include "app/settings/editor_procs.h"
#include "app/settings/message_texts.h"
#include "app/settings/misc_helpers.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "editor/commands.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"
#include "text/char_classes.h"
#include "text/utf_convert.h"
#include "widgets/groups.h"

namespace palimpa {

namespace {

// The application's command "code: auto-completion menu".
constexpr int kCmdAutoComplete = 2695;
// Keys whose release plug-ins hear: Shift, Ctrl, Alt, right Shift.
bool IsModifierKey(uint16_t AKey) { return AKey == 16 || AKey == 17 || AKey == 18 || AKey == 161; }

// Plug-in event parameters are passed as texts: shift states go in quotes through here, numbers go
// bare.
std::string Quoted(const std::string& AText) { return "\"" + AText + "\""; }

}  // namespace

// The base class handles the click before the frame hears of it, so the frame's handler meets the
// editor in its state after the click.
void TFrameEditor::Click() {
  TKwSynEdit::Click();
  if (OnClick) OnClick(*this);
}

void TFrameEditor::DoEnter() {
  TKwSynEdit::DoEnter();
  if (OnEnter) OnEnter(*this);
}

// A window for one editor inside the frame's layout: the editor gets a child
// window of it that fills it.
class TEditorFrame::TEditorSlot final : public TWinControl {
 public:
  explicit TEditorSlot(TKwSynEdit& AEditor) : FEditor(AEditor) {}
  // The child host is released while the editor it refers to still exists; the slot does not own
  // the editor.
  ~TEditorSlot() override { FEditorHost.reset(); }
  void HostChanged() override {
    // The old child host belongs to the former window, so it goes before a new one is made. When
    // the slot has lost its window the editor is left without one, too.
    FEditorHost.reset();
    if (!Host()) return;
    FEditorHost = Host()->CreateChildHost(FEditor);
    // A new child host has not had the slot's size yet, and no resize of the slot need follow, so
    // the bounds are set at once.
    Resize();
  }
  void Resize() override {
    if (FEditorHost) FEditorHost->SetBounds({0, 0, ClientWidth(), ClientHeight()});
  }

 private:
  TKwSynEdit& FEditor;
  std::unique_ptr<TControlHost> FEditorHost;
};

int& TEditorFrame::FrameCounter() {
  static int counter = 0;
  return counter;
}

// Builds the frame in dependent steps: the editors first, then the adapter, fold ranges and slots
// that refer to them, then the layout, and last the new-document state of the buffer. Both editors
// exist from the start even when the frame is not split; the second is merely hidden and has no
// share in the first one's buffer.
TEditorFrame::TEditorFrame(const TEditorFrameSetup& ASetup)
    : TPanel(ASetup.Services), Splitter(ASetup.Services), Notif(ASetup.Services), FSetup(ASetup) {
  TabId = ++FrameCounter();
  Color = clWindow;
  FTimerChange = CreateTimer(FSetup.Services.Timers);
  FTimerChange->SetEnabled(false);
  FTimerChange->SetInterval(2000);
  FTimerChange->OnTimer = [this] { TimerChangeTimer(); };

  Ed1 = std::make_unique<TFrameEditor>(FSetup.Services);
  Ed2 = std::make_unique<TFrameEditor>(FSetup.Services);
  Ed1->EditorIndex = 0;
  Ed2->EditorIndex = 1;
  SetupEditor(*Ed1);
  SetupEditor(*Ed2);
  // The two views get different change handlers because each has to refresh the other one; the
  // handlers they have in common come from SetupEditor.
  Ed1->OnChange = [this](TKwSynEdit&) { Ed1Changed(); };
  Ed2->OnChange = [this](TKwSynEdit&) { Ed2Changed(); };

  Adapter = std::make_unique<TKwAdapterVandor>(FSetup.Services.Timers);
  Adapter->SetEnabledLineSeparators(AppEditorOps.lexer_line_separators);
  Adapter->AttachEditor(Ed1.get());
  Adapter->AttachEditor(Ed2.get());
  FParseDone = Adapter->ParseDone.Subscribe([this] { DoRestoreFolding(); });

  FFolds1 = std::make_unique<TEditorOwnFoldRanges>(*Ed1);
  FFolds2 = std::make_unique<TEditorOwnFoldRanges>(*Ed2);
  FSlot1 = std::make_unique<TEditorSlot>(*Ed1);
  FSlot2 = std::make_unique<TEditorSlot>(*Ed2);
  Splitter.MinSize = 100;
  Splitter.AutoSnap = false;
  Splitter.ResizeStyle = rsPattern;
  Splitter.OnMoved = [this](TSplitter*) { SplitterMoved(); };
  // Aligned children are laid out in insertion order: the bottom (or right)
  // view and its bar first, then the first view takes the rest.
  InsertControl(*FSlot2, alBottom);
  InsertControl(Splitter, alBottom);
  InsertControl(*FSlot1, alClient);
  FSlot2->SetVisible(false);
  Splitter.SetVisible(false);
  SetSplitHorz(true);
  SetSplitPos(0.5);
  // Needs the slots and the splitter in place: it hides the second view, detaches it from the
  // first one's buffer and lays the frame out again.
  SetSplitted(false);

  // New-document state of the buffer.
  TKwStrings& S = Ed1->GetStrings();
  // The option is a plain number, so it is clamped before it becomes an enum value. The value for
  // no line end cannot serve as a document's default and is replaced by the Unix one.
  const auto eol = TKwLineEnds(std::clamp(AppUiOps.newdoc_eol, 0, 3));
  S.SetAllLineEnds(eol == cEndNone ? cEndUnix : eol);
  S.DefaultLineEnd = eol == cEndNone ? cEndUnix : eol;
  // Comes after the line ends are set, so that this setup leaves neither an undo step nor a
  // modified mark on a new document.
  S.ClearUndo(false);
  S.SetModified(false);
  S.DetectFallbackUtf8 = AppUiOps.def_encoding_utf8;
  SetEncodingName(AppUiOps.newdoc_encoding);
  SetLexerByName(AppUiOps.newdoc_lexer);

  Notif.Timer().SetInterval(1000);
  // The watcher stays off until SetNotifEnabled gives it an existing file.
  Notif.Timer().SetEnabled(false);
  Notif.OnChanged = [this](TKwFileNotif*) { NotifChanged(); };
  UpdateNameFacts();
}

TEditorFrame::~TEditorFrame() {
  FTimerChange->SetEnabled(false);
  Notif.Timer().SetEnabled(false);
  // Raised first, while the editors, the buffer and the adapter are still whole, since a plug-in
  // may read the document in on_close.
  if (!(FSetup.Terminating && FSetup.Terminating())) DoPyEvent(Editor(), cEventOnClose);
  // The adapter lets go of the editors and their buffer's events first.
  FParseDone.Reset();
  Adapter.reset();
  // The second view lets go of the shared buffer before the first goes.
  Ed2->SetStringsExternal(nullptr);
}

// Gives both views the same options and handlers. The handlers capture the frame, which owns the
// editors, and those that raise plug-in events mostly pass on the editor that called them, so a
// plug-in learns which view was used.
void TEditorFrame::SetupEditor(TFrameEditor& E) {
  E.Keymap = &AppKeymap;
  EditorApplyOps(E, AppEditorOps, true);
  EditorApplyTheme(E);
  E.OptUnprintedVisible = AppEditorOps.unprinted_show;
  E.OptRulerVisible = AppEditorOps.ruler_show;
  E.OptScrollbarsNew = true;
  E.OnClick = [this](TFrameEditor& A) {
    // The clicked view becomes the active one before the plug-in event, so code that asks for
    // Editor() during the event gets this view.
    SetActiveEditor(A);
    DoPyEvent(A, cEventOnClick, {Quoted(ShiftStateToString(FLastShift))});
  };
  E.OnEnter = [this](TFrameEditor& A) {
    if (OnFocusEditor) OnFocusEditor(Editor());
    DoPyEvent(A, cEventOnFocus);
  };
  E.OnChangeState = [this](TKwSynEdit&) { UpdateModifiedState(); };
  E.OnChangeCaretPos = [this](TKwSynEdit& A) {
    if (OnChangeCaretPos) OnChangeCaretPos(*this);
    if (OnUpdateStatus) OnUpdateStatus(*this);
    DoPyEvent(A, cEventOnCaret);
  };
  E.OnClickDouble = [this](TKwSynEdit& A, bool& AHandled) {
    // The answer "False" from a plug-in marks the double click as handled; another answer, or
    // none, leaves it to the editor.
    if (DoPyEvent(A, cEventOnClickDbl, {Quoted(ShiftStateToString(FLastShift))}) == "False") AHandled = true;
  };
  E.OnClickGap = [this](TKwSynEdit& A, const TKwSynGapItem& G, TPixelPoint P) {
    // A gap without a bitmap is reported with a size of 0 by 0.
    const int w = G.Bitmap ? G.Bitmap->Width() : 0, h = G.Bitmap ? G.Bitmap->Height() : 0;
    DoPyEvent(A, cEventOnClickGap,
              {Quoted(ShiftStateToString(FLastShift)), std::to_string(G.LineIndex), std::to_string(G.Tag),
               std::to_string(w), std::to_string(h), std::to_string(P.X), std::to_string(P.Y)});
  };
  E.OnClickMoveCaret = [this](TKwSynEdit&, TPoint A, TPoint B) {
    if (OnEditorClickMoveCaret) OnEditorClickMoveCaret(*this, A, B);
  };
  E.OnClickEndSelect = [this](TKwSynEdit&, TPoint A, TPoint B) {
    if (OnEditorClickEndSelect) OnEditorClickEndSelect(*this, A, B);
  };
  E.OnCommand = [this](TKwSynEdit& A, int ACmd, const std::string& AText, bool& AHandled) {
    if (OnEditorCommand) OnEditorCommand(A, ACmd, AText, AHandled);
  };
  E.OnCommandAfter = [this](TKwSynEdit& A, int ACmd, const std::string& AText) { AfterCommand(A, ACmd, AText); };
  E.OnKeyDown = [this](TKwSynEdit& A, uint16_t& AKey, TShiftState AShift) {
    // Click events bring no shift state of their own, so the state of the last key press or
    // release is kept for them.
    FLastShift = AShift;
    // The key is passed by reference: setting it to 0 when a plug-in answers "False" tells the
    // editor that no key is left to handle.
    if (DoPyEvent(A, cEventOnKey, {std::to_string(AKey), Quoted(ShiftStateToString(AShift))}) == "False") AKey = 0;
  };
  E.OnKeyUp = [this](TKwSynEdit& A, uint16_t& AKey, TShiftState AShift) {
    FLastShift = AShift;
    if (IsModifierKey(AKey)) DoPyEvent(A, cEventOnKeyUp, {std::to_string(AKey), Quoted(ShiftStateToString(AShift))});
  };
  E.OnClickGutter = [](TKwSynEdit& A, int ABand, int ALine) {
    // Clicks in the other gutter bands are ignored here; in the bookmark band a click toggles a
    // bookmark of kind 1 on the line.
    if (ABand == GutterBandBookmarks) EditorBookmarkSet(A, ALine, 1, cBookmarkOpToggle, u"");
  };
  E.OnCalcBookmarkColor = [this](TKwSynEdit&, int AKind, TColor& AColor) { CalcBookmarkColor(AKind, AColor); };
  E.OnDrawBookmarkIcon = [this](TKwSynEdit& A, TCanvas& C, int ALine, const TRect& R) {
    DrawBookmarkIcon(A, C, ALine, R);
  };
  E.OnDrawLine = [this](TKwSynEdit*, TCanvas& C, int AX, int AY, std::u16string_view AStr, TPixelPoint ACharSize,
                        const TKwIntArray& AExtent) { DrawLineUnderlines(C, AX, AY, AStr, ACharSize, AExtent); };
  E.OnDrawMicromap = [this](TKwSynEdit& A, TCanvas& C, const TRect& R) { DrawMicromap(A, C, R); };
}

// ---- Split ----

void TEditorFrame::SetSplitted(bool AValue) {
  // A picture frame has no views to split, so this and the two setters below leave its state
  // alone.
  if (!IsText()) return;
  FSplitted = AValue;
  FSlot2->SetVisible(AValue);
  Splitter.SetVisible(AValue);
  if (AValue) {
    SetSplitPos(FSplitPos);
    // Both views then edit one buffer, so text typed in one is the text of the other. Without the
    // split the second view gives up its share.
    Ed2->SetStringsExternal(Ed1->GetStringsShared());
  } else {
    Ed2->SetStringsExternal(nullptr);
    // A hidden view must not stay the active one, or Editor() would answer with an editor the user
    // cannot see and which no longer holds the document.
    if (Editor2Active) SetActiveEditor(*Ed1);
  }
  AlignControls();
  Ed2->Update(true);
}

void TEditorFrame::SetSplitHorz(bool AValue) {
  if (!IsText()) return;
  FSplitHorz = AValue;
  const TAlign a = AValue ? alBottom : alRight;
  SetChildAlign(*FSlot2, a);
  SetChildAlign(Splitter, a);
  // The position is a fraction, so it carries over to the other direction: 0.25 of the height
  // becomes 0.25 of the width.
  SetSplitPos(FSplitPos);
}

void TEditorFrame::SetSplitPos(double AValue) {
  if (!IsText()) return;
  // Kept as given, while the size computed from it has a floor of 10 pixels. In an area 600 high,
  // 0.5 gives the second view 300 pixels and 0.01 gives 10 instead of 6. A frame that was very
  // small for a while thus gets its proportions back when it grows.
  FSplitPos = AValue;
  const TRect area = ChildArea();
  if (FSplitHorz)
    FSlot2->SetHeight(std::max(10, int(area.Height() * AValue)));
  else
    FSlot2->SetWidth(std::max(10, int(area.Width() * AValue)));
  AlignControls();
}

void TEditorFrame::HideEditors() {
  FSlot1->SetVisible(false);
  FSlot2->SetVisible(false);
  Splitter.SetVisible(false);
}

void TEditorFrame::SplitterMoved() {
  // The inverse of SetSplitPos: a second view dragged to 150 pixels in an area 600 high stores
  // 0.25. An area without height or width keeps the old fraction and avoids a division by zero.
  if (!FSplitted) return;
  const TRect area = ChildArea();
  if (FSplitHorz) {
    if (area.Height() > 0) FSplitPos = double(FSlot2->Height()) / area.Height();
  } else if (area.Width() > 0) {
    FSplitPos = double(FSlot2->Width()) / area.Width();
  }
}

void TEditorFrame::Resize() {
  TPanel::Resize();
  // Applying the stored fraction again keeps the views in proportion when the frame changes size;
  // a picture has only to be painted anew.
  if (IsText())
    SetSplitPos(FSplitPos);
  else
    Invalidate();
}

void TEditorFrame::SetEnabledFolding(bool AValue) {
  Ed1->SetOptFoldEnabled(AValue);
  Ed2->SetOptFoldEnabled(AValue);
}

void TEditorFrame::SetActiveEditor(const TKwSynEdit& AEditor) {
  // Compared by address: an editor that is not the second view counts as the first. Repeated
  // clicks in the same view end at the next line and cause no status update.
  const bool second = &AEditor == Ed2.get();
  if (second == Editor2Active) return;
  Editor2Active = second;
  if (OnUpdateStatus) OnUpdateStatus(*this);
}

// ---- Edits ----

void TEditorFrame::Ed1Changed() {
  UpdateModifiedState();
  if (FSplitted) {
    // The edit may have removed lines or characters under the second view's carets, so they are
    // corrected before that view is updated.
    Ed2->DoCaretsFixIncorrectPos();
    Ed2->Update(true);
  }
  DoPyEvent(Editor(), cEventOnChange);
  // Switching the timer off and on starts the wait again with each edit. With a delay of 3000 ms,
  // edits at 0 and 1000 ms lead to one slow event, at about 4000 ms.
  FTimerChange->SetEnabled(false);
  FTimerChange->SetInterval(std::max(0, AppUiOps.py_change_slow));
  FTimerChange->SetEnabled(true);
}

void TEditorFrame::Ed2Changed() {
  UpdateModifiedState();
  Ed1->DoCaretsFixIncorrectPos();
  Ed1->Update(true);
}

void TEditorFrame::TimerChangeTimer() {
  // Makes the timer fire once for each pause in typing; the next edit in Ed1Changed switches it on
  // again.
  FTimerChange->SetEnabled(false);
  DoPyEvent(Editor(), cEventOnChangeSlow);
}

void TEditorFrame::UpdateModifiedState() {
  const bool m = Editor().Modified();
  // One edit can lead here by more than one handler, so the caption and the plug-in event depend
  // on a real change of the flag. The status is refreshed on each call.
  if (m != Modified) {
    Modified = m;
    if (OnChangeCaption) OnChangeCaption(*this);
    DoPyEvent(Editor(), cEventOnState, {"3"});
  }
  if (OnUpdateStatus) OnUpdateStatus(*this);
}

void TEditorFrame::SetTabCaption(const std::string& AValue) {
  // The text "?" is no caption and leaves the present one in place. For other values the caption
  // event is raised even when the text is the same, but the plug-in event only when it differs.
  if (AValue == "?") return;
  if (AValue != TabCaption) {
    TabCaption = AValue;
    DoPyEvent(Editor(), cEventOnState, {"2"});
  }
  if (OnChangeCaption) OnChangeCaption(*this);
}

void TEditorFrame::SetFileName(const std::string& AValue) {
  if (AValue == FileName) return;
  FileName = AValue;
  // Passes the watcher's present state back in, which makes a running watcher drop the old file
  // and take up the new one, and leaves a stopped one stopped.
  SetNotifEnabled(NotifEnabled());
  UpdateNameFacts();
}

void TEditorFrame::SetTabColor(uint32_t AValue) {
  if (!Groups) return;
  int group = -1, tab = -1;
  Groups->PagesAndTabIndexOfControl(this, group, tab);
  // The frame was not found in a group; TabColor then keeps its value, so it does not differ from
  // what a tab shows.
  if (group < 1) return;
  TKwTabs& tabs = Groups->Pages(group).Tabs;
  if (TKwTabData* D = tabs.GetTabData(tab)) D->TabColor = TColor(AValue);
  TabColor = AValue;
  tabs.Invalidate();
}

// ---- Text state ----

bool TEditorFrame::IsEmpty() const {
  if (!FileName.empty()) return false;
  const TKwStrings& S = Ed1->GetStrings();
  // A buffer may hold no line at all or one line of length 0; both count as empty. A document with
  // a file name does not, whatever its text.
  return S.Count() == 0 || (S.Count() == 1 && S.GetLineLength(0) == 0);
}

std::string TEditorFrame::GetEncodingName() const { return BufferEncodingName(Editor().GetStrings()); }

void TEditorFrame::SetEncodingName(const std::string& AName) { SetBufferEncodingName(Editor().GetStrings(), AName); }

TKwLineEnds TEditorFrame::GetLineEnds() const { return Editor().GetStrings().DefaultLineEnd; }

void TEditorFrame::SetLineEnds(TKwLineEnds AValue) {
  TKwStrings& S = Editor().GetStrings();
  // A read-only buffer keeps its line ends, and the value for no line end cannot be chosen. Both
  // views are updated below because they may show the same buffer.
  if (S.ReadOnly || AValue == S.DefaultLineEnd || AValue == cEndNone) return;
  S.SetAllLineEnds(AValue);
  Ed1->Update(true);
  Ed2->Update(true);
  UpdateModifiedState();
}

void TEditorFrame::SetReadOnly(bool AValue) { Editor().SetReadOnly(AValue); }

// ---- Lexer ----

std::string TEditorFrame::GetLexerName() const { return LexerNameOf(FLexer); }

std::string TEditorFrame::LexerNameAtPos(TPoint APos) const {
  if (OnLexerNameAtPos) return OnLexerNameAtPos(APos);
  return GetLexerName();
}

void TEditorFrame::SetLexer(TvdSyntAnalyzer* ALexer) {
  if (ALexer && !FileName.empty() && FileName != "?") {
    const TFileStat st = StatFile(FileName);
    // The division drops the remainder, so sizes count in whole units of 1048576 bytes. With a
    // limit of 2, a file of 2000000 bytes gives 1 and keeps its lexer; one of 2097152 bytes gives
    // 2 and gets none. This is decided before the comparison with the present lexer, so asking
    // again for a file that is too large starts nothing.
    if (st.Exists && st.Size / 1048576 >= int64_t(AppUiOps.ui_max_size_lexer)) ALexer = nullptr;
  }
  // Assigning the same lexer again would only start a new parse.
  if (ALexer == FLexer) return;
  if (ALexer && FSetup.CheckLexerStylesMap) FSetup.CheckLexerStylesMap(*ALexer);
  FLexer = ALexer;
  // The adapter takes the lexer before OnLexerAssign is raised, so a listener finds FLexer and the
  // adapter in agreement.
  if (Adapter) Adapter->AssignLexer(ALexer);
  if (OnLexerAssign) OnLexerAssign(*this, ALexer);
}

void TEditorFrame::SetLexerByName(const std::string& AName) { SetLexer(FindLexerByName(FSetup.Library, AName)); }

// ---- Watcher ----

void TEditorFrame::SetNotifEnabled(bool AValue) {
  // Stops the timer before the name changes, so no tick falls between the two files. A watcher
  // that is switched off, or whose file is missing or refused, ends here with its timer stopped.
  Notif.Timer().SetEnabled(false);
  try {
    Notif.SetFileName("");
  } catch (const EKwFileNotif&) {
  }
  if (!IsText() || !AValue || FileName.empty() || !StatFile(FileName).Exists) return;
  try {
    Notif.SetFileName(FileName);
  } catch (const EKwFileNotif&) {
    return;
  }
  Notif.Timer().SetEnabled(true);
}

void TEditorFrame::NotifChanged() {
  if (!IsText() || FileName.empty()) return;
  // A document without unsaved edits is reloaded without a question. Otherwise Yes reloads and
  // loses the edits, Cancel ends the watching of this file, and No keeps the text and goes on
  // watching.
  if (Modified) {
    const std::string text =
        txtAskFileChangedOutside + "\n" + FileName + "\n\n" + txtAskReloadIt + "\n" + txtAskReloadChoices;
    switch (MsgBox(text, cMbYesNoCancel | cMbIconQuestion)) {
      case cIdYes:
        DoFileReload();
        break;
      case cIdCancel:
        SetNotifEnabled(false);
        break;
      default:
        break;
    }
    return;
  }
  DoFileReload();
}

// ---- Completion after typing ----

void TEditorFrame::AfterCommand(TKwSynEdit& A, int ACommand, const std::string& AText) {
  const std::u16string typed = Utf8ToUtf16(AText);
  // True for a single word character typed at a single caret. With several carets, a pasted text
  // or a character of two UTF-16 units, no menu opens by itself.
  const bool oneWordChar = ACommand == cCmdTyping && A.Carets.Count() == 1 && typed.size() == 1 && IsWordChar(typed[0]);
  if (oneWordChar) {
    const TKwCaretItem& caret = *A.Carets.Items(0);
    if (!A.GetStrings().IsIndexValid(caret.PosY)) return;
    const std::string lexer = LexerNameAtPos({caret.PosX, caret.PosY});
    if (AppUiOps.autocomplete_html && lexer.find("HTML") != std::string::npos) {
      const std::u16string line = A.GetStrings().GetLine(caret.PosY);
      const int before = caret.PosX - 2;
      // The caret already stands after the typed character, which is at PosX - 1, so PosX - 2 is
      // the one before it. After "<d" at the start of a line the caret is at 2 and index 0 holds
      // the "<", which opens the menu.
      if (before >= 0 && before < int(line.size()) && line[size_t(before)] == u'<') A.DoCommand(kCmdAutoComplete, u"");
      return;
    }
    if (AppUiOps.autocomplete_css && lexer == "CSS") {
      if (EditorIsAfterSemicolonOrBrace(A, caret.PosX - 1, caret.PosY)) A.DoCommand(kCmdAutoComplete, u"");
      return;
    }
  }
  if (AppUiOps.autocomplete_autoshow_chars > 0 && !AppUiOps.autocomplete_autoshow_lexers.empty() && oneWordChar) {
    ++AutoShowCount;
    // Tests for equality, so the menu opens once per run of characters. With a setting of 3 the
    // third character opens it and the count starts over; if the lexer is not in the list, the
    // count runs past 3 and nothing opens until it is reset.
    if (AutoShowCount == AppUiOps.autocomplete_autoshow_chars) {
      const TKwCaretItem& caret = *A.Carets.Items(0);
      if (IsNameInListOrRegex(LexerNameAtPos({caret.PosX, caret.PosY}), AppUiOps.autocomplete_autoshow_lexers)) {
        AutoShowCount = 0;
        A.DoCommand(kCmdAutoComplete, u"");
      }
    }
    return;
  }
  // A command that is not the typing of one word character, such as a caret move or a space, ends
  // the run.
  AutoShowCount = 0;
}

// ---- Plug-in events ----

std::string TEditorFrame::DoPyEvent(TKwSynEdit& AEditor, TAppPyEvent AEvent, const std::vector<std::string>& AParams) {
  // Without a handler the answer is empty, which the callers that test for "False" take as leave
  // to go on.
  return OnPyEvent ? OnPyEvent(AEditor, AEvent, AParams) : std::string();
}

}  // namespace palimpa
