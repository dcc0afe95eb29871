// history.json: the main window's state from one run to the next (bounds,
// bars and panels, recent files, input histories, finder options, themes,
// language, the session name, the groups layout). The window fills and reads
// a THistoryState; this file owns the keys, their defaults and the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_config.h"

namespace palimpa {

// The layout of the editor groups, shared with the session file.
struct TGroupsLayout {
  int Mode = 1;
  std::array<int, 6> PageWidth{}, PageHeight{};
  int Panel1Width = 0, Panel1Height = 0;
  friend bool operator==(const TGroupsLayout&, const TGroupsLayout&) = default;
};

struct THistoryState {
  bool Maximized = false;
  int PosX = 100, PosY = 100, SizeX = 800, SizeY = 550;
  bool ShowToolbar = true, ShowStatus = true, ShowSidePanel = true, ShowBottom = false;
  int SizeSide = 200, SizeBottom = 200;
  std::string TabLeft;
  std::vector<std::string> RecentFiles;  // newest first
  std::vector<std::string> ListFind, ListReplace, ListConsole;
  int FindPosX = 200, FindPosY = 400;
  bool FindMultiLine = false;
  // regex, case, words, back, confirm, wrap
  std::array<bool, 6> Finder{};
  std::string ThemeUi, ThemeSyntax, Lang, Session;
  TGroupsLayout Groups;
  friend bool operator==(const THistoryState&, const THistoryState&) = default;
};

// What the window has to write this time: keys left out keep the values the
// file already holds.
struct THistoryWriteParts {
  bool Window = true;  // off in full-screen mode: bounds, bars, panel sizes
  bool FindDialog = false;
  bool FindDialogFloating = false;  // its position only while it is a window of its own
};

void WriteGroupsLayout(TJsonConfig& AConfig, const TGroupsLayout& ALayout);
// Keys that are missing keep the values of ALayout.
void ReadGroupsLayout(const TJsonConfig& AConfig, TGroupsLayout& ALayout);

// The result of a read or write: an empty error is success.
struct THistoryFileResult {
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

// Reads the file into AState; a missing file leaves the defaults. A file that
// cannot be read or parsed leaves the defaults too and says why.
THistoryFileResult LoadHistoryFile(const std::string& APath, THistoryState& AState);
// The same for a loaded file.
THistoryFileResult ReadHistory(const TJsonConfig& AConfig, THistoryState& AState);

// Writes AState into the file (the keys of AParts; everything else in the
// file stays), atomically and readable by the owner only. A file that
// failed to parse is never written over: it is kept beside as "<name>.bad"
// (the error says so) and a fresh file is written.
THistoryFileResult SaveHistoryFile(const std::string& APath, const THistoryState& AState,
                                   const THistoryWriteParts& AParts);

// Moves a file that could not be parsed aside ("<name>.bad", then
// "<name>.bad1", ...) so that nothing of it is lost; returns the new name,
// empty when it could not be moved.
std::string MoveAsideUnparsable(const std::string& APath);

// The left-top corner kept on a screen of the given size (a window more than
// 70 pixels past the right or bottom edge comes back to it).
void ClampWindowToScreen(THistoryState& AState, int AScreenWidth, int AScreenHeight);

}  // namespace palimpa
