// "history files.json": the remembered state of each file, one member per
// file name (slashes turned into "|"), oldest first, at most
// ui_max_history_files members. Writing many frames (all open tabs at exit)
// reads and writes the file once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/documents/file_state.h"
#include "platform/base/json_config.h"

namespace palimpa {

class TEditorFrame;

// The file opened for a batch of reads and writes. A file that cannot be
// read or parsed is reported once ("Cannot read/parse config:") and is then
// neither read nor written.
class TFileHistory {
 public:
  // AMaxFiles of 0 or 1 switches the history off (nothing read or written).
  TFileHistory(std::string APath, int AMaxFiles);
  bool Usable() const { return FUsable; }
  // The entry of a file, nothing when it has none.
  std::optional<TFileState> Get(const std::string& AFileName, const TFileState& ACurrent) const;
  // Makes the file's entry the newest, dropping the oldest beyond the limit.
  void Put(const std::string& AFileName, const TFileState& AState);
  // Writes the file when something changed (atomically, owner-only for a new
  // file). Returns the error text, empty on success.
  std::string Close();

 private:
  std::string FPath;
  int FMaxFiles;
  bool FUsable = false;
  TJsonConfig FConfig;
};

// The per-file history of one frame (skipped for untitled frames).
void DoSaveHistory(TEditorFrame& AFrame);
void DoLoadHistory(TEditorFrame& AFrame);
// All frames at once, in order; frames from a session, pictures and untitled
// frames are skipped. Returns the error text of the write, empty on success.
std::string SaveHistoryOfFrames(const std::vector<TEditorFrame*>& AFrames);

}  // namespace palimpa
