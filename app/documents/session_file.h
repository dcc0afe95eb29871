// The session file: the open tabs of all groups with their per-file state
// and, for tabs with unsaved changes, their whole text, plus the groups
// layout and the two panels. It is the only copy of unsaved texts, so it is
// replaced atomically (never deleted first), readable by the owner only, and
// a failed write is reported.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/documents/file_state.h"
#include "app/documents/history_file.h"

namespace palimpa {

struct TSessionTab {
  int Number = 0;         // position among all tabs (picture tabs leave gaps)
  bool Modified = false;  // unsaved changes, or untitled and not empty
  std::string File;       // empty: untitled
  int Group = 1;
  std::string Text;       // UTF-8, only when Modified
  int64_t FileAge = 0;    // only when Modified and File is set
  bool HasState = false;  // the tab object holds the per-file keys
  TFileState State;
  friend bool operator==(const TSessionTab&, const TSessionTab&) = default;
};

struct TSessionData {
  TGroupsLayout Groups;
  std::array<int, 6> TabIndex{};
  int GroupActive = 1;
  bool SideShow = true, BottomShow = false;
  int SideSize = 200, BottomSize = 200;
  std::vector<TSessionTab> Tabs;  // in the order they are read or written
  friend bool operator==(const TSessionData&, const TSessionData&) = default;
};

// "000", "001", ...: the member name of a tab (more digits from 1000 up).
std::string SessionTabName(int ANumber);

// The file's text for the data.
std::string SessionToText(const TSessionData& AData);

struct TSessionReadResult {
  bool Exists = false;
  std::string Error;  // the parser's message when the file does not parse
  TSessionData Data;
};

// Reads a session. Tabs come in the order of their numbers (as numbers, so
// 1000 follows 999); members that are not tab objects are skipped. Values
// that are missing keep ADefaults' (panels, layout).
TSessionReadResult ReadSessionText(std::string_view AText, const TSessionData& ADefaults = {});
TSessionReadResult ReadSessionFile(const std::string& APath, const TSessionData& ADefaults = {});

// Writes the session; throws FileError with the reason when it cannot be
// written (the old file is then as it was).
void WriteSessionFile(const std::string& APath, const TSessionData& AData);

// The session file name: empty stays empty; a bare name lies in the
// settings folder; a name with a folder is used as it is.
std::string SessionFileName(const std::string& AName, const std::string& ASettingsFolder);

}  // namespace palimpa
