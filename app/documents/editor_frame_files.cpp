// The document frame's file work: opening a text or picture file, saving
// with backups, reloading.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "app/documents/editor_frame.h"
#include "app/documents/file_history.h"
#include "app/documents/lexer_names.h"
#include "app/settings/app_paths.h"
#include "app/settings/file_helpers.h"
#include "app/settings/lexer_choice.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/startup_counters.h"
#include "app/settings/string_helpers.h"
#include "app/settings/unchanged_file.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"

namespace palimpa {

namespace {

std::string NameOnly(const std::string& APath) {
  const size_t slash = APath.rfind('/');
  return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

std::string FolderOf(const std::string& APath) {
  const size_t slash = APath.rfind('/');
  return slash == std::string::npos ? std::string() : APath.substr(0, slash);
}

// Copies the file to its backup name with the file's own permission bits, so
// a private file never gets a readable backup.
void CopyToBackup(const std::string& AFile, const std::string& ABackup) {
  struct stat st {};
  if (::stat(AFile.c_str(), &st) != 0) throw FileError("Cannot read " + AFile);
  const mode_t mode = st.st_mode & 0777;
  AtomicWriteFile(ABackup, ReadWholeFile(AFile), {mode});
  ::chmod(ABackup.c_str(), mode);
}

// The per-file history for opening files: a start with many files parses it
// once; it is read again when it changed (a frame that closes rewrites it)
// or when the limit of remembered files changed. A broken file is reported
// once for each state of it.
void LoadHistoryOfOpenedFile(TEditorFrame& AFrame) {
  if (AFrame.FileName.empty()) return;
  static TUnchangedFile file;
  static std::optional<TFileHistory> history;
  static int maxFiles = 0;
  const std::string path = GetAppPath(cPathHistoryFilesJson);
  if (!history || maxFiles != AppUiOps.ui_max_history_files || !file.Unchanged(path)) {
    maxFiles = AppUiOps.ui_max_history_files;
    file.Mark(path);
    if (maxFiles > 1) StartupCounters().CountFileRead(path);
    history.emplace(path, maxFiles);
  }
  if (auto S = history->Get(AFrame.FileName, AFrame.CaptureFileState())) AFrame.ApplyFileState(*S);
}

}  // namespace

void TEditorFrame::ReportFileError(const std::string& AText, const std::string& AFileName) {
  MsgBox(AText + "\r" + AFileName, cMbOk | cMbIconError);
}

bool TEditorFrame::LoadTextKeeping(const std::string& AFileName, std::string& AError) {
  try {
    Editor().LoadFromFile(AFileName);
  } catch (const std::exception& E) {
    AError = E.what();
    return false;
  }
  ++FStateEpoch;
  return true;
}

void TEditorFrame::ResetToUntitled() {
  TKwSynEdit& E = Editor();
  TKwStrings& S = E.GetStrings();
  S.Clear();
  S.AddLine(u"");
  E.DoCaretSingle(0, 0);
  E.Update(true, true);
  SetTabCaption(GetUntitledCaption());
}

void TEditorFrame::DoFileOpen(const std::string& AFileName, bool AReportErrors) {
  if (!StatFile(AFileName).Exists) return;
  SetLexer(nullptr);
  if (IsFileExtInList(AFileName, AppUiOps.picture_types)) {
    MakePictureFrame(AFileName);
    return;
  }
  std::string error;
  if (!LoadTextKeeping(AFileName, error)) {
    if (AReportErrors) ReportFileError(txtErrCannotOpenFile, AFileName);
    ResetToUntitled();
    return;
  }
  SetFileName(AFileName);
  SetTabCaption(NameOnly(AFileName));
  if (FSetup.Library) SetLexer(GetLexerForFilename(*FSetup.Library, AFileName));
  LoadHistoryOfOpenedFile(*this);
  if (IsFileReadOnly(AFileName)) Editor().SetReadOnly(true);
  SetNotifEnabled(AppUiOps.ui_notif);
}

void TEditorFrame::MakePictureFrame(const std::string& AFileName) {
  FIsPicture = true;
  SetTabCaption(NameOnly(AFileName));
  FileName = "?";
  for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(Ed1.get()), static_cast<TKwSynEdit*>(Ed2.get())}) E->SetReadOnly(true);
  HideEditors();
  FPicture = FSetup.LoadPicture ? FSetup.LoadPicture(AFileName) : nullptr;
  PictureFileName = FPicture ? AFileName : std::string();
  Invalidate();
  if (OnChangeCaption) OnChangeCaption(*this);
}

