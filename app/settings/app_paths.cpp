// Program folders on Linux, the per-lexer file names and the message box.
#include "app/settings/app_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/settings/lexer_map_files.h"
#include "app/settings/startup_counters.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"

namespace palimpa {

namespace {

namespace fs = std::filesystem;

// Decides at start where the program's files lie and then answers path questions from that one
// decision. InitAppDirs tests the executable's folder, picks portable or per-user folders, copies
// shipped files in the second case and stores the result in the single TAppDirs behind Dirs().
// GetAppPath turns a kind into a path from that state, and the lexer and language file names are
// built on top of it. The settings folder is made when a path in it is first asked for, so even a
// plain query can touch the disk. The state has no lock.
struct TAppDirs {
  bool Portable = true;
  std::string ProgramFolder = ".";
  std::string BaseFolder = ".";
  std::string SettingsFolder = "./settings";
  std::string ShippedFolder;
  // Set by GetAppPath once EnsureFolder succeeds. It belongs to the current SettingsFolder, so it
  // has to start false again when the folders are decided anew.
  bool SettingsMade = false;
  std::string LastAddonFolder;
  std::string LanguageName;
  // Not owned, so the box must outlive its use here or be reset with SetAppMessageBox.
  TMessageBox* Box = nullptr;
};

// The folders of the run: fixed by InitAppDirs, read by everybody.
TAppDirs& Dirs() {
  // Built on the first call. A path asked for before InitAppDirs therefore comes from the defaults
  // above: portable mode in the current directory.
  static TAppDirs d;
  return d;
}

bool IsFolder(const std::string& APath) {
  struct stat st;
  // stat follows symbolic links, so a link to a folder counts as a folder; a missing path gives
  // false.
  return ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& APath) {
  struct stat st;
  return ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& APath) {
  // "/usr/bin/palimpa" gives "/usr/bin", "/palimpa" gives "/" and a bare "palimpa" gives ".", so
  // the result can always take a "/" and a name after it.
  const size_t slash = APath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return APath.substr(0, slash);
}

std::string ExecutableFromProc() {
  std::vector<char> buf(4096);
  // readlink writes no terminating zero, so the string is built from the returned length. On
  // failure the fallback "./palimpa" makes the program folder ".".
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), size_t(n)) : std::string("./palimpa");
}

// An XDG folder variable counts only when it is an absolute path.
std::string XdgFolder(const TAppDirsSetup& ASetup, const char* AName, const std::string& AHome, const char* AFallback) {
  // With the variable unset and a home of "/home/u", the fallback ".config" gives
  // "/home/u/.config"; the caller adds the program's own folder name.
  const char* v = ASetup.GetEnv(AName);
  if (v && v[0] == '/') return v;
  return AHome + "/" + AFallback;
}

// Tries HOME, then the user's entry in the password database, then "/tmp", so the result is not
// empty unless that entry's folder is.
std::string HomeFolder(const TAppDirsSetup& ASetup) {
  const char* h = ASetup.GetEnv("HOME");
  if (h && h[0] == '/') return h;
  struct passwd pw, *found = nullptr;
  std::vector<char> buf(16384);
  // getpwuid_r returns 0 also when the user has no entry, hence the test of found. pw_dir points
  // into buf, so it is copied into the returned string before buf goes away.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

bool SameContent(const std::string& A, const std::string& B) {
  try {
    // A file that cannot be read counts as different, so SeedFromShipped goes on to try the copy
    // and reports the error if the shipped file is the unreadable one.
    return ReadWholeFile(A) == ReadWholeFile(B);
  } catch (const FileError&) {
    return false;
  }
}

// Copies the shipped files into the per-user base folder: files missing
// there are added; the documentation (settings_default, readme) is brought
// up to date; a file the user has (changed or not) in data or py is never
// replaced. Links and special files in the shipped tree are not followed.
void SeedFromShipped(const std::string& AShipped, const std::string& ABase) {
  ++StartupCounters().FolderScans;
  std::error_code ec;
  fs::recursive_directory_iterator it(AShipped, fs::directory_options::none, ec), end;
  // Errors go into ec instead of being thrown: a shipped folder that cannot be opened, or a failed
  // step, ends the copying quietly and startup goes on.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    // is_regular_file follows links, so a link to a file passes it and needs the second test.
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    const fs::path rel = fs::relative(e.path(), AShipped, ec);
    if (ec) break;
    // The first component decides how the file is treated: "readme/history.txt" gives "readme",
    // which may be refreshed, while "data/lang/x.ini" gives "data", which is just added when
    // missing.
    const std::string top = rel.begin() == rel.end() ? std::string() : rel.begin()->string();
    const std::string target = ABase + "/" + rel.string();
    const bool documentation = top == "settings_default" || top == "readme";
    // The contents are compared for documentation alone; for other files an existing target is
    // enough to skip both reads.
    if (IsFile(target) && (!documentation || SameContent(e.path().string(), target))) continue;
    if (!EnsureFolder(FolderOf(target))) continue;
    try {
      struct stat st;
      mode_t mode = 0644;
      // Keeps the shipped permissions but adds the owner's write bit, as a read-only tree would
      // otherwise yield files the user can't edit: 0444 becomes 0644 and 0555 becomes 0755.
      if (::stat(e.path().c_str(), &st) == 0) mode = (st.st_mode & 0777) | S_IWUSR;
      AtomicWriteFile(target, ReadWholeFile(e.path().string()), {mode});
    } catch (const FileError& err) {
      // One file that fails is reported and the loop goes on with the next.
      std::fprintf(stderr, "palimpa: %s\n", err.what());
    }
  }
}

