// The two tables of plug-in declarations: commands (shown in the Plugins
// menu, offered to the key map and the palette) and event subscriptions, with
// the operations that change them. Both are filled from the plug-ins'
// "install.inf" files (plugin_descriptions.h) and by plug-ins through the API.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {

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

// The Python method name of each event, also its word in "install.inf".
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

// Parses an "events" value: items separated by ","; the first empty item ends
// the list; items are not trimmed; trailing "+" signs give the priority (at
// most 255, further ones are ignored); names compared exactly; unknown names
// are skipped.
void ParseEventsList(std::string_view text, TAppPyEventSet& events, TAppPyEventPriorities& priorities);

// Used entries of both tables always form one run from index 0.
class TAppPluginTables {
 public:
  std::array<TAppPluginCmd, cMaxPluginCommandIndex + 1> Commands;
  std::array<TAppPluginEvent, cMaxPluginEventIndex + 1> Events;

  // First free index of the command table at or below maxIndex, -1 when full.
  int FirstFreeCommand(int maxIndex = cMaxPluginCommandIndex) const;
  int FirstFreeEvent(int maxIndex = cMaxPluginEventIndex) const;
  int CommandCount() const;  // the used run

  // Moves every later entry one place down; any other index does nothing.
  void PluginCommandDelete(int index);
  // text = module,method,param (the param ends at a third comma). The index of
  // the first entry with all three equal; -1 when none, or when module or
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

}  // namespace palimpa
