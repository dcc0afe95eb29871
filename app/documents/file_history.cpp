// The per-file history file and the frames' part in it.
#include "app/documents/file_history.h"

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/message_box.h"

namespace palimpa {

// Keeps the remembered state of files in one JSON file, keyed by file name with its slashes
// replaced. The constructor loads it, Get and Put work on the copy in memory, and only Close
// writes it back. A limit of 1 or less turns the history off, and then every method does nothing.
// The free functions below connect this to frames, either one at a time or in a batch.
TFileHistory::TFileHistory(std::string APath, int AMaxFiles) : FPath(std::move(APath)), FMaxFiles(AMaxFiles) {
  if (FMaxFiles <= 1) return;
  FConfig.LoadFile(FPath);
  if (FConfig.IsInvalid()) {
    MsgBox(txtErrCannotReadConfig + "\r" + FPath, cMbOk);
    return;
  }
  // Reached only after a good load, so a broken file is never overwritten by Close.
  FUsable = true;
}

std::optional<TFileState> TFileHistory::Get(const std::string& AFileName, const TFileState& ACurrent) const {
  if (!FUsable || AFileName.empty()) return std::nullopt;
  return ReadFileState(FConfig, TJsonKey::Members({FilenameSlashesToBars(AFileName)}), ACurrent);
}

void TFileHistory::Put(const std::string& AFileName, const TFileState& AState) {
  if (!FUsable || AFileName.empty()) return;
  const std::string key = FilenameSlashesToBars(AFileName);
  // The file's own entry goes first, so it is neither counted against the limit nor left in its
  // old place.
  FConfig.Delete(TJsonKey::Members({key}));
  std::vector<std::string> names = FConfig.MemberNames(TJsonKey::Members({}));
  // Makes room for one new entry by deleting from the front of the list. With a limit of 3 and
  // three names left, one is deleted and the new entry brings the count back to 3.
  for (size_t i = 0; names.size() - i >= size_t(FMaxFiles) && i < names.size(); ++i)
    FConfig.Delete(TJsonKey::Members({names[i]}));
  WriteFileState(FConfig, TJsonKey::Members({key}), AState);
}

// An empty result means success or an unused history. A FileError comes back as its text, for the
// caller to show.
std::string TFileHistory::Close() {
  if (!FUsable) return {};
  try {
    FConfig.SaveIfModified(FPath, {cPrivateFileMode});
  } catch (const FileError& E) {
    return E.what();
  }
  return {};
}

namespace {

bool HasHistory(const TEditorFrame& F) { return F.IsText() && !F.FileName.empty() && !F.LoadedFromSession; }

}  // namespace

void DoSaveHistory(TEditorFrame& AFrame) {
  if (AFrame.FileName.empty() || !AFrame.IsText()) return;
  TFileHistory H(GetAppPath(cPathHistoryFilesJson), AppUiOps.ui_max_history_files);
  H.Put(AFrame.FileName, AFrame.CaptureFileState());
  const std::string error = H.Close();
  if (!error.empty()) MsgBox(txtErrCannotSaveFile + "\r" + error, cMbOk | cMbIconError);
}

// Reads the history file anew on each call.
void DoLoadHistory(TEditorFrame& AFrame) {
  if (AFrame.FileName.empty()) return;
  const TFileHistory H(GetAppPath(cPathHistoryFilesJson), AppUiOps.ui_max_history_files);
  if (auto S = H.Get(AFrame.FileName, AFrame.CaptureFileState())) AFrame.ApplyFileState(*S);
}

std::string SaveHistoryOfFrames(const std::vector<TEditorFrame*>& AFrames) {
  bool any = false;
  // A first pass looks for a frame worth saving, so the file is not even read when there is none.
  // Frames loaded from a session do not count.
  for (const TEditorFrame* F : AFrames) any = any || HasHistory(*F);
  if (!any) return {};
  // One history object serves all frames, so the file is read once and written at most once.
  TFileHistory H(GetAppPath(cPathHistoryFilesJson), AppUiOps.ui_max_history_files);
  for (TEditorFrame* F : AFrames)
    if (HasHistory(*F)) H.Put(F->FileName, F->CaptureFileState());
  return H.Close();
}

}  // namespace palimpa
