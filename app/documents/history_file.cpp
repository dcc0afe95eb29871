// Reading and writing history.json.
#include "app/documents/history_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"

namespace palimpa {

namespace {

// Turns a THistoryState into JSON keys and back. Loading parses the file and hands the result to
// ReadHistory, which fills the state only if parsing worked. Saving loads the file again and sets
// keys on top of it, so that keys it does not set survive; an unparsable file is moved aside
// before a fresh one is started. The groups layout has its own pair of functions because the
// session file uses the same keys.
std::string PageKey(int AIndex, const char* ASuffix) { return "/gr/g" + std::to_string(AIndex + 1) + ASuffix; }

// The order is that of THistoryState::Finder: loading and saving pair the two by index, so moving
// a key here would swap options.
constexpr std::array<const char*, 6> kFinderKeys = {"/finder/regex", "/finder/case",    "/finder/words",
                                                    "/finder/back",  "/finder/confirm", "/finder/wrap"};

bool FileExists(const std::string& APath) {
  struct stat st {};
  // lstat does not follow links: a dangling link counts as a taken name, where rename would have
  // replaced it.
  return ::lstat(APath.c_str(), &st) == 0;
}

}  // namespace

void WriteGroupsLayout(TJsonConfig& C, const TGroupsLayout& L) {
  C.SetInt("groups", L.Mode);
  for (int i = 0; i < 6; ++i) {
    C.SetInt(PageKey(i, "_x"), L.PageWidth[i]);
    C.SetInt(PageKey(i, "_y"), L.PageHeight[i]);
  }
  C.SetInt("/gr/p1_x", L.Panel1Width);
  C.SetInt("/gr/p1_y", L.Panel1Height);
}

void ReadGroupsLayout(const TJsonConfig& C, TGroupsLayout& L) {
  L.Mode = C.GetInt("groups", 1);
  for (int i = 0; i < 6; ++i) {
    L.PageWidth[i] = C.GetInt(PageKey(i, "_x"), L.PageWidth[i]);
    L.PageHeight[i] = C.GetInt(PageKey(i, "_y"), L.PageHeight[i]);
  }
  L.Panel1Width = C.GetInt("/gr/p1_x", L.Panel1Width);
  L.Panel1Height = C.GetInt("/gr/p1_y", L.Panel1Height);
}

THistoryFileResult LoadHistoryFile(const std::string& APath, THistoryState& S) {
  TJsonConfig C;
  C.LoadFile(APath);
  return ReadHistory(C, S);
}

THistoryFileResult ReadHistory(const TJsonConfig& C, THistoryState& S) {
  if (C.IsInvalid()) return {C.Error()};
  // From here on a missing key resets its field to the value written here, whatever S held before;
  // Session and the sizes in Groups are exceptions and keep theirs.
  S.PosX = C.GetInt("/dialog/posx", 100);
  S.PosY = C.GetInt("/dialog/posy", 100);
  S.SizeX = C.GetInt("/dialog/sizex", 800);
  S.SizeY = C.GetInt("/dialog/sizey", 550);
  S.Maximized = C.GetBool("/dialog/max", false);
  S.RecentFiles = C.GetStringList("/recent_files");
  S.ListConsole = C.GetStringList("/list_console");
  S.ListFind = C.GetStringList("/list_find");
  S.ListReplace = C.GetStringList("/list_replace");
  S.FindPosX = C.GetInt("/find/pos_x", 200);
  S.FindPosY = C.GetInt("/find/pos_y", 400);
  S.FindMultiLine = C.GetBool("/find/multi_line", false);
  for (size_t i = 0; i < kFinderKeys.size(); ++i) S.Finder[i] = C.GetBool(kFinderKeys[i], false);
  S.ShowToolbar = C.GetBool("show_toolbar", true);
  S.ShowStatus = C.GetBool("show_status", true);
  S.ShowSidePanel = C.GetBool("show_sidepanel", true);
  S.ShowBottom = C.GetBool("show_bottom", false);
  S.SizeSide = C.GetInt("size_side", 200);
  S.SizeBottom = C.GetInt("size_bottom", 200);
  S.TabLeft = C.GetString("tab_left", "");
  S.ThemeUi = C.GetString("theme_ui", "");
  S.ThemeSyntax = C.GetString("theme_syntax", "");
  S.Lang = C.GetString("lang", "");
  S.Session = C.GetString("session", S.Session);
  ReadGroupsLayout(C, S.Groups);
  return {};
}

std::string MoveAsideUnparsable(const std::string& APath) {
  for (int n = 0; n < 100; ++n) {
    const std::string aside = APath + ".bad" + (n ? std::to_string(n) : std::string());
    // rename replaces an existing target, so a taken name is passed over to keep earlier copies.
    // With ".bad" and ".bad1" taken the result is ".bad2"; after ".bad99" the search gives up with
    // an empty name.
    if (FileExists(aside)) continue;
    return std::rename(APath.c_str(), aside.c_str()) == 0 ? aside : std::string();
  }
  return {};
}

THistoryFileResult SaveHistoryFile(const std::string& APath, const THistoryState& S, const THistoryWriteParts& AParts) {
  THistoryFileResult result;
  TJsonConfig C;
  C.LoadFile(APath);
  if (C.IsInvalid()) {
    const std::string aside = MoveAsideUnparsable(APath);
    // A broken file that cannot be moved ends the save before anything is written, since writing
    // would destroy it.
    if (aside.empty()) return {C.Error()};
    // The save goes on, but Error stays set, so Ok() is false even when the new file is written.
    result.Error = C.Error() + "\rkept as " + aside;
    C = TJsonConfig();
  }
  if (AParts.Window) {
    C.SetBool("/dialog/max", S.Maximized);
    // While the window is maximized the stored bounds stay as they are, so the size to go back to
    // is not lost.
    if (!S.Maximized) {
      C.SetInt("/dialog/posx", S.PosX);
      C.SetInt("/dialog/posy", S.PosY);
      C.SetInt("/dialog/sizex", S.SizeX);
      C.SetInt("/dialog/sizey", S.SizeY);
    }
    C.SetBool("show_toolbar", S.ShowToolbar);
    C.SetBool("show_status", S.ShowStatus);
    C.SetBool("show_sidepanel", S.ShowSidePanel);
    C.SetBool("show_bottom", S.ShowBottom);
    C.SetInt("size_side", S.SizeSide);
    C.SetInt("size_bottom", S.SizeBottom);
    C.SetString("tab_left", S.TabLeft);
  }
  C.SetStringList("/recent_files", S.RecentFiles);
  if (AParts.FindDialog) {
    C.SetStringList("/list_find", S.ListFind);
    C.SetStringList("/list_replace", S.ListReplace);
    if (AParts.FindDialogFloating) {
      C.SetInt("/find/pos_x", S.FindPosX);
      C.SetInt("/find/pos_y", S.FindPosY);
    }
    C.SetBool("/find/multi_line", S.FindMultiLine);
  }
  C.SetStringList("/list_console", S.ListConsole);
  for (size_t i = 0; i < kFinderKeys.size(); ++i) C.SetBool(kFinderKeys[i], S.Finder[i]);
  C.SetString("theme_ui", S.ThemeUi);
  C.SetString("theme_syntax", S.ThemeSyntax);
  C.SetString("lang", S.Lang);
  C.SetString("session", S.Session);
  WriteGroupsLayout(C, S.Groups);
  try {
    C.SaveIfModified(APath, {cPrivateFileMode});
  } catch (const FileError& E) {
    result.Error = result.Error.empty() ? E.what() : result.Error + "\r" + E.what();
  }
  return result;
}

void ClampWindowToScreen(THistoryState& S, int AScreenWidth, int AScreenHeight) {
  // With a screen width of 1920 and SizeX 800, PosX 1900 is beyond 1850 and becomes 1120, while
  // 1850 itself stays. Negative positions are not changed.
  if (S.PosX > AScreenWidth - 70) S.PosX = AScreenWidth - S.SizeX;
  if (S.PosY > AScreenHeight - 70) S.PosY = AScreenHeight - S.SizeY;
}

}  // namespace palimpa
