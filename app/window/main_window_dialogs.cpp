// The window's informational and tool dialogs and the commands around them:
// the HTML export, the help pages, the about dialog, the character map and
// the tab colour from the tab menu.
#include <QDir>
#include <QLabel>
#include <charconv>
#include <filesystem>

#include "app/dialogs/about_form.h"
#include "app/dialogs/charmap_form.h"
#include "app/documents/text_commands.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/app_version.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/window/app_commands.h"
#include "app/window/frame_save_dialog.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "app/window/translation.h"
#include "editor/commands.h"
#include "editor/html_export.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/message_box.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Keeps only the last part of the path, extension included: "/docs/notes.txt" gives "notes.txt".
std::string NameWithoutFolder(const std::string& AFileName) {
  return std::filesystem::path(AFileName).filename().string();
}

// The character at the caret (a whole surrogate pair), empty past the end
// of its line.
std::string CharAtCaret(const TKwSynEdit& AEditor) {
  // With several carets there is no single character to report, so the answer is empty, just as
  // for no caret.
  if (AEditor.Carets.Count() != 1) return {};
  const TKwCaretItem& C = *AEditor.Carets.Items(0);
  const TKwStrings& S = AEditor.GetStrings();
  if (!S.IsIndexValid(C.PosY)) return {};
  const std::u16string line = S.GetLine(C.PosY);
  // A caret may stand at or beyond the line's end; on a line of 3 units, PosX 3 already has no
  // character under it.
  if (C.PosX < 0 || size_t(C.PosX) >= line.size()) return {};
  size_t n = 1;
  // A high surrogate takes the following unit with it. With "a" and then a pair the line has 3
  // units; at PosX 1 the check 2 < 3 holds and both units are converted. At the very end of a line
  // it stays a single unit, so substr is never asked for more than the line holds.
  if (line[size_t(C.PosX)] >= 0xD800 && line[size_t(C.PosX)] < 0xDC00 && size_t(C.PosX) + 1 < line.size()) n = 2;
  return Utf16ToUtf8(std::u16string_view(line).substr(size_t(C.PosX), n));
}

}  // namespace

// True means only that the code belongs here: a cancelled dialog or a failed export still returns
// true.
bool TfmMain::DoDialogCommand(int ACode) {
  switch (ACode) {
    case cmd_FileExportToHtml:
      DoExportHtml();
      return true;
    case cmd_DialogCharMap:
      DoDialogCharMap();
      return true;
    case cmd_HelpAbout:
      DoDialogAbout();
      return true;
    case cmd_HelpWiki:
      DoHelpWiki();
      return true;
    case cmd_HelpLexers:
      DoHelpLexers();
      return true;
    case cmd_HelpIssues:
      DoHelpIssues();
      return true;
    case cmd_HelpHotkeys:
      DoHelpHotkeys();
      return true;
    default:
      return false;
  }
}

void TfmMain::DoExportHtml() {
  TEditorFrame* F = CurrentFrame();
  if (!F || !F->IsText()) return;
  // The title serves both as the page's title and as the suggested name, and it keeps the old
  // extension: "notes.txt" is offered as "notes.txt.html".
  const std::string title = F->FileName.empty() ? std::string("untitled") : NameWithoutFolder(F->FileName);
  std::unique_ptr<TFrameSaveDialog> dialog = FSetup.SaveDialog ? FSetup.SaveDialog() : MakeQtFrameSaveDialog(this);
  // The dialog keeps its question before replacing an existing file: the
  // page is written over whatever file the user picks.
  dialog->FileName = title + ".html";
  dialog->InitialDir = QDir::tempPath().toStdString();
  dialog->DefaultExt = "html";
  dialog->Filter = "HTML files|*.htm;*.html";
  // Cancelling leaves here, before the highlighting or the selection has been touched.
  if (!dialog->Execute()) return;
  const std::string target = dialog->FileName;

  TKwSynEdit& E = F->Editor();
  // Colours as the lexer gives them, not as the caret's block lights them;
  // lines not parsed yet would come out plain.
  if (F->Adapter) {
    F->Adapter->DynamicHiliteEnabled = false;
    // The argument is the last line's index, 99 for 100 lines; max keeps it at 0 when there are no
    // lines.
    F->Adapter->ParseUpToLine(std::max(0, E.GetStrings().Count() - 1), true);
  }
  // The selection is dropped before the page is made and is not put back afterwards.
  E.DoCommand(cCmdSelectionCancelSelection, u"");
  const TKwHtmlExportResult written =
      EditorExportToHtml(E, target, title, AppUiOps.export_html_font_name, AppUiOps.export_html_font_size,
                         AppUiOps.export_html_numbers, GetAppColor("ExportHtmlBg"), GetAppColor("ExportHtmlNumbers"));
  // Comes before the result is checked, so a failed write restores the highlighting too. The value
  // is taken from the global option, not from what the adapter had before the export.
  if (F->Adapter) F->Adapter->DynamicHiliteEnabled = AppEditorOps.lexer_dynamic_hilite;
  UpdateFrame(*F, false);
  if (!written) {
    MsgBox(txtErrCannotSaveFile + "\r" + target + "\r\r" + written.Error, cMbOk | cMbIconError);
    return;
  }
  if (MsgBox(txtAskOpenCreatedDocument, cMbOkCancel | cMbIconQuestion) != cIdOk) return;
  DoOpenUrl(Utf8ToUtf16(target));
}

