// The main window's side of searching: the find commands and the find bar's
// actions as calls of the one finder, the finder's events (matches while
// counting, progress, the confirm question, a bad expression), the results
// in the status bar, and find actions recorded into macros and replayed.
#include <QApplication>
#include <QBoxLayout>
#include <QPointer>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/dialogs/confirm_replace.h"
#include "app/dialogs/find_form.h"
#include "app/settings/editor_procs.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_window.h"
#include "app/window/translation.h"
#include "editor/word_boundaries.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "text/undo_group.h"
#include "text/utf_convert.h"
#include "widgets/gauge.h"

namespace palimpa {

namespace {

// Parts the four items of a recorded find action: the action's name, the search text, the
// replacement and the option letters. DoFindAction writes them in this order and DoMacroFindAction
// reads them by position, so a change to one needs the same change to the other.
constexpr char kItemSep = '\x01';

// A macro line is split at the code-1 character and ends at a line feed, so
// those two (and the escape character itself, and CR) are written as
// backslash pairs inside an item. A comma needs nothing: the items come
// after the first comma of the line.
std::string EscapeMacroItem(const std::string& S) {
  std::string r;
  r.reserve(S.size());
  // For example, the text a, backslash, n, line feed is written as a, backslash, backslash, n,
  // backslash, n. The doubled backslash is what lets UnescapeMacroItem tell the typed backslash
  // and n from the escaped line feed.
  for (char c : S) {
    switch (c) {
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case kItemSep:
        r += "\\1";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// Undoes EscapeMacroItem; a backslash before any other character stays as
// it is, so lines recorded before the escaping replay unchanged.
std::string UnescapeMacroItem(const std::string& S) {
  std::string r;
  r.reserve(S.size());
  for (size_t i = 0; i < S.size(); ++i) {
    // A backslash at the very end has no partner to read, so it is copied like an ordinary
    // character.
    if (S[i] != '\\' || i + 1 == S.size()) {
      r += S[i];
      continue;
    }
    const char next = S[i + 1];
    if (next == '\\' || next == 'n' || next == 'r' || next == '1') {
      r += next == 'n' ? '\n' : next == 'r' ? '\r' : next == '1' ? kItemSep : '\\';
      // The second half of the pair is used up here. Without this step an escaped backslash
      // followed by n would be read again as a line feed.
      ++i;
    } else {
      r += S[i];
    }
  }
  return r;
}

std::string U8(const std::u16string& S) { return Utf16ToUtf8(S); }

// The word around the first caret, empty when there is none.
std::u16string WordAtCaret(TKwSynEdit& AEd) {
  const TKwCaretItem* caret = AEd.Carets.Items(0);
  const TKwStrings& strings = AEd.GetStrings();
  if (!caret || !strings.IsIndexValid(caret->PosY)) return {};
  const std::u16string line = strings.GetLine(caret->PosY);
  int from = 0, to = 0;
  GetWordExtent(line, caret->PosX, from, to, AEd.OptWordChars);
  // The extent is checked before it is used: a negative start, an empty range or an end beyond the
  // line gives no word, which callers see as an empty string.
  if (from < 0 || to <= from || to > int(line.size())) return {};
  return line.substr(size_t(from), size_t(to - from));
}

}  // namespace

// Ties the finder's events to this window's methods and starts with expressions switched on. The
// status bar must exist before this call, since its Cancel button is wired here too.
void TfmMain::InitFinder() {
  Finder.OptRegex = true;
  Finder.Pump = FPlatform.Services().Pump;
  Finder.OnFound = [this](TKwEditorFinder&, TPoint P1, TPoint P2) { FinderFound(P1, P2); };
  Finder.OnProgress = [this](TKwTextFinder&, int ACur, int AMax, bool& AContinue) {
    FinderProgress(ACur, AMax, AContinue);
  };
  Finder.OnConfirmReplace = [this](TKwEditorFinder&, TPoint P1, TPoint P2, bool AForMany, bool& AConfirm,
                                   bool& AContinue) { FinderConfirmReplace(P1, P2, AForMany, AConfirm, AContinue); };
  Finder.OnBadRegex = [this](TKwTextFinder&) { FinderBadRegex(); };
  // The click only sets a flag. FinderProgress looks at it on the finder's next report and stops
  // the run there; SetFinderBusy(true) clears it for the next run.
  FStatusBar->ButtonCancel().OnClick = [this](TKwButton*) { CancelRequested = true; };
}

// Returns true when the code belongs to searching, whether or not anything was found, and false
// for other codes. AText matters only to the macro command, where it holds the recorded items.
bool TfmMain::DoFindCommand(int ACode, const std::string& AText) {
  switch (ACode) {
    case cmd_DialogFind:
      DoDialogFind(false);
      return true;
    case cmd_DialogReplace:
      DoDialogFind(true);
      return true;
    case cmd_FindFirst:
      DoFindFirst();
      return true;
    case cmd_FindNext:
      DoFindNext(true);
      return true;
    case cmd_FindPrevious:
      DoFindNext(false);
      return true;
    case cmd_FindCurrentWordNext:
      DoFindCurrentWordOrSel(true, true);
      return true;
    case cmd_FindCurrentWordPrevious:
      DoFindCurrentWordOrSel(false, true);
      return true;
    case cmd_FindCurrentSelectionNext:
      DoFindCurrentWordOrSel(true, false);
      return true;
    case cmd_FindCurrentSelectionPrevious:
      DoFindCurrentWordOrSel(false, false);
      return true;
    case cmd_FindAllAndSelect:
      // The numbers are the modes of DoFindMarkingInit and FinderFound: 1 puts a caret at each
      // match, 2 a marker, 3 a bookmark.
      DoFindMarkAll(1);
      return true;
    case cmd_FindAllAndPlaceMarkers:
      DoFindMarkAll(2);
      return true;
    case cmd_FindAllAndPlaceBookmarks:
      DoFindMarkAll(3);
      return true;
    case cmd_MacroFindAction:
      DoMacroFindAction(AText);
      return true;
    default:
      return false;
  }
}

// ---- The find bar ----

void TfmMain::InitFindDialog() {
  // The form is built once and kept. Later calls only refresh its translated texts, so its inputs,
  // layout and place survive between uses.
  if (FFindForm) {
    FFindForm->Localize();
    LocalizeFromLanguageFile(*FFindForm);
    return;
  }
  FFindForm = std::make_unique<TfmFind>(FPlatform, FEditorArea);
  FFindForm->OnResult = [this](TfmFind* S, const std::string& A) { DoFindAction(S, A); };
  for (int cmd : {int(cmd_DialogFind), int(cmd_DialogReplace)}) {
    // Stays 0 when the keymap lookup gives no item for the command; otherwise the first key of the
    // item's first shortcut is used.
    TShortCut key = 0;
    if (const TKwKeymapItem* item = AppKeymap.Items(AppKeymap.IndexOf(cmd))) key = item->Keys1[0];
    (cmd == cmd_DialogFind ? FFindForm->HotkeyFind : FFindForm->HotkeyReplace) = key;
  }
  // The inputs' lists and the layout as history.json keeps them.
  FFindForm->edFind.HistoryItems = FHistory.ListFind;
  FFindForm->edRep.HistoryItems = FHistory.ListReplace;
  FFindForm->SetMultiLine(FHistory.FindMultiLine);
  if (AppUiOps.find_separate_form) {
    FFindForm->SetSeparateLayout();
    FFindForm->move(FHistory.FindPosX, FHistory.FindPosY);
  } else if (auto* layout = qobject_cast<QBoxLayout*>(FEditorArea->layout())) {
    layout->addWidget(FFindForm.get(), 0);
  }
  // Starts hidden because the caller, DoDialogFind, still has to fill in the texts and options
  // before showing it.
  FFindForm->hide();
  FFindForm->Localize();
  LocalizeFromLanguageFile(*FFindForm);
}

void TfmMain::DoDialogFind(bool AReplaceMode) {
  TKwSynEdit* ed = CurrentEditor();
  const std::u16string sel = ed ? ed->GetTextSelected() : std::u16string();
  const std::u16string word = ed ? WordAtCaret(*ed) : std::u16string();
  InitFindDialog();
  TfmFind& F = *FFindForm;
  if (F.bFindFirst.Host()) F.bFindFirst.Host()->SetVisible(AppUiOps.find_show_findfirst);
  // Begins with the text already in the form. A selection wins over the word at the caret, each
  // only if its option is on: with both on and "ab" selected inside "cabin", "ab" is suggested.
  std::u16string find = F.FindText();
  if (AppUiOps.find_suggest_sel && !sel.empty())
    find = sel;
  else if (AppUiOps.find_suggest_cur_word && !word.empty())
    find = word;
  F.SetTexts(find, F.ReplaceText());
  // The finder holds the current options, and a command or a replayed macro may have changed them
  // since the form was last used, so the boxes are set from it each time.
  F.chkCase.SetChecked(Finder.OptCase);
  F.chkWords.SetChecked(Finder.OptWords);
  F.chkRegex.SetChecked(Finder.OptRegex);
  F.chkConfirm.SetChecked(Finder.OptConfirmReplace);
  F.chkWrap.SetChecked(Finder.OptWrapped);
  F.SetReplaceMode(AReplaceMode);
  F.show();
  F.raise();
  F.FocusFind();
}

// ---- Actions ----

void TfmMain::DoFindAction(TfmFind* ASender, const std::string& AAction) {
  // Closing the bar is dealt with before the inputs are read and before recording, so it changes
  // no search option and leaves no line in a macro.
  if (AAction == "x") {
    if (FFindForm) {
      // The focus has to be tested before hiding, because a hidden widget no longer holds it. If
      // the user was working elsewhere, the focus is left alone.
      if (FFindForm->FocusInside()) FocusCurrentEditor();
      FFindForm->hide();
    }
    SetFinderBusy(false);
    return;
  }
  // The sender is null when a macro is replayed; DoMacroFindAction has then already loaded the
  // finder with texts and options, and the form must not overwrite them.
  if (ASender) {
    if (ASender->FindText().empty()) return;
    Finder.SetStrFind(ASender->FindText());
    Finder.SetStrReplace(ASender->ReplaceText());
    Finder.OptBack = false;
    Finder.OptCase = ASender->chkCase.Checked();
    Finder.OptWords = ASender->chkWords.Checked();
    Finder.OptRegex = ASender->chkRegex.Checked();
    Finder.OptWrapped = ASender->chkWrap.Checked();
    Finder.OptConfirmReplace = ASender->chkConfirm.Checked();
    // The actions that step from match to match start at the caret; the others clear the flag.
    Finder.OptFromCaret = AAction == "findnext" || AAction == "findprev" || AAction == "rep";
  }
  // Recorded before the search runs, so the line is kept even when nothing is found. With "abc" to
  // find, no replacement and only case and from-caret on, "findnext" gives the command number, a
  // comma, then findnext, abc, an empty item and cf, parted by kItemSep and ended by a line feed.
  if (TEditorFrame* F = CurrentFrame(); F && F->MacroRecord) {
    F->MacroString += FormatMessage("%d,%s", {cmd_MacroFindAction, AAction}) + kItemSep +
                      EscapeMacroItem(U8(Finder.StrFind())) + kItemSep + EscapeMacroItem(U8(Finder.StrReplace())) +
                      kItemSep + FinderOptionsToStr() + "\n";
  }
  // A replayed line may hold no search text; the finder refuses an empty one.
  if (!CurrentEditor() || Finder.StrFind().empty()) return;
  // Also sets Finder.Editor to the current editor, which UpdateBuffer and the branches below
  // depend on. The matching call at the end must be reached on each path, or the editor stays
  // locked and the window disabled.
  SetFinderBusy(true);
  Finder.UpdateBuffer();
  bool changed = false;
  if (AAction == "findfirst" || AAction == "findnext" || AAction == "findprev") {
    // The direction comes from the action's name, since the recorded option letters do not hold
    // it.
    Finder.OptBack = AAction == "findprev";
    const bool found = Finder.DoFindOrReplace(false, false, false, changed);
    FinderUpdateEditor(false);
    DoFindResult(found);
  } else if (AAction == "rep" || AAction == "repstop") {
    // Replaces the match that is selected now. "rep" then moves on to the next one, while
    // "repstop" stays; if nothing was replaced, no further search is made and the status bar says
    // the text was not found.
    bool found = Finder.DoReplaceSelectedMatch();
    if (found && AAction == "rep") found = Finder.DoFindOrReplace(false, false, false, changed);
    FinderUpdateEditor(true);
    DoFindResult(found);
  } else if (AAction == "repall") {
    TKwSynEdit& ed = *Finder.Editor;
    const int top = ed.LineTop(), left = ed.ColumnLeft();
    TPoint caret{0, 0};
    if (const TKwCaretItem* c = ed.Carets.Items(0)) caret = {c->PosX, c->PosY};
    int count = 0;
    {
      // One undo step, however many matches: undo restores the text whole.
      TKwUndoGroup group(ed.GetStrings());
      count = Finder.DoReplaceAll();
    }
    FinderUpdateEditor(true);
    // The saved place, kept inside the text the replacements left.
    const TKwStrings& strings = ed.GetStrings();
    // If the caret was on line index 9 and 6 lines remain, it goes to index 5, and its column is
    // cut to that line's length. With no lines left the index becomes 0 and the column is not
    // checked against a line.
    caret.Y = std::clamp(caret.Y, 0, std::max(0, strings.Count() - 1));
    if (strings.IsIndexValid(caret.Y)) caret.X = std::min(caret.X, strings.GetLineLength(caret.Y));
    ed.DoCaretSingle(caret.X, caret.Y);
    // The scroll position is set after the caret, so that the old view stands whatever placing the
    // caret did to it.
    ed.SetLineTop(top);
    ed.SetColumnLeft(left);
    MsgStatus(FormatMessage(txtStatusReplacesMade, {count}));
  } else if (AAction == "findcnt") {
    DoFindMarkingInit(0);
    const int count = Finder.GetMatchCount(false);
    MsgStatus(FormatMessage(txtStatusCountOf, {U8(Finder.StrFind()), count}));
  } else if (AAction == "findsel" || AAction == "findmark") {
    DoFindMarkingInit(AAction == "findsel" ? 1 : 2);
    const int count = Finder.GetMatchCount(true);
    // Back to mode 0, otherwise the next plain find would add a caret or marker instead of going
    // to its match.
    DoFindMarkingInit(0);
    FinderUpdateEditor(false);
    MsgStatus(FormatMessage(txtStatusCountOf, {U8(Finder.StrFind()), count}));
  }
  SetFinderBusy(false);
}

void TfmMain::SetFinderBusy(bool ABusy) {
  // Leaving the busy state touches only the editor that entered it: the
  // finder's editor may belong to a tab closed since the last run.
  TKwSynEdit* ed = nullptr;
  // A run works on the editor that is current at its start. The cancel flag and the remembered
  // confirm answer are cleared, so a "to all" answer lasts for one run only.
  if (ABusy) {
    ed = CurrentEditor();
    Finder.Editor = ed;
    CancelRequested = false;
    FConfirmAnswer = 0;
  } else if (FFinderBusy) {
    ed = Finder.Editor;
  }
  // Stores the new state and hands back the old one. Without an editor the state is stored as not
  // busy, so a later SetFinderBusy(false) finds no editor to unlock.
  const bool wasBusy = std::exchange(FFinderBusy, ABusy && ed);
  TKwButton& cancel = FStatusBar->ButtonCancel();
  TGauge& gauge = FStatusBar->Gauge();
  if (ABusy) gauge.SetProgress(0);
  for (TControl* c : std::initializer_list<TControl*>{&cancel, &gauge})
    if (c->Host()) c->Host()->SetVisible(ABusy);
  // The finder handles messages during a run, so the editors and the find bar are disabled to keep
  // the user from changing the text under it. The status bar is not disabled here, which leaves
  // Cancel usable.
  if (FGroupsHost) FGroupsHost->SetEnabled(!ABusy);
  if (FFindForm) FFindForm->setEnabled(!ABusy);
  if (!ed) return;
  if (ABusy) {
    // Held for the whole run and released by the EndUpdate below. FinderConfirmReplace lifts it
    // for a while and has to put it back, or the pair no longer balances.
    ed->BeginUpdate();
  } else if (wasBusy) {
    ed->EndUpdate();
    // A disabled widget cannot keep the focus, so it is given back here: to the find bar if that
    // is showing, otherwise to the editor.
    if (FFindForm && FFindForm->isVisible())
      FFindForm->FocusFind();
    else if (isVisible() && ed->Host())
      ed->Host()->SetFocus();
  }
  ed->DoEventCarets();
}

void TfmMain::DoFindMarkingInit(int AMode) {
  // The caller must have set Finder.Editor first, as SetFinderBusy(true) does when there is a
  // current editor.
  if (!Finder.Editor) throw std::logic_error("DoFindMarkingInit: Finder.Editor=nil");
  TKwSynEdit& ed = *Finder.Editor;
  FMarkingMode = AMode;
  // Armed for FinderFound, which drops the old carets at the first match of mode 1.
  FMarkingClearCarets = true;
  switch (AMode) {
    case 1:
      ed.DoCaretSingleAsIs();
      break;
    case 2:
      ed.DoCaretSingleAsIs();
      ed.Markers.Clear();
      break;
    case 3:
      EditorBookmarkClearAll(ed);
      break;
    default:
      break;
  }
}

void TfmMain::FinderFound(TPoint APos1, TPoint APos2) {
  if (!Finder.Editor) return;
  TKwSynEdit& ed = *Finder.Editor;
  switch (FMarkingMode) {
    case 0:
      ed.DoGotoPos(APos1, APos2, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert, false);
      break;
    case 1:
      // The old carets go only when a first match arrives, so a search without matches leaves the
      // editor with its single caret.
      if (FMarkingClearCarets) {
        FMarkingClearCarets = false;
        ed.Carets.Clear();
      }
      // The caret stands at the end of the match and the selection reaches back to its start.
      ed.Carets.Add(APos2.X, APos2.Y, APos1.X, APos1.Y);
      ed.Carets.Sort();
      break;
    case 2:
      // The marker's length is known only within one line: a match from column 4 to column 9 gives
      // 5, and one that runs over a line end gives 0.
      ed.Markers.Add(APos1.X, APos1.Y, 0, APos1.Y == APos2.Y ? APos2.X - APos1.X : 0);
      break;
    case 3:
      // A bookmark marks a line, so only the line where the match starts is used.
      EditorBookmarkSet(ed, APos1.Y, 1, cBookmarkOpSet, u"");
      break;
    default:
      break;
  }
}

void TfmMain::FinderProgress(int ACurPos, int AMaxPos, bool& AContinue) {
  // An empty text has no progress to show. The finder reports every match;
  // messages are pumped only when the gauge moves (at most 100 times a
  // run), which keeps Cancel working without a pump per match.
  const int percent = AMaxPos > 0 ? int(int64_t(ACurPos) * 100 / AMaxPos) : 0;
  TGauge& gauge = FStatusBar->Gauge();
  if (percent != gauge.Progress()) {
    gauge.SetProgress(percent);
    QApplication::processEvents();
  }
  // Tested on every report, also when the gauge did not move. The flag is only ever lowered here,
  // so a stop asked for elsewhere is kept.
  if (CancelRequested) AContinue = false;
}

void TfmMain::FinderConfirmReplace(TPoint APos1, TPoint APos2, bool AForMany, bool& AConfirm, bool& AContinue) {
  // After a "to all" answer the dialog is not shown again in this run; the two early returns leave
  // AContinue as the finder passed it.
  if (FConfirmAnswer == cConfirmYesToAll) {
    AConfirm = true;
    return;
  }
  if (FConfirmAnswer == cConfirmNoToAll) {
    AConfirm = false;
    return;
  }
  TKwSynEdit* ed = Finder.Editor;
  if (!ed) return;
  ed->DoCaretSingle(APos1.X, APos1.Y, APos2.X, APos2.Y);
  // Lifts the update lock taken by SetFinderBusy, so that the selected match can be drawn while
  // the question is open.
  ed->EndUpdate();
  ed->DoGotoCaret(0);
  ed->Update();
  int answer = 0;
  {
    TfmConfirmReplace dlg(FPlatform, this);
    LocalizeFromLanguageFile(dlg);
    dlg.Line = APos1.Y + 1;
    dlg.SetForMany(AForMany);
    if (FFindForm && FFindForm->isVisible()) {
      dlg.move(FFindForm->mapToGlobal(QPoint(0, 0)));
      dlg.resize(FFindForm->width(), dlg.sizeHint().height());
    }
    answer = dlg.exec();
  }
  // Restores the lock before the finder goes on; SetFinderBusy(false) will release it once more.
  ed->BeginUpdate();
  // Any answer other than the two "yes" ones leaves this match as it is, and only "no to all" ends
  // the run.
  AConfirm = answer == cConfirmYes || answer == cConfirmYesToAll;
  AContinue = answer != cConfirmNoToAll;
  if (answer == cConfirmYesToAll || answer == cConfirmNoToAll) FConfirmAnswer = answer;
}

void TfmMain::FinderBadRegex() { MsgBox(txtStatusBadRegex + "\r" + U8(Finder.StrFind()), cMbOk | cMbIconError); }

void TfmMain::FinderUpdateEditor(bool ATextChanged) {
  TKwSynEdit* ed = Finder.Editor;
  if (!ed) return;
  // Replacing passes true so that the change event fires; a plain find passes false, as the text
  // is the same.
  if (ATextChanged) ed->DoEventChange();
  ed->Update(ATextChanged);
  if (const TKwCaretItem* c = ed->Carets.Items(0))
    ed->DoShowPos({c->PosX, c->PosY}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert);
  UpdateStatus();
}

void TfmMain::DoFindResult(bool AFound) {
  if (AFound) {
    MsgStatus(FormatMessage(txtStatusFoundNext, {}));
    if (TKwSynEdit* ed = Finder.Editor) ed->DoGotoCaret(0);
  } else {
    MsgStatus(txtErrTextNotFound + " (" + FinderOptionsAsText() + "): " + U8(Finder.StrFind()));
  }
}

std::string TfmMain::FinderOptionsAsText() const {
  std::string r;
  const std::pair<bool, const char*> items[] = {
      {Finder.OptRegex, "regex, "}, {Finder.OptCase, "case, "},       {Finder.OptWords, "words, "},
      {Finder.OptBack, "back, "},   {Finder.OptWrapped, "wrapped, "}, {Finder.OptFromCaret, "from-caret, "}};
  for (const auto& [on, text] : items)
    if (on) r += text;
  // Cuts the last comma and space: "case, wrapped, " has 15 characters and becomes "case, wrapped"
  // with 13. With no option on the string is empty and is left so.
  if (r.size() >= 2) r.resize(r.size() - 2);
  return r;
}

// ---- Commands ----

void TfmMain::DoFindFirst() {
  if (Finder.StrFind().empty()) {
    DoDialogFind(false);
    return;
  }
  // Runs without the busy state, so the editor has to be set here; it may still be the one from an
  // earlier run. Case, whole words, expressions and wrapping keep their last values.
  Finder.Editor = CurrentEditor();
  if (!Finder.Editor) return;
  Finder.OptBack = false;
  Finder.OptFromCaret = false;
  Finder.UpdateBuffer();
  bool changed = false;
  const bool found = Finder.DoFindOrReplace(false, false, false, changed);
  FinderUpdateEditor(false);
  DoFindResult(found);
}

void TfmMain::DoFindNext(bool ANext) {
  if (Finder.StrFind().empty()) {
    DoDialogFind(false);
    return;
  }
  Finder.Editor = CurrentEditor();
  if (!Finder.Editor) return;
  Finder.OptFromCaret = true;
  // The finder searches expressions forward only.
  if (!ANext) Finder.OptRegex = false;
  Finder.OptBack = !ANext;
  Finder.UpdateBuffer();
  bool changed = false;
  const bool found = Finder.DoFindOrReplace(false, false, false, changed);
  FinderUpdateEditor(false);
  DoFindResult(found);
}

void TfmMain::DoFindCurrentWordOrSel(bool ANext, bool AWordOnly) {
  TKwSynEdit* ed = CurrentEditor();
  if (!ed) return;
  // The selection commands fall back to the word at the caret when nothing is selected; the word
  // commands ignore the selection.
  std::u16string text = AWordOnly ? std::u16string() : ed->GetTextSelected();
  if (text.empty()) text = WordAtCaret(*ed);
  if (text.empty()) return;
  // These three are borrowed for this search and put back at the end. The search text stays in the
  // finder, so a later DoFindNext goes on with it.
  const bool words = Finder.OptWords, regex = Finder.OptRegex, kase = Finder.OptCase;
  Finder.SetStrFind(text);
  Finder.SetStrReplace(u"");
  Finder.Editor = ed;
  // The text comes from the document and is meant literally: a dot in it should match a dot, not
  // any character.
  Finder.OptRegex = false;
  Finder.OptWords = AWordOnly;
  Finder.OptFromCaret = true;
  Finder.OptBack = !ANext;
  // 0 ignores case, 1 respects it, and 2 follows the find bar's box. Any other value, or 2 before
  // the bar was first built, keeps the finder's present setting.
  switch (AppUiOps.find_sel_case) {
    case 0:
      Finder.OptCase = false;
      break;
    case 1:
      Finder.OptCase = true;
      break;
    case 2:
      if (FFindForm) Finder.OptCase = FFindForm->chkCase.Checked();
      break;
    default:
      break;
  }
  Finder.UpdateBuffer();
  bool changed = false;
  const bool found = Finder.DoFindOrReplace(false, false, false, changed);
  FinderUpdateEditor(false);
  DoFindResult(found);
  Finder.OptWords = words;
  Finder.OptRegex = regex;
  Finder.OptCase = kase;
}

void TfmMain::DoFindMarkAll(int AMode) {
  if (Finder.StrFind().empty()) {
    DoDialogFind(false);
    return;
  }
  // Checked before the run starts, because DoFindMarkingInit throws when the finder has no editor.
  if (!CurrentEditor()) return;
  // Busy, unlike a plain command: the count pumps messages, and an edit or
  // a closed tab meanwhile would leave the finder on a stale text.
  SetFinderBusy(true);
  Finder.OptBack = false;
  Finder.OptFromCaret = false;
  Finder.UpdateBuffer();
  // Must come after SetFinderBusy, which sets the editor, and before the count, during which
  // FinderFound acts on the mode for each match.
  DoFindMarkingInit(AMode);
  const int count = Finder.GetMatchCount(true);
  DoFindMarkingInit(0);
  FinderUpdateEditor(false);
  MsgStatus(FormatMessage(txtStatusCountOf, {U8(Finder.StrFind()), count}));
  SetFinderBusy(false);
}

void TfmMain::DoMacroFindAction(const std::string& AText) {
  std::vector<std::string> items;
  size_t from = 0;
  // Cuts the text at every kItemSep and keeps empty items, so a missing replacement still holds
  // its place and the option letters remain the fourth item.
  for (;;) {
    const size_t at = AText.find(kItemSep, from);
    items.push_back(AText.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  // A short line is filled up with empty items, so the reads below stay within the vector. An
  // empty search text then makes DoFindAction return before it searches.
  items.resize(std::max<size_t>(items.size(), 4));
  Finder.SetStrFind(Utf8ToUtf16(UnescapeMacroItem(items[1])));
  Finder.SetStrReplace(Utf8ToUtf16(UnescapeMacroItem(items[2])));
  FinderOptionsFromStr(items[3]);
  DoFindAction(nullptr, items[0]);
}

// One letter for each option that is on, so case and wrapping alone give "ca".
// FinderOptionsFromStr reads the same letters; searching backward has none, as the action's name
// carries it.
std::string TfmMain::FinderOptionsToStr() const {
  std::string r;
  if (Finder.OptCase) r += 'c';
  if (Finder.OptRegex) r += 'r';
  if (Finder.OptWords) r += 'w';
  if (Finder.OptFromCaret) r += 'f';
  if (Finder.OptConfirmReplace) r += 'o';
  if (Finder.OptWrapped) r += 'a';
  return r;
}

// The order of the letters does not matter and unknown ones are ignored. A letter that is absent
// switches its option off, so an empty string clears them all.
void TfmMain::FinderOptionsFromStr(const std::string& S) {
  auto has = [&](char c) { return S.find(c) != std::string::npos; };
  Finder.OptBack = false;
  Finder.OptCase = has('c');
  Finder.OptRegex = has('r');
  Finder.OptWords = has('w');
  Finder.OptFromCaret = has('f');
  Finder.OptConfirmReplace = has('o');
  Finder.OptWrapped = has('a');
}

void TfmMain::GetFinderStrings(std::string& AFind, std::string& AReplace) const {
  AFind = U8(Finder.StrFind());
  AReplace = U8(Finder.StrReplace());
}

}  // namespace palimpa
