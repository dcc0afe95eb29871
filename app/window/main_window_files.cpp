// The main window's file commands: opening a file into a tab (the one road
// every other way of opening takes), the open dialog, saving all, reopening,
// closing sets of tabs, closing with deleting the file, the recent files,
// the program's own settings files and copying a tab's file name.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/documents/file_history.h"
#include "app/documents/text_commands.h"
#include "app/settings/app_paths.h"
#include "app/settings/file_helpers.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "app/window/save_tabs.h"
#include "app/window/save_tabs_dialog.h"
#include "lexer/adapter/adapter_vandor.h"
#include "platform/base/clipboard.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

constexpr int64_t kMegabyte = 1048576;

std::string NameOnly(const std::string& APath) { return std::filesystem::path(APath).filename().string(); }
std::string FolderOf(const std::string& APath) { return std::filesystem::path(APath).parent_path().string(); }

bool IsFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(APath, ec);
}

std::string WorkingFolder() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::string("/") : p.string();
}

// A frame with a real file behind it (not untitled, not a picture).
bool HasFile(const TEditorFrame& F) { return F.IsText() && !F.FileName.empty(); }

}  // namespace

TEditorFrame* TfmMain::DoFileOpen(const std::string& AFileName, int AGroup) {
  AppLastAddonFolder().clear();
  if (FClosing) return nullptr;
  if (AFileName.empty()) return DoFileNew(AGroup);
  const std::string name = AbsoluteFileName(AFileName, WorkingFolder());
  const TFileStat stat = StatFile(name);
  if (!stat.Exists || IsFolder(name)) {
    MsgBox(txtErrCannotFindFile + "\r" + name, cMbOk | cMbIconError);
    return nullptr;
  }
  // Add-on archives go to the plug-in host's installer when there is one
  // (the extension as written, so "A.ZIP" is opened as a file).
  if (std::filesystem::path(name).extension() == ".zip" && FPlugins->InstallAddon(name)) return nullptr;
  if (FAllowOnOpenPre)
    if (TEditorFrame* C = CurrentFrame(); C && C->IsText())
      if (C->DoPyEvent(C->Editor(), cEventOnOpenBefore, {StrToPythonLiteral(name)}) == "False") return nullptr;
  if (!IsFileExtInList(name, AppUiOps.picture_types) && AppUiOps.ui_non_text != 1) {
    bool oem = false;
    if (!IsFileContentText(name, AppUiOps.ui_non_text_buffer, false, oem)) {
      if (AppUiOps.ui_non_text == 2) return nullptr;
      if (AppUiOps.ui_non_text == 0 &&
          MsgBox(FormatMessage(txtAskOpenNotText, {name}), cMbOkCancel | cMbIconWarning) != cIdOk)
        return nullptr;
    }
  }
  if (stat.Size / kMegabyte >= AppUiOps.ui_max_size_open) {
    MsgBox(txtErrFileTooBig + "\r" + name, cMbOk | cMbIconWarning);
    return nullptr;
  }
  // File names are compared as the file system does: exactly.
  for (TEditorFrame* F : Frames())
    if (F->FileName == name) {
      const int g = GroupOfFrame(*F);
      TKwTabs& T = FGroups->Pages(g).Tabs;
      for (int i = 0; i < T.TabCount(); ++i)
        if (FrameOfTab(&T, i) == F) T.SetTabIndex(i);
      FGroups->PagesCurrent = &FGroups->Pages(g);
      EditorFocus(F->Editor());
      UpdateCaption();
      UpdateStatus();
      return F;
    }
  // An empty untouched tab of the group is reused for the file.
  TEditorFrame* F = CurrentFrame();
  const bool reuse = F && F->FileName.empty() && F->IsText() && F->IsEmpty() && !F->Modified &&
                     (AGroup == 0 || GroupOfFrame(*F) == AGroup);
  if (!reuse) {
    F = &NewFrame(AGroup);
    F->SetTabCaption(NameOnly(name));
  }
  F->DoFileOpen(name, true);
  UpdateCaption();
  UpdateStatus();
  SetStatusMessage(txtStatusOpened + " " + NameOnly(name));
  F->DoPyEvent(F->Editor(), cEventOnOpen);
  if (!reuse) EditorFocus(F->Editor());
  return F;
}