bool TEditorFrame::DoFileSave(bool ASaveAs, TFrameSaveDialog* ADialog,
                              const std::function<bool(const std::string&)>& AIsOpenElsewhere) {
  if (!IsText()) return true;
  if (DoPyEvent(Editor(), cEventOnSaveBefore) == "False") return true;

  std::string target = FileName;
  const bool newName = ASaveAs || FileName.empty();
  if (newName) {
    if (!ADialog) return false;
    ADialog->FileName = NameOnly(FileName);
    ADialog->InitialDir = FolderOf(FileName);
    if (FLexer) {
      ADialog->DefaultExt = LexerFirstExtension(*FLexer);
      ADialog->Filter = LexerDialogFilter(*FLexer, txtAllFiles);
    } else {
      ADialog->DefaultExt = "txt";
      ADialog->Filter.clear();
    }
    if (!ADialog->Execute()) return false;
    target = ADialog->FileName;
    // Two tabs on one file would overwrite each other's text: refuse.
    if (AIsOpenElsewhere && AIsOpenElsewhere(target)) {
      MsgBox(txtErrFileOpenedInOtherTab + "\n" + NameOnly(target) + "\n\n" + txtErrCloseTabFirst,
             cMbOk | cMbIconWarning);
      return false;
    }
  }

  const std::string backup = GetBackupFilename(target, AppUiOps.backup);
  if (!backup.empty() && StatFile(target).Exists) {
    try {
      CopyToBackup(target, backup);
    } catch (const std::exception&) {
      ReportFileError(txtErrCannotSaveFile, backup);
      return false;
    }
  }

  const bool watching = NotifEnabled();
  SetNotifEnabled(false);
  uint32_t attribs = 0;
  FileAttribsClear(target, attribs);
  bool ok = true;
  try {
    Editor().SaveToFile(target);
  } catch (const std::exception&) {
    ok = false;
  }
  FileAttribsRestore(target, attribs);
  ++FStateEpoch;
  if (!ok) {
    // The file on disk is as it was; watch it again from its current state.
    SetNotifEnabled(watching);
    ReportFileError(txtErrCannotSaveFile, target);
    return false;
  }
  if (newName) {
    // Only a written file becomes the document's name.
    SetFileName(target);
    if (FSetup.Library) SetLexer(GetLexerForFilename(*FSetup.Library, target));
    if (OnAddRecent) OnAddRecent(*this);
  }
  // The new facts of the file, so the program's own write is no outside change.
  SetNotifEnabled(watching || (newName && AppUiOps.ui_notif));
  Editor().DoEventChange();
  if (!TabCaptionFromApi) SetTabCaption(NameOnly(target));
  DoPyEvent(Editor(), cEventOnSaveAfter);
  if (OnSaveFile) OnSaveFile(*this);
  return true;
}

void TEditorFrame::DoFileReload() {
  if (FileName.empty() || !IsText()) return;
  TKwSynEdit& E = Editor();
  const std::string lexer = GetLexerName();
  TPoint caret{0, 0};
  if (E.Carets.Count() > 0) caret = {E.Carets.Items(0)->PosX, E.Carets.Items(0)->PosY};
  const int top = E.LineTop();
  const int lastBefore = E.GetStrings().Count() - 1;
  const bool tail = AppUiOps.ui_reload_tail && E.GetStrings().Count() > 0 && caret.Y >= lastBefore;

  // Loaded aside first: an unreadable file leaves the text, name and caption.
  std::string error;
  if (!LoadTextKeeping(FileName, error)) {
    ReportFileError(txtErrCannotOpenFile, FileName);
    return;
  }
  if (IsFileReadOnly(FileName)) E.SetReadOnly(true);
  // The watcher takes the new facts; a frame whose questions were turned
  // off stays unwatched.
  SetNotifEnabled(NotifEnabled());
  const TKwStrings& S = E.GetStrings();
  if (S.Count() == 0) return;
  SetLexerByName(lexer);
  const int last = S.Count() - 1;
  caret.Y = std::min(caret.Y, last);
  int newTop = top;
  if (tail) {
    caret = {0, last};
    newTop = std::max(0, last - std::abs(AppUiOps.find_indent_vert));
  }
  E.SetLineTop(newTop);
  TopLineToRestore = newTop;
  E.DoCaretSingle(caret.X, caret.Y);
  E.Update(true, true);
  if (OnUpdateStatus) OnUpdateStatus(*this);
}

void TEditorFrame::DoFileReloadInEncoding() {
  if (FileName.empty() || !IsText()) return;
  TKwStrings& S = Editor().GetStrings();
  const bool detect = S.DetectEncoding;
  S.DetectEncoding = false;
  std::string error;
  const bool ok = LoadTextKeeping(FileName, error);
  S.DetectEncoding = detect;
  if (!ok) ReportFileError(txtErrCannotOpenFile, FileName);
  Ed2->OptUnprintedVisible = Ed1->OptUnprintedVisible;
  Ed2->OptUnprintedSpaces = Ed1->OptUnprintedSpaces;
  Ed2->OptUnprintedEnds = Ed1->OptUnprintedEnds;
  Ed2->OptUnprintedEndsDetails = Ed1->OptUnprintedEndsDetails;
  Ed1->Update(true);
  Ed2->Update(true);
}

TPixelPoint TEditorFrame::GetPictureSize() const {
  if (!FPicture) return {0, 0};
  return {FPicture->Width(), FPicture->Height()};
}

}  // namespace palimpa