std::string Join(const std::string& A, const char* B) { return A + "/" + B; }

std::string ReplaceChars(std::string AText, std::string_view AChars) {
  // The cast matters where char is signed: bytes of UTF-8 letters would be negative, count as
  // below 32 and turn into "_".
  for (char& c : AText)
    if (AChars.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32) c = '_';
  return AText;
}

}  // namespace

void InitAppDirs(const TAppDirsSetup& ASetupIn) {
  TAppDirsSetup setup = ASetupIn;
  if (!setup.GetEnv) setup.GetEnv = [](const char* AName) { return static_cast<const char*>(std::getenv(AName)); };
  TAppDirs d;
  // The message box is carried over because the assignment at the end replaces the whole state;
  // the add-on folder and the language name start empty again.
  d.Box = Dirs().Box;
  const std::string exe = setup.ExecutablePath.empty() ? ExecutableFromProc() : setup.ExecutablePath;
  d.ProgramFolder = FolderOf(exe);
  const bool hasLexlib = IsFolder(d.ProgramFolder + "/data/lexlib");
  const bool marker = IsFile(d.ProgramFolder + "/portable");
  // An installed copy in a read-only folder must not run "portable": its
  // settings could never be written.
  d.Portable = (hasLexlib && ::access(d.ProgramFolder.c_str(), W_OK) == 0) || marker;
  if (d.Portable) {
    d.BaseFolder = d.ProgramFolder;
    d.SettingsFolder = Join(d.BaseFolder, "settings");
  } else {
    const std::string home = HomeFolder(setup);
    d.SettingsFolder = XdgFolder(setup, "XDG_CONFIG_HOME", home, ".config") + "/palimpa";
    d.BaseFolder = XdgFolder(setup, "XDG_DATA_HOME", home, ".local/share") + "/palimpa";
    EnsureFolder(d.BaseFolder);
    // For "/usr/bin/palimpa" this is "/usr/share/palimpa". It is preferred to InstallDataFolder,
    // so a moved install tree finds its own files first.
    const std::string beside = FolderOf(d.ProgramFolder) + "/share/palimpa";
    if (IsFolder(beside))
      d.ShippedFolder = beside;
    else if (!setup.InstallDataFolder.empty() && IsFolder(setup.InstallDataFolder))
      d.ShippedFolder = setup.InstallDataFolder;
    if (!d.ShippedFolder.empty()) SeedFromShipped(d.ShippedFolder, d.BaseFolder);
  }
  // Stored last, when every folder is decided, so the accessors do not see a half-filled set.
  Dirs() = std::move(d);
}

bool AppPortableMode() { return Dirs().Portable; }
const std::string& AppProgramFolder() { return Dirs().ProgramFolder; }
const std::string& AppBaseFolder() { return Dirs().BaseFolder; }
const std::string& AppShippedFolder() { return Dirs().ShippedFolder; }
// A reference into the shared state: callers change the value by assigning to it, and
// GetAppPath(cPathLastAddon) returns what they stored.
std::string& AppLastAddonFolder() { return Dirs().LastAddonFolder; }
std::string& AppLanguageName() { return Dirs().LanguageName; }

std::string GetAppPath(TAppPathKind AKind) {
  TAppDirs& d = Dirs();
  const std::string& base = d.BaseFolder;
  // If the folder can't be made, the path is returned all the same and the flag stays false, so
  // the next request tries again.
  auto settings = [&d](const char* AName) {
    // Once made, the folder is not looked at again: every settings path is
    // asked for often (the key map is reloaded on each tab switch).
    if (!d.SettingsMade) d.SettingsMade = EnsureFolder(d.SettingsFolder, cPrivateFolderMode);
    return AName ? Join(d.SettingsFolder, AName) : d.SettingsFolder;
  };
  switch (AKind) {
    case cPathSettings:
      return settings(nullptr);
    case cPathSettingsDefault:
      return Join(base, "settings_default");
    case cPathData:
      return Join(base, "data");
    case cPathLexlib:
      return Join(base, "data/lexlib");
    case cPathNewdoc:
      return Join(base, "data/newdoc");
    case cPathThemes:
      return Join(base, "data/themes");
    case cPathAutocomplete:
      return Join(base, "data/autocomplete");
    case cPathAutocompleteSpec:
      return Join(base, "data/autocompletespec");
    case cPathLang:
      return Join(base, "data/lang");
    case cPathReadme:
      return Join(base, "readme");
    case cPathLastAddon:
      return d.LastAddonFolder;
    case cPathPy:
      return Join(base, "py");
    case cPathHistoryJson:
      return settings("history.json");
    case cPathDefaultJson:
      return Join(base, "settings_default/default.json");
    case cPathUserJson:
      return settings("user.json");
    case cPathFiletypesJson:
      return settings("filetypes.json");
    case cPathKeysJson:
      return settings("keys.json");
    case cPathHistoryFilesJson:
      return settings("history files.json");
    case cPathLexerStylesBackup:
      return settings("lexer styles backup.ini");
    case cPathReadmeHistory:
      return Join(base, "readme/history.txt");
    case cPathReadmeHelpMouse:
      return Join(base, "readme/help mouse.txt");
    case cPathReadmeHelpLexers:
      return Join(base, "readme/help lexers install.txt");
  }
  return {};
}

