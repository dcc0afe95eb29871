// The program's folders and files: decided once at start (portable mode
// beside the executable, or the per-user folders), asked for by kind, the
// file names built from lexer names and the language, and MsgBox, the one
// modal message box with the product's caption.
//
// Portable mode: <exe dir>/data/lexlib exists and <exe dir> is writable, or
// a file named "portable" lies beside the executable. Everything then lies
// below <exe dir>, as in a build tree. Otherwise the settings folder is
// $XDG_CONFIG_HOME/palimpa and data, py, readme and settings_default lie in
// $XDG_DATA_HOME/palimpa, seeded from the shipped read-only tree.
#pragma once

#include <functional>
#include <string>

namespace palimpa {

class TMessageBox;

enum TAppPathKind : int {
  cPathSettings = 0,
  cPathSettingsDefault,
  cPathData,
  cPathLexlib,
  cPathNewdoc,
  cPathThemes,
  cPathAutocomplete,
  cPathAutocompleteSpec,
  cPathLang,
  cPathReadme,
  cPathLastAddon,
  cPathPy,
  cPathHistoryJson,
  cPathDefaultJson,
  cPathUserJson,
  cPathFiletypesJson,
  cPathKeysJson,
  cPathHistoryFilesJson,
  cPathLexerStylesBackup,
  cPathReadmeHistory,
  cPathReadmeHelpMouse,
  cPathReadmeHelpLexers,
};
inline constexpr int cAppPathKindCount = 22;

// Where InitAppDirs looks; every member has a working default.
struct TAppDirsSetup {
  // Full path of the running program; empty: /proc/self/exe.
  std::string ExecutablePath;
  // The environment (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME); null: getenv.
  std::function<const char*(const char*)> GetEnv;
  // Where an installed program keeps its shipped files when they are not at
  // <exe dir>/../share/palimpa (the install prefix's share/palimpa).
  std::string InstallDataFolder;
};

// Decides the folders; in per-user mode creates them and copies the shipped
// files that are missing there (the documentation folders settings_default
// and readme are refreshed when the shipped copy differs). Call once at
// start, before any path is asked for; tests may call it again.
void InitAppDirs(const TAppDirsSetup& ASetup = {});

bool AppPortableMode();
// The folder of the running executable, without a trailing slash.
const std::string& AppProgramFolder();
// The base of data, py, readme and settings_default (the program folder in
// portable mode, $XDG_DATA_HOME/palimpa otherwise).
const std::string& AppBaseFolder();
// The folder the shipped files were copied from in per-user mode (empty when
// none was found or in portable mode).
const std::string& AppShippedFolder();
// Emptied when the main window begins to open a file; set by the add-on
// installer to the folder it installed into.
std::string& AppLastAddonFolder();
// The chosen translation's name (empty: none).
std::string& AppLanguageName();

// The path of a kind. Asking for the settings folder or a file in it
// creates the folder (mode 0700) when it is missing.
std::string GetAppPath(TAppPathKind AKind);

// The lexer name with "/", "\", "*", ":", "<", ">" and control characters
// made "_", for the options and key files.
std::string LexerNameToFilename(const std::string& ALexer);
std::string GetLexerOptionsFilename(const std::string& ALexer);  // settings/lexer <name>.json
std::string GetLexerKeysFilename(const std::string& ALexer);     // settings/keys lexer <name>.json
// lexlib/<name><ext>, the name made one file name of that folder
// (LexerFileStem: ":", "/", "\", "*", control characters and ".." made "_");
// empty for an empty name.
std::string GetLexerLibFilename(const std::string& ALexer, const std::string& AExt);
std::string GetLexmapFilename(const std::string& ALexer);  // lexlib/<name>.plim-lexmap
std::string GetLexerFilename(const std::string& ALexer);   // lexlib/<name>.lcf
// lang/<language>.ini; empty when no language is chosen.
std::string GetLangFilename();
// The key of section "comments" of the lexer's map file, trimmed of
// characters below code 33; empty when the file or key is missing.
std::string GetLexerCommentFromMap(const std::string& ALexer, const std::string& AKey);

// Every path the program uses, one "name: path" line each (for the
// --print-paths flag).
std::string AppPathsReport();

// The product name: the caption of every message box.
inline constexpr const char* cAppProductName = "Palimpa";
// The box MsgBox shows through (not owned; null: the text goes to the
// standard error stream and the box answers as Esc would).
void SetAppMessageBox(TMessageBox* ABox);
TMessageBox* AppMessageBox();
// Shows a modal box with the caption "Palimpa" and returns the pressed
// button (flags and results: platform/base/message_box.h).
int MsgBox(const std::string& AText, int AFlags);

}  // namespace palimpa