TEditorFrame* TfmMain::OpenOrOfferToCreate(const std::string& AFileName, int AGroup) {
  if (!StatFile(AFileName).Exists) {
    if (MsgBox(FormatMessage(txtAskCreateMissingFile, {AFileName}), cMbOkCancel | cMbIconQuestion) != cIdOk)
      return nullptr;
    // A folder that is not there, or one the user may not write: said, and
    // nothing is opened.
    if (!CreateEmptyFile(AFileName, false)) {
      MsgBox(txtErrCannotSaveFile + "\r" + AFileName, cMbOk | cMbIconError);
      return nullptr;
    }
  }
  return DoFileOpen(AFileName, AGroup);
}

void TfmMain::DoFileOpenDialog() {
  TEditorFrame* F = CurrentFrame();
  std::string folder = F && HasFile(*F) ? FolderOf(F->FileName) : "";
  if (folder.empty()) folder = !AppUiOps.ui_initial_dir.empty() ? AppUiOps.ui_initial_dir : FLastDir;
  std::vector<std::string> names;
  if (FSetup.OpenDialog) {
    names = FSetup.OpenDialog(folder);
  } else {
    for (const QString& N : QFileDialog::getOpenFileNames(this, QString(), QString::fromStdString(folder)))
      names.push_back(N.toStdString());
  }
  if (names.empty()) return;
  FLastDir = FolderOf(names.front());
  if (names.size() == 1) {
    OpenOrOfferToCreate(names.front());
    return;
  }
  for (const std::string& N : names) DoFileOpen(N);
}

void TfmMain::DoFileSaveAll() {
  // Every modified tab, also after one whose save failed or was cancelled:
  // the others' texts are written all the same.
  for (TEditorFrame* F : Frames())
    if (F->Modified) DoFileSave(*F, false);
}

void TfmMain::DoFileReopen() {
  TEditorFrame* F = CurrentFrame();
  if (!F || !HasFile(*F)) return;
  if (F->Modified &&
      MsgBox(FormatMessage(txtAskReloadModifiedTab, {F->FileName}), cMbOkCancel | cMbIconQuestion) != cIdOk)
    return;
  const bool readOnly = F->GetReadOnly();
  const std::string lexer = F->GetLexerName();
  F->SetReadOnly(false);
  F->DoFileReload();
  F->SetLexerByName(lexer);
  F->SetReadOnly(readOnly);
  UpdateStatus();
  SetStatusMessage(txtStatusReopened + " " + NameOnly(F->FileName));
}

void TfmMain::DoFileCloseAndDelete() {
  TEditorFrame* F = CurrentFrame();
  if (!F || !HasFile(*F)) return;
  const std::string name = F->FileName;
  if (MsgBox(txtAskCloseAndDeleteFile + "\r" + name, cMbOkCancel | cMbIconWarning) != cIdOk) return;
  if (!DoCloseTabs(tabCloseCurrent)) return;
  // A tab kept open (its save failed) keeps its file too.
  if (IsFilenameOpened(name)) return;
  std::error_code ec;
  std::filesystem::remove(name, ec);
  if (ec) MsgBox(name + "\r\r" + ec.message(), cMbOk | cMbIconError);
}

bool TfmMain::DoCloseTabs(TKwTabCloseId AId, bool AForPopupMenu) {
  const bool ok = FGroups->CloseTabs(AId, AForPopupMenu);
  PruneFrames();
  if (TEditorFrame* F = CurrentFrame(); F && F->IsText()) EditorFocus(F->Editor());
  UpdateCaption();
  UpdateStatus();
  return ok;
}