// "C/C++" becomes "C_C++". Different names can meet in one file name: "a:b" and "a*b" both give
// "a_b".
std::string LexerNameToFilename(const std::string& ALexer) { return ReplaceChars(ALexer, "/\\*:<>"); }

std::string GetLexerOptionsFilename(const std::string& ALexer) {
  return GetAppPath(cPathSettings) + "/lexer " + LexerNameToFilename(ALexer) + ".json";
}

std::string GetLexerKeysFilename(const std::string& ALexer) {
  return GetAppPath(cPathSettings) + "/keys lexer " + LexerNameToFilename(ALexer) + ".json";
}

std::string GetLexerLibFilename(const std::string& ALexer, const std::string& AExt) {
  // Without this an empty name would yield a path made of the folder and the bare extension.
  if (ALexer.empty()) return {};
  return GetAppPath(cPathLexlib) + "/" + LexerFileStem(ALexer) + AExt;
}

std::string GetLexmapFilename(const std::string& ALexer) { return GetLexerLibFilename(ALexer, ".plim-lexmap"); }
std::string GetLexerFilename(const std::string& ALexer) { return GetLexerLibFilename(ALexer, ".lcf"); }

std::string GetLangFilename() {
  const std::string& lang = Dirs().LanguageName;
  if (lang.empty()) return {};
  // Slashes become "_" so that the name stays a single file in the lang folder: "a/b" gives
  // "a_b.ini".
  return GetAppPath(cPathLang) + "/" + ReplaceChars(lang, "/\\") + ".ini";
}

std::string GetLexerCommentFromMap(const std::string& ALexer, const std::string& AKey) {
  // The map file is read again on each call, so a caller needing several keys pays for a load per
  // key.
  const std::string file = GetLexmapFilename(ALexer);
  if (file.empty()) return {};
  StartupCounters().CountFileRead(file);
  TIniFile ini;
  try {
    ini.LoadFile(file);
  } catch (const FileError&) {
    return {};
  }
  std::string v = ini.ReadString("comments", AKey, "");
  // b and e close in on the kept part. A value of blanks alone ends with b equal to e and gives an
  // empty string.
  size_t b = 0, e = v.size();
  while (b < e && static_cast<unsigned char>(v[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(v[e - 1]) < 33) --e;
  return v.substr(b, e - b);
}

std::string AppPathsReport() {
  // Indexed by the enum's value, so the order must match TAppPathKind. A kind added without a name
  // here would leave a null pointer, from which the std::string below can't be built.
  static constexpr const char* cNames[cAppPathKindCount] = {"settings",
                                                            "settings_default",
                                                            "data",
                                                            "lexlib",
                                                            "newdoc",
                                                            "themes",
                                                            "autocomplete",
                                                            "autocompletespec",
                                                            "lang",
                                                            "readme",
                                                            "last add-on",
                                                            "py",
                                                            "history.json",
                                                            "default.json",
                                                            "user.json",
                                                            "filetypes.json",
                                                            "keys.json",
                                                            "history files.json",
                                                            "lexer styles backup.ini",
                                                            "readme history",
                                                            "readme help mouse",
                                                            "readme help lexers"};
  std::string r = std::string("mode: ") + (AppPortableMode() ? "portable" : "per-user") + "\n";
  r += "program: " + AppProgramFolder() + "\n";
  if (!AppPortableMode())
    r += "shipped files: " + (AppShippedFolder().empty() ? "(none found)" : AppShippedFolder()) + "\n";
  // GetAppPath makes the settings folder when asked for it, so printing the report can create that
  // folder.
  for (int k = 0; k < cAppPathKindCount; ++k) r += std::string(cNames[k]) + ": " + GetAppPath(TAppPathKind(k)) + "\n";
  return r;
}

void SetAppMessageBox(TMessageBox* ABox) { Dirs().Box = ABox; }
TMessageBox* AppMessageBox() { return Dirs().Box; }

int MsgBox(const std::string& AText, int AFlags) {
  if (TMessageBox* box = Dirs().Box) return box->Show(cAppProductName, AText, AFlags);
  std::fprintf(stderr, "%s: %s\n", cAppProductName, MessageBoxDisplayText(AText).c_str());
  return MessageBoxEscapeResult(AFlags);
}

}  // namespace palimpa
