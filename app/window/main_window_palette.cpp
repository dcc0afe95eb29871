// The window's list and jump dialogs: the command palette, the go-to bar
// and the bookmark list, and what it does with their answers.
#include <QApplication>
#include <QBoxLayout>
#include <algorithm>
#include <charconv>
#include <limits>

#include "app/dialogs/dialog_look.h"
#include "app/dialogs/goto_form.h"
#include "app/dialogs/hotkey_form.h"
#include "app/dialogs/list_chooser.h"
#include "app/dialogs/palette_form.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/translation.h"
#include "editor/editor_types.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The input as a decimal integer (blanks around it and a sign allowed); 0
// for anything that is not one, so the caller reports it like a line number
// below 1. A number too large for the type counts as the largest: it goes to
// the last line like any number beyond it.
int ParseLineNumber(const std::u16string& AText) {
  std::string s = Utf16ToUtf8(AText);
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  s = s.substr(b, e - b + 1);
  if (s[0] == '+') s.erase(0, 1);
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (end != s.data() + s.size() || s.empty()) return 0;
  if (ec == std::errc::result_out_of_range) return s[0] == '-' ? 0 : std::numeric_limits<int>::max();
  return ec == std::errc() ? n : 0;
}

}  // namespace

bool TfmMain::DoListDialogCommand(int ACode) {
  switch (ACode) {
    case cmd_DialogCommandList:
      DoDialogCommands();
      return true;
    case cmd_DialogGoToLine:
      DoDialogGoto();
      return true;
    case cmd_DialogGoToBookmark:
      DoDialogGotoBookmark();
      return true;
    default:
      return false;
  }
}

void TfmMain::DoDialogCommands() {
  MsgStatus(txtCommandsHint);
  TEditorFrame* F = CurrentFrame();
  TKwSynEdit* E = CurrentEditor();
  TfmCommands form(FPlatform, this);
  LocalizeFromLanguageFile(form);
  DoDialogPlaceNearEditor(form);
  form.OnMsg = [this](const std::string& AText) { MsgStatus(AText); };
  form.CurrentLexer = F ? F->GetLexerName() : std::string();
  form.Keymap = E ? E->Keymap : &AppKeymap;
  bool keysChanged = false;
  form.OnDialogHotkeys = [&form, &keysChanged](int ACommand, const std::string& ALexer) {
    const bool changed = DoDialogHotkeys(&form, *form.Keymap, ACommand, ALexer);
    keysChanged = keysChanged || changed;
    return changed;
  };
  form.exec();
  // The menus show the keys as they are now.
  if (keysChanged) FMenus->BindMainMenuCommands();
  const int code = form.ResultCommand;
  if (code <= 0) return;
  // The editor's own entry: editor commands run there, the window's come
  // back through its command event.
  if (TKwSynEdit* Ed = CurrentEditor())
    Ed->DoCommand(code, u"");
  else
    DoCommand(code);
  UpdateStatus();
}

void TfmMain::DoDialogGoto() {
  if (!FfmGoto) {
    FfmGoto = new TfmGoto(FPlatform, FEditorArea);
    FfmGoto->OnResult = [this](const std::string& A) { GotoDialogDone(A); };
    QPalette pal = FfmGoto->palette();
    pal.setColor(QPalette::Window, DialogQColor(DialogThemeColor("TabBg", clBtnFace)));
    FfmGoto->setPalette(pal);
    FfmGoto->setAutoFillBackground(true);
    // Docked under the editor groups, beside the find bar.
    if (auto* layout = qobject_cast<QBoxLayout*>(FEditorArea->layout())) layout->addWidget(FfmGoto, 0);
  }
  LocalizeFromLanguageFile(*FfmGoto);
  FfmGoto->show();
  FfmGoto->edInput.SetText(u"");
  if (TControlHost* H = FfmGoto->InputHost()) H->SetFocus();
  FfmGoto->edInputChange();
}

void TfmMain::GotoDialogDone(const std::string& AAction) {
  if (!FfmGoto) return;
  if (AAction == "x") {
    FfmGoto->hide();
    FocusCurrentEditor();
    return;
  }
  if (AAction != "gotoline") return;
  int n = ParseLineNumber(FfmGoto->edInput.Text()) - 1;
  if (n < 0) {
    MsgStatus(txtStatusBadNumber);
    return;
  }
  TKwSynEdit* E = CurrentEditor();
  if (!E) return;
  // A buffer without lines still goes to the first one.
  n = std::max(0, std::min(n, E->GetStrings().Count() - 1));
  FfmGoto->hide();
  MsgStatus(FormatMessage(txtStatusGotoLine, {n + 1}));
  E->DoGotoPos(TPoint{0, n}, TPoint{-1, -1}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert, true);
  E->Update();
  FocusCurrentEditor();
}

void TfmMain::DoDialogGotoBookmark() {
  TKwSynEdit* E = CurrentEditor();
  if (!E) return;
  const TKwStrings& S = E->GetStrings();
  std::vector<std::u16string> items;
  std::vector<int> lines;
  for (int i = 0; i < S.Count(); ++i) {
    if (S.GetLineBookmark(i) == 0) continue;
    items.push_back(MsgScrollHintLine + Utf8ToUtf16(std::to_string(i + 1)) + u": " + S.GetLine(i));
    lines.push_back(i);
  }
  if (items.empty()) {
    MsgStatus(txtErrNoBookmarks);
    return;
  }
  TfmGotoList form(FPlatform, this);
  DoDialogPlaceNearEditor(form);
  form.Items = std::move(items);
  form.exec();
  if (form.ResultIndex < 0 || form.ResultIndex >= int(lines.size())) {
    MsgStatus(txtStatusCancelled);
    return;
  }
  TKwSynEdit* Ed = CurrentEditor();
  if (!Ed) return;
  const int line = std::max(0, std::min(lines[size_t(form.ResultIndex)], Ed->GetStrings().Count() - 1));
  Ed->DoGotoPos(TPoint{0, line}, TPoint{-1, -1}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert, true);
  Ed->Update();
  MsgStatus(FormatMessage(txtStatusGotoLine, {line + 1}));
}

}  // namespace palimpa