void TfmMain::DoOnTabClose(TKwTabs* ATabs, int AIndex, bool& ACanClose, bool& ACanContinue) {
  TEditorFrame* F = FrameOfTab(ATabs, AIndex);
  if (!F || FClosing) return;
  // The last empty tab stays.
  if (F->IsText() && F->IsEmpty() && !F->Modified && Frames().size() == 1) {
    ACanClose = false;
    return;
  }
  int answer = cIdOk;
  bool saved = true;
  if (F->Modified) {
    answer = MsgBox(FormatMessage(txtAskSaveModifiedTab, {F->TabCaption}),
                    (ACanContinue ? cMbYesNoCancel : cMbOkCancel) | cMbIconQuestion);
    if (answer == cIdYes || answer == cIdOk) saved = DoFileSave(*F, false);
  }
  ACanClose = answer != cIdCancel && saved;
  ACanContinue = answer != cIdCancel;
  if (!ACanClose) return;
  FrameAddRecent(*F);
  // No parse runs on for a document that goes.
  if (F->Adapter) F->Adapter->Stop();
  // The frame goes once the strip is done with its tab.
  QTimer::singleShot(0, this, [this] { PruneFrames(); });
}

bool TfmMain::IsFilenameOpened(const std::string& AName) {
  if (AName.empty()) return false;
  const auto frames = Frames();
  return std::any_of(frames.begin(), frames.end(), [&](TEditorFrame* F) { return F->FileName == AName; });
}

void TfmMain::FrameAddRecent(TEditorFrame& AFrame, bool AWriteHistory) {
  if (!HasFile(AFrame) || AFrame.LoadedFromSession) return;
  if (AWriteHistory) DoSaveHistory(AFrame);
  std::erase(FListRecents, AFrame.FileName);
  FListRecents.insert(FListRecents.begin(), AFrame.FileName);
  if (FListRecents.size() > size_t(std::max(0, AppUiOps.ui_max_history_menu)))
    FListRecents.resize(size_t(std::max(0, AppUiOps.ui_max_history_menu)));
  if (FMenus) FMenus->UpdateMenuRecents(nullptr);
}

void TfmMain::MenuRecentsClick(int AIndex) {
  if (AIndex < 0 || AIndex >= int(FListRecents.size())) return;
  const std::string name = FListRecents[size_t(AIndex)];
  if (StatFile(name).Exists) {
    DoFileOpen(name);
    return;
  }
  MsgBox(txtErrCannotFindFile + "\r" + name, cMbOk | cMbIconError);
  FListRecents.erase(FListRecents.begin() + AIndex);
  if (FMenus) FMenus->UpdateMenuRecents(nullptr);
}

void TfmMain::DoClearRecentFiles() {
  FListRecents.clear();
  if (FMenus) FMenus->UpdateMenuRecents(nullptr);
  std::error_code ec;
  std::filesystem::remove(GetAppPath(cPathHistoryFilesJson), ec);
}

void TfmMain::MenuMainClick(int ACode) {
  TEditorFrame* F = CurrentFrame();
  const bool editorFocused =
      F && F->IsText() &&
      ((F->Ed1->Host() && F->Ed1->Host()->Focused()) || (F->Ed2->Host() && F->Ed2->Host()->Focused()));
  // Editor commands (flag bits and all) act on an editor the user works in,
  // never on one behind, say, a focused tree.
  if (IsEditorCommandCode(ACode) && ACode > 0 && !editorFocused) return;
  if (F && F->IsText())
    F->Editor().DoCommand(ACode, u"");
  else
    DoCommand(ACode);
  if (F = CurrentFrame(); F && F->IsText()) F->Editor().Invalidate();
  UpdateStatus();
}

