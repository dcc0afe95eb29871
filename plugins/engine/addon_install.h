// Installing an add-on from a zip archive: a plug-in (into the plug-in
// folder), lexers (into the lexer library) or data files (into the data
// folder), described by the archive's install.inf.
//
// The archive is outside input, so before anything is written every entry is
// checked (names that stay inside, regular files and folders only, no
// encryption, a cap on entry count and total size); then install.inf alone is
// extracted, read and checked, and the user is asked; only after OK is the
// rest extracted, into a private working folder that is removed afterwards,
// success or not.
#pragma once

#include <cstdint>
#include <string>

namespace palimpa {

enum TAppAddonType {
  cAddonTypeNone = 0,
  cAddonTypePlugin = 1,
  cAddonTypeLexer = 2,
  cAddonTypeData = 3,
};

struct TAddonInstallResult {
  std::string Report;   // lines ending with a line feed
  std::string Message;  // shown after the report
  bool IsInstalled = false;
  TAppAddonType AddonType = cAddonTypeNone;
  std::string DirTarget;  // where the add-on went
  // Why an archive was refused, for a log (the user sees the program's text).
  std::string Refusal;
};

struct TAddonFolders {
  std::string Py;            // the plug-in folder
  std::string Data;          // the data folder
  std::string Lexlib;        // data/lexlib
  std::string Autocomplete;  // data/autocomplete; empty: completion files are not copied
  std::string Temp;          // where the working folder is made; empty: $TMPDIR, else /tmp
};

struct TAddonLimits {
  // Caps read from the archive's directory before anything is extracted:
  // far above any add-on, far below what would fill a disk.
  size_t MaxEntries = 20000;
  uint64_t MaxTotalSize = uint64_t{256} << 20;
};

// What the installer needs of the application.
class IAddonInstallHost {
 public:
  virtual ~IAddonInstallHost() = default;
  // The modal message box: 16 for errors, 33 (OK and Cancel) for the
  // question; 1 is OK.
  virtual int MsgBox(const std::string& text, int flags) = 0;
  // Records a plug-in command's hotkey in the key-binding file of the lexer
  // (keys.json for none), unless the command or the hotkey is bound already.
  virtual void AddPluginHotkeyToKeysFile(const std::string& commandName, const std::string& module,
                                         const std::string& hotkey, const std::string& lexer,
                                         const std::string& method) = 0;
  // The lexer library: the lexer of that name (ignoring ASCII case), added
  // when missing, is loaded from the file.
  virtual void LoadLexer(const std::string& name, const std::string& lexerFile) = 0;
  // Whether lexers take their styles from themes (`ui_lexer_themes`); when
  // not, an installed lexer gets the user's styles back from the styles
  // backup and is saved to its file in the lexer library folder.
  virtual bool LexerThemesEnabled() = 0;
  virtual void RestoreLexerStyles(const std::string& name) = 0;
  // Sub-lexer rules of a loaded lexer: their number, the "ref" key of the map
  // file (created when missing) and the link itself (false: no such lexer).
  virtual int SubLexerRuleCount(const std::string& name) = 0;
  virtual void WriteLexmapRef(const std::string& mapFile, int rule, const std::string& link) = 0;
  virtual bool LinkSubLexer(const std::string& name, int rule, const std::string& link) = 0;
};

TAddonInstallResult DoInstallAddon(const std::string& fileName, const TAddonFolders& folders, IAddonInstallHost& host,
                                   const TAddonLimits& limits = {});

}  // namespace palimpa
