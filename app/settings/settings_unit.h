// The global state every subsystem shares, brought to life in a fixed order
// before the main window exists: folders, option defaults, the application
// key map, the bookmark kinds and the plug-in tables; with the operations on
// the plug-in command table and two lexer-library helpers.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/app_paths.h"
#include "editor/keymap.h"

namespace palimpa {

class TvdSyntaxManager;
class TvdSyntAnalyzer;

// ---- Plug-in events (the event name is the Python method and the word in install.inf) ----
enum TAppPyEvent : uint8_t {
  cEventOnOpen = 0,
  cEventOnOpenBefore,
  cEventOnClose,
  cEventOnSaveAfter,
  cEventOnSaveBefore,
  cEventOnKey,
  cEventOnKeyUp,
  cEventOnChange,
  cEventOnChangeSlow,
  cEventOnCaret,
  cEventOnClick,
  cEventOnClickDbl,
  cEventOnClickGap,
  cEventOnState,
  cEventOnFocus,
  cEventOnStart,
  cEventOnLexer,
  cEventOnComplete,
  cEventOnGotoDef,
  cEventOnFuncHint,
  cEventOnTabMove,
  cEventOnPanel,
  cEventOnConsole,
  cEventOnConsoleNav,
  cEventOnOutputNav,
  cEventOnSnippet,
  cEventOnMacro,
};
inline constexpr int cAppPyEventCount = 27;
extern const std::array<const char*, cAppPyEventCount> cAppPyEventNames;

// ---- The plug-in tables: used entries form one run from index 0 ----
struct TAppPluginCmd {
  std::string PluginModule;  // empty: a free entry
  std::string PluginMethod;
  std::string MethodParam;
  std::string MenuCaption;  // submenus separated by "\"
  std::string LexerList;
  bool ShowInMenu = false;
  bool AddedByApi = false;
};
inline constexpr int cMaxPluginCommands = 401;  // codes 6400 + index
using TAppPluginCmdArray = std::array<TAppPluginCmd, cMaxPluginCommands>;

struct TAppPluginEvent {
  std::string PluginModule;  // empty: a free entry
  std::string LexerList;
  std::bitset<cAppPyEventCount> EventSet;
  std::array<uint8_t, cAppPyEventCount> EventPriority{};
  std::string KeyList;
};
inline constexpr int cMaxPluginEvents = 101;
using TAppPluginEventArray = std::array<TAppPluginEvent, cMaxPluginEvents>;

extern TAppPluginCmdArray AppPluginCommands;
extern TAppPluginEventArray AppPluginEvents;

// ---- Bookmark kinds 2..255: the frame draws them with this icon and colour ----
struct TAppBookmarkKind {
  int ImageIndex = 0;
  uint32_t Color = 0;
};
// Indexed by kind (0 and 1 unused: the editor's own bookmark look).
extern std::array<TAppBookmarkKind, 256> AppBookmarkKinds;

// The application key map every document editor uses.
extern TKwKeymap AppKeymap;
// Esc without modifiers: a menu item whose command's first key is Esc shows
// no shortcut.
extern TShortCut AppShortcutEscape;

struct TSettingsUnitSetup {
  TAppDirsSetup Dirs;
  // Adds the application commands to the key map after the editor's (the
  // command table of the main window); none: only the editor's commands.
  std::function<void(TKwKeymap&)> FillApplicationCommands;
};

// In this order: the folders, the option defaults, the key map (editor
// commands, then the application commands), the cleared bookmark kinds and
// plug-in tables, the Esc shortcut.
void SettingsUnitStart(const TSettingsUnitSetup& ASetup = {});

// Index of "module,method,param" in the command table, -1 when absent (and
// without looking, for an empty module or method).
int PluginCommandIndex(std::string_view AText);
// Removes an entry; the later ones move up. Indexes outside the table do nothing.
void PluginCommandDelete(int AIndex);
// "module;method;" and LF-separated lines "caption<TAB>param": replaces the
// commands an earlier call for the same module and method added.
void PluginCommandsAddFromText(std::string_view AText);

// The names of the library's lexers in library order (hidden ones only when asked).
void GetLexerNames(const TvdSyntaxManager& ALibrary, std::vector<std::string>& AList, bool AIncludeHidden);
// Saves the lexer to its definition file in the lexer folder (atomically).
// Throws FileError.
void SaveLexerToFile(TvdSyntAnalyzer* ALexer);

}  // namespace palimpa