bool TfmMain::DoFileCommand(int ACode) {
  TEditorFrame* F = CurrentFrame();
  // A settings file, created as an empty object when missing, then opened.
  auto openConfig = [this](const std::string& AName, bool ACreate) {
    if (ACreate && !CreateEmptyFile(AName, true)) {
      MsgBox(txtErrCannotSaveFile + "\r" + AName, cMbOk | cMbIconError);
      return;
    }
    DoFileOpen(AName);
  };
  auto copyText = [this](const std::string& AText) {
    if (TClipboard* C = FPlatform.Services().Clipboard) C->SetText(QString::fromStdString(AText).toStdU16String());
  };
  switch (ACode) {
    case cmd_FileNewFile:
      DoFileNew();
      break;
    case cmd_FileOpenFile:
      DoFileOpenDialog();
      break;
    case cmd_FileOpenFileIgnorePlugins: {
      FAllowOnOpenPre = false;
      struct TRestore {
        bool& Flag;
        ~TRestore() { Flag = true; }
      } restore{FAllowOnOpenPre};
      DoFileOpenDialog();
      break;
    }
    case cmd_FileSaveFile:
      if (F && (F->Modified || F->FileName.empty())) DoFileSave(*F, false);
      break;
    case cmd_FileSaveFileAs:
      if (F) DoFileSave(*F, true);
      break;
    case cmd_FileSaveAllTabs:
      DoFileSaveAll();
      break;
    case cmd_FileReopen:
      DoFileReopen();
      break;
    case cmd_FileCloseTab:
      DoCloseTabs(tabCloseCurrent);
      break;
    case cmd_FileCloseOtherTabsThisGroup:
      DoCloseTabs(tabCloseOthersThisPage);
      break;
    case cmd_FileCloseOtherTabsAllGroups:
      DoCloseTabs(tabCloseOthersAllPages);
      break;
    case cmd_FileCloseAllTabs:
      DoCloseTabs(tabCloseAll);
      break;
    case cmd_FileCloseTabDeleteFile:
      DoFileCloseAndDelete();
      break;
    case cmd_FileQuitProgram:
      close();
      break;
    case cmd_DialogSaveTabs:
      // The close's question without the close: Save writes the checked
      // tabs; every other answer leaves everything as it is.
      if (CountModifiedFrames() > 0) {
        std::unique_ptr<TSaveTabsDialog> own;
        TSaveTabsDialog* dialog = FSetup.SaveTabs ? FSetup.SaveTabs : (own = MakeQtSaveTabsDialog(this)).get();
        DoDialogSaveTabs(Frames(), *dialog, false, [this](TEditorFrame& AFrame) { return DoFileSave(AFrame, false); });
      }
      break;
    case cmd_SettingsClearRecentFilesHistory:
      DoClearRecentFiles();
      break;
    case cmd_SettingsOpenDefaultConfig:
      openConfig(GetAppPath(cPathDefaultJson), false);
      break;
    case cmd_SettingsOpenUserConfig:
      openConfig(GetAppPath(cPathUserJson), true);
      break;
    case cmd_SettingsOpenFileTypesConfig:
      openConfig(GetAppPath(cPathFiletypesJson), true);
      break;
    case cmd_SettingsOpenLexerOverrideConfig:
      if (F && F->IsText() && !F->GetLexerName().empty()) openConfig(GetLexerOptionsFilename(F->GetLexerName()), true);
      break;
    // An untitled tab puts empty text on the clipboard.
    case cmd_ClipboardCopyFullFilepath:
      if (F) copyText(HasFile(*F) ? F->FileName : std::string());
      break;
    case cmd_ClipboardCopyFilepathOnly:
      if (F) copyText(HasFile(*F) ? FolderOf(F->FileName) : std::string());
      break;
    case cmd_ClipboardCopyFilenameOnly:
      if (F) copyText(HasFile(*F) ? NameOnly(F->FileName) : std::string());
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace palimpa