void TfmMain::DoHelpWiki() { DoOpenUrl(Utf8ToUtf16(std::string(cAppWebSite) + "/wiki")); }

void TfmMain::DoHelpIssues() { DoOpenUrl(Utf8ToUtf16(std::string(cAppWebSite) + "/issues")); }

void TfmMain::DoHelpLexers() { DoFileOpen(GetAppPath(cPathReadmeHelpLexers)); }

void TfmMain::DoHelpHotkeys() { MsgBox(txtKeysHelp, cMbOk | cMbIconInfo); }

void TfmMain::DoDialogAbout() {
  TfmAbout form(FPlatform, this);
  LocalizeFromLanguageFile(form);
  // Set after the localisation, so the label ends up with the version whatever the language file
  // holds.
  form.labelVer->setText(cAppExeVersion);
  form.exec();
}

void TfmMain::DoDialogCharMap() {
  if (!FfmCharmaps) {
    FfmCharmaps = new TfmCharmaps(this);
    FfmCharmaps->OnInsert = [this](const std::string& AText) {
      // Frame and editor are looked up at each insertion: the form outlives this call, and the
      // current tab may have changed since it was opened.
      TEditorFrame* F = CurrentFrame();
      TKwSynEdit* E = CurrentEditor();
      if (!F || !E || E->Carets.Count() == 0) return;
      // The typing command inserts at every caret.
      E->DoCommand(cCmdTyping, Utf8ToUtf16(AText));
      UpdateFrame(*F, true);
      UpdateStatus();
    };
    // Made once: later languages reach it through the window's localisation.
    LocalizeFromLanguageFile(*FfmCharmaps);
  }
  TKwSynEdit* E = CurrentEditor();
  // Refreshed on each call, before the form is shown, because the form itself is reused.
  FfmCharmaps->InitialChar = E ? CharAtCaret(*E) : std::string();
  FfmCharmaps->show();
  FfmCharmaps->raise();
  FfmCharmaps->activateWindow();
}

// The plug-in answers in text, and only a whole decimal int counts: "255" gives 255, while
// "255px", "None", an empty answer or a number too large for int gives -1.
int TfmMain::DoDialogColorPalette(int AColor) {
  std::string caption = "Colors";
  if (TIniFile ini; LoadCurrentTranslation(ini)) caption = ini.ReadString("d_tab_color", "_", caption);
  const std::string answer = FPlugins->DoPyModuleFunction("plim_palette", "dlg_color_palette",
                                                          {StrToPythonLiteral(caption), std::to_string(AColor)});
  if (answer.empty() || answer == "None") return -1;
  int value = -1;
  const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  // Both checks are needed: from_chars reports success for "255px" too, but stops before the "p".
  return ec == std::errc() && end == answer.data() + answer.size() ? value : -1;
}

void TfmMain::mnuTabColorClick() {
  TEditorFrame* F = FrameOfPopupTab();
  if (!F) return;
  const int color = DoDialogColorPalette(int(F->TabColor));
  // -1 means no choice was made, and the tab keeps its present colour.
  if (color != -1) F->SetTabColor(uint32_t(color));
}

}  // namespace palimpa
