// The editing commands the main window runs itself rather than an editor:
// the current line to the clipboard, the Tab key's spaces mode, links at the
// caret or under the text menu, the advanced line duplication and the
// auto-completion chooser (both reaching plug-ins first), the plug-in
// queries for a definition and a function hint, the macro recorder's end
// and the console's events, and where an editor's tab sits.
#include <algorithm>

#include "app/documents/text_commands.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "editor/completion_providers.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"
#include "widgets/completion_listbox.h"

namespace palimpa {

namespace {

// How long a function hint stays in the popup status bar.
constexpr int kFuncHintSeconds = 7;

// A lexer name is part of a file name below the completion folder: one that
// could step out of it (a lexer file from an add-on names its lexer) gets no
// list.
bool IsSafeListName(const std::string& AName) {
  return !AName.empty() && AName.find('/') == std::string::npos && AName.find('\\') == std::string::npos &&
         AName.find("..") == std::string::npos;
}

}  // namespace

bool TfmMain::DoEditingCommand(int ACode) {
  TEditorFrame* F = CurrentFrame();
  switch (ACode) {
    case cmd_ClipboardCopyCurrentLine:
      DoCopyLine();
      return true;
    case cmd_ToggleTabulationKeyUsesSpaces:
      if (TKwSynEdit* E = CurrentEditor()) E->OptTabSpaces = !E->OptTabSpaces;
      return true;
    case cmd_UrlOpenUrlAt1StCaret:
    case cmd_UrlCopyUrlAt1StCaret:
    case cmd_UrlOpenUrlOfRightClick:
    case cmd_UrlCopyUrlOfRightClick:
      DoLinkCommand(ACode == cmd_UrlOpenUrlOfRightClick || ACode == cmd_UrlCopyUrlOfRightClick,
                    ACode == cmd_UrlOpenUrlAt1StCaret || ACode == cmd_UrlOpenUrlOfRightClick);
      return true;
    case cmd_DuplicateLineAdvanced:
      DoPluginDuplicateLine();
      return true;
    case cmd_CodeAutoCompletionMenu:
      DoAutoComplete();
      return true;
    case cmd_CodeGoToDefinition:
      DoGotoDefinition();
      return true;
    case cmd_CodeShowFunctionHint:
      DoShowFuncHint();
      return true;
    case cmd_MacrosStartRecording:
      if (F) F->DoMacroStart();
      return true;
    case cmd_MacrosStopRecording:
      if (F) {
        F->DoMacroStop(false);
        DoOnMacro(F->MacroString);
        MsgStatus("");
      }
      return true;
    case cmd_MacrosCancelRecording:
      if (F) F->DoMacroStop(true);
      return true;
    default:
      return false;
  }
}

void TfmMain::DoCopyLine() {
  TKwSynEdit* E = CurrentEditor();
  TClipboard* C = Clipboard();
  if (!E || !C || E->Carets.Count() == 0) return;
  const int line = E->Carets.Items(0)->PosY;
  if (!E->GetStrings().IsIndexValid(line)) return;
  C->SetText(E->GetStrings().GetLine(line));
}

void TfmMain::DoLinkCommand(bool AOfPopup, bool AOpen) {
  TKwSynEdit* E = CurrentEditor();
  if (!E) return;
  std::u16string link;
  if (!AOfPopup) {
    link = EditorGetLinkAtCaret(*E);
  } else if (const TPoint at = FMenus->PopupTextPos(); at.Y >= 0) {
    link = E->GetLinkAtPos(at.X, at.Y);
  }
  if (link.empty()) return;
  if (!AOpen) {
    if (TClipboard* C = Clipboard()) C->SetText(link);
    MsgStatus(txtStatusCopiedLink);
    return;
  }
  // The finder also takes bare "www." addresses; the browser needs a scheme.
  if (link.starts_with(u"www")) link = u"http://" + link;
  // Only web, mail and existing plain files open; the status tells so only
  // when the link really went to the browser.
  if (ClassifyUrl(link) != ukRefused && DoOpenUrl(link)) MsgStatus(txtStatusOpenedBrowser);
}

bool TfmMain::DoOpenUrl(const std::u16string& ALink) {
  const TUrlOpener& open = OpenUrl ? OpenUrl : FPlatform.Services().OpenUrl;
  return open && open(ALink);
}

void TfmMain::DoPluginDuplicateLine() {
  // The plug-in host groups the command's edits into one undo step, and
  // ends the group also when the plug-in fails.
  FPlugins->DoPyCommand("plimx_lib", "duplicate", "");
  if (TEditorFrame* F = CurrentFrame()) UpdateFrame(*F, true);
}

void TfmMain::DoAutoComplete() {
  TEditorFrame* F = CurrentFrame();
  TKwSynEdit* E = CurrentEditor();
  if (!F || !E) return;
  if (FPlugins->DoPyEvent(E, cEventOnComplete, {}) == "True") return;
  if (!F->GetLexer() || E->Carets.Count() != 1) return;
  const TKwCaretItem& caret = *E->Carets.Items(0);
  std::string name = F->LexerNameAtPos({caret.PosX, caret.PosY});
  MsgStatus(txtStatusTryingAutoComplete + " " + name);
  if (name.empty()) return;
  if (name.back() == '_') name.pop_back();
  if (!IsSafeListName(name)) return;
  const bool pascal = name.find("Pascal") != std::string::npos;
  const bool html = AppUiOps.autocomplete_html && name.find("HTML") != std::string::npos;
  const bool css = AppUiOps.autocomplete_css && name == "CSS";
  const std::string lists = GetAppPath(cPathAutocompleteSpec);
  const std::string cssList = lists + "/css_list.ini", htmlList = lists + "/html_list.ini";
  // The popup's form lives inside the editor's window while it shows.
  EnsureCompletionForm();
  if (html) {
    if (CaretInsideStyleTag(*E))
      ShowCompletionCss(*E, cssList);
    else
      ShowCompletionHtml(*E, htmlList);
  } else if (css) {
    ShowCompletionCss(*E, cssList);
  } else {
    ShowCompletionTolvik(*E, GetAppPath(cPathAutocomplete) + "/" + name + ".acp", false, pascal);
  }
}

void TfmMain::DoGotoDefinition() {
  TKwSynEdit* E = CurrentEditor();
  if (!E) return;
  if (FPlugins->DoPyEvent(E, cEventOnGotoDef, {}) != "True") MsgStatus(txtStatusNoGotoDefinition);
}

void TfmMain::DoShowFuncHint() {
  TKwSynEdit* E = CurrentEditor();
  if (!E) return;
  const std::string hint = FPlugins->DoPyEvent(E, cEventOnFuncHint, {});
  if (!hint.empty() && hint != "None") MsgStatusAlt(hint, kFuncHintSeconds);
}

bool TfmMain::DoOnConsole(const std::string& AText) {
  return FPlugins->DoPyEvent(CurrentEditor(), cEventOnConsole, {StrToPythonLiteral(AText)}) != "False";
}

bool TfmMain::DoOnConsoleNav(const std::string& AText) {
  return FPlugins->DoPyEvent(CurrentEditor(), cEventOnConsoleNav, {StrToPythonLiteral(AText)}) != "False";
}

bool TfmMain::DoOnMacro(const std::string& AText) {
  return FPlugins->DoPyEvent(CurrentEditor(), cEventOnMacro, {StrToPythonLiteral(AText)}) != "False";
}

int TfmMain::GetEditorGroupAndTab(const TKwSynEdit& AEditor, int& AGroup, int& ATab) {
  int pages = -1, tab = -1;
  if (TEditorFrame* F = FrameOfEditor(AEditor)) FGroups->PagesAndTabIndexOfControl(F, pages, tab);
  AGroup = pages >= 1 ? pages - 1 : -2;
  ATab = pages >= 1 ? tab : -1;
  return AGroup;
}

void TfmMain::EnsureCompletionForm() {
  if (!FCompletionForm)
    FCompletionForm = std::make_unique<TFormKwSynEditComplete>(CompletionPopup(), FPlatform.Services());
}

}  // namespace palimpa
