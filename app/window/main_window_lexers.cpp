// The main window's lexer dialogs: lexer properties, the lexer library, the
// style map (also offered by itself when a document takes a lexer whose
// styles are not all mapped to the theme) and restoring backed-up styles;
// and letting documents go of a lexer that is deleted.
#include <string>
#include <vector>

#include "app/dialogs/lexer_lib_form.h"
#include "app/dialogs/lexer_map_form.h"
#include "app/dialogs/lexer_prop_form.h"
#include "app/dialogs/lexer_restore_form.h"
#include "app/dialogs/lexer_style_form.h"
#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/lexer_library.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/lexer_styles.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/translation.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "platform/base/file_access.h"
#include "platform/base/message_box.h"

namespace palimpa {

namespace {

void ReportSaveError(const std::string& AFile, const FileError& AError) {
  MsgBox(txtErrCannotSaveFile + "\r" + AFile + "\r\r" + AError.what(), cMbOk | cMbIconError);
}

}  // namespace

void TfmMain::InitLexerDialogs() {
  FFrameSetup.CheckLexerStylesMap = [this](TvdSyntAnalyzer& ALexer) { CheckLexerStylesMap(ALexer); };
  // A theme change or the colour dialog themes every lexer again, and the
  // colour dialog's style page edits a style in the lexer style dialog.
  ClearLexerStylesMapCache = [] { DoClearLexerStylesMapCache(); };
  ConfigLexerStyle = [this](TvdSyntaxFormat& AStyle) { return DoDialogLexerStyle(AStyle, this); };
}

bool TfmMain::DoLexerDialogCommand(int ACode) {
  switch (ACode) {
    case cmd_DialogLexerProperties:
      DoDialogLexerProp();
      return true;
    case cmd_DialogLexerLibrary:
      DoDialogLexerLib();
      return true;
    case cmd_DialogLexerStylesMap:
      DoDialogLexerMap();
      return true;
    case cmd_DialogRestoreLexerStyles:
      DoDialogRestoreLexerStyles();
      return true;
    default:
      return false;
  }
}

void TfmMain::CheckLexerStylesMap(TvdSyntAnalyzer& ALexer) {
  TvdSyntAnalyzer* bad = nullptr;
  if (DoCheckLexerStylesMap(&ALexer, bad)) return;
  // The document takes its lexer whatever becomes of the mapping.
  try {
    DoDialogLexerStylesMap(bad, this);
  } catch (const FileError& e) {
    ReportSaveError(GetLexmapFilename(bad->LexerName()), e);
  }
}

void TfmMain::LexersChanged() {
  FMenus->UpdateMenuLexers();
  if (TEditorFrame* F = CurrentFrame()) UpdateFrame(*F, false);
  UpdateStatus();
}

void TfmMain::DoDialogLexerProp() {
  TEditorFrame* F = CurrentFrame();
  TvdSyntAnalyzer* lexer = F ? F->GetLexer() : nullptr;
  if (!lexer) return;
  const std::string oldName = lexer->LexerName();
  if (!DoShowDialogLexerProp(FPlatform, this, lexer, AppEditorOps.font_name, AppEditorOps.font_size,
                             GetAppPath(cPathLexerStylesBackup)))
    return;
  try {
    SaveEditedLexer(*lexer, oldName);
  } catch (const FileError& e) {
    ReportSaveError(GetLexerFilename(lexer->LexerName()), e);
  }
  LexersChanged();
}

void TfmMain::DoDialogLexerLib() {
  if (!FLexers) return;
  TfmLexerLib form(*FLexers, this);
  LocalizeFromLanguageFile(form);
  form.OnConfig = [this](TvdSyntAnalyzer& ALexer) {
    return DoShowDialogLexerProp(FPlatform, this, &ALexer, AppEditorOps.font_name, AppEditorOps.font_size,
                                 GetAppPath(cPathLexerStylesBackup));
  };
  // Documents built on the lexer let go of it before it goes (those of
  // lexers linking it are cleared by the lexer itself as it leaves them).
  form.OnLexerDeleting = [this](TvdSyntAnalyzer& ALexer) {
    for (TEditorFrame* F : Frames())
      if (F->GetLexer() == &ALexer) {
        F->SetLexer(nullptr);
        UpdateFrame(*F, false);
      }
  };
  if (DoShowDialogLexerLib(form)) LexersChanged();
}

void TfmMain::DoDialogLexerMap() {
  TEditorFrame* F = CurrentFrame();
  TvdSyntAnalyzer* lexer = F ? F->GetLexer() : nullptr;
  try {
    if (!DoDialogLexerStylesMap(lexer, this)) return;
  } catch (const FileError& e) {
    ReportSaveError(GetLexmapFilename(lexer->LexerName()), e);
    return;
  }
  // Every document takes its lexer again, so the new colours show.
  for (TEditorFrame* Frame : Frames()) {
    if (!Frame->GetLexer() || !Frame->Adapter) continue;
    Frame->Adapter->AssignLexer(Frame->GetLexer());
    UpdateFrame(*Frame, false);
  }
}

void TfmMain::DoDialogRestoreLexerStyles() {
  TfmLexerStylesRestore form(this);
  LocalizeFromLanguageFile(form);
  form.StylesFilename = GetAppPath(cPathLexerStylesBackup);
  if (form.exec() != QDialog::Accepted) return;
  for (const std::string& name : form.CheckedNames()) {
    TvdSyntAnalyzer* lexer = FLexers ? FLexers->FindAnalyzer(name) : nullptr;
    if (!lexer) {
      MsgBox(txtErrLexerNotInLibrary + " " + name, cMbOk);
      continue;
    }
    try {
      LoadLexerStylesFromIni(*lexer, form.StylesFilename);
      SaveLexerToFile(lexer);
    } catch (const FileError& e) {
      ReportSaveError(GetLexerFilename(lexer->LexerName()), e);
    }
  }
  if (TEditorFrame* F = CurrentFrame()) UpdateFrame(*F, false);
}

}  // namespace palimpa
