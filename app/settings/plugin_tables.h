// The two tables of plug-in declarations, globals of the settings unit:
// commands (shown in the Plugins menu, offered to the key map and the
// palette; the command code of entry N is 6400 + N) and event subscriptions,
// with the operations that change them. Both are filled from the plug-ins'
// "install.inf" files (plugins/engine/plugin_descriptions.h) and by plug-ins
// through the API; the key-binding files look plug-in commands up in them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

// The plug-in events; the name of each is its Python method and its word in
// "install.inf".
enum TAppPyEvent : uint8_t {
  cEventOnOpen,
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

extern const std::array<std::string_view, cAppPyEventCount> cAppPyEventNames;

using TAppPyEventSet = std::bitset<cAppPyEventCount>;
using TAppPyEventPriorities = std::array<uint8_t, cAppPyEventCount>;

struct TAppPluginCmd {
  std::string PluginModule;  // empty: a free entry
  std::string PluginMethod;
  std::string MethodParam;  // Python argument text, pasted unchanged
  std::string MenuCaption;  // submenus separated by "\"; a part "-" is a separator
  std::string LexerList;    // empty: all lexers
  bool ShowInMenu = false;
  bool AddedByApi = false;  // survives a rescan
  bool IsFree() const { return PluginModule.empty(); }
};

struct TAppPluginEvent {
  std::string PluginModule;  // empty: a free entry
  std::string LexerList;
  TAppPyEventSet EventSet;
  TAppPyEventPriorities EventPriority{};  // 0 for events not in EventSet
  std::string KeyList;                    // on_key filter: empty for all keys
  bool IsFree() const { return PluginModule.empty(); }
};

inline constexpr int cmd_FirstPluginCommand = 6400;
// Highest indexes. Entries from "install.inf" stop one below them; the last
// entry of each table can only be filled through the API.
inline constexpr int cMaxPluginCommandIndex = 400;
inline constexpr int cMaxPluginEventIndex = 100;

using TAppPluginCmdArray = std::array<TAppPluginCmd, cMaxPluginCommandIndex + 1>;
using TAppPluginEventArray = std::array<TAppPluginEvent, cMaxPluginEventIndex + 1>;

// Parses an "events" value: items separated by ","; the first empty item ends
// the list; items are not trimmed; trailing "+" signs give the priority (at
// most 255, further ones are ignored); names compared exactly; unknown names
// are skipped.
void ParseEventsList(std::string_view text, TAppPyEventSet& events, TAppPyEventPriorities& priorities);

// Used entries of both tables always form one run from index 0.
class TAppPluginTables {
 public:
  TAppPluginCmdArray Commands;
  TAppPluginEventArray Events;

  // Both tables emptied.
  void Clear();
  // First free index of the command table at or below maxIndex, -1 when full.
  int FirstFreeCommand(int maxIndex = cMaxPluginCommandIndex) const;
  int FirstFreeEvent(int maxIndex = cMaxPluginEventIndex) const;
  int CommandCount() const;  // the used run

  // Moves every later entry one place down; any other index does nothing.
  void PluginCommandDelete(int index);
  // text = module,method,param, where the parameter is everything after the
  // second comma (a Python argument list holds commas of its own). The index
  // of the first entry with all three equal; -1 when none, or when module or
  // method is empty.
  int PluginCommandIndex(std::string_view text) const;
  // text = module;method;lines of caption TAB param. Replaces the entries of
  // that module and method that have a parameter by the listed ones (not in
  // the menu, no lexer list, AddedByApi).
  void PluginCommandsAddFromText(std::string_view text);
  // Sets the first entry of module (or the first free one) to the events,
  // lexers and keys; an empty events text unsubscribes it from everything.
  void SetPluginEvents(std::string_view module, std::string_view events, std::string_view lexers,
                       std::string_view keys);
};

// The program's tables.
extern TAppPluginTables AppPluginTables;

// The command-table operations on AppPluginTables.
int PluginCommandIndex(std::string_view AText);
void PluginCommandDelete(int AIndex);
void PluginCommandsAddFromText(std::string_view AText);

}  // namespace palimpa
