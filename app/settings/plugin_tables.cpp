// The plug-in command and event tables.
#include "app/settings/plugin_tables.h"

#include "text/string_items.h"

namespace palimpa {

// Keeps the plug-in command and event tables, filling them from separator-delimited texts and
// looking entries up. Used entries stay in one run from index 0: deletion closes gaps and
// additions start at the first free entry, so searches may stop there. The free functions at the
// end forward to the shared AppPluginTables. The names below must keep the order of TAppPyEvent,
// since a name's position is its bit in the event set.
const std::array<std::string_view, cAppPyEventCount> cAppPyEventNames = {
    "on_open",   "on_open_pre",    "on_close",       "on_save",       "on_save_pre",  "on_key",       "on_key_up",
    "on_change", "on_change_slow", "on_caret",       "on_click",      "on_click_dbl", "on_click_gap", "on_state",
    "on_focus",  "on_start",       "on_lexer",       "on_complete",   "on_goto_def",  "on_func_hint", "on_tab_move",
    "on_panel",  "on_console",     "on_console_nav", "on_output_nav", "on_snippet",   "on_macro",
};

// Earlier contents of both outputs are dropped first. "on_save+,on_key++" sets bits 3 and 5, with
// priorities 1 and 2.
void ParseEventsList(std::string_view text, TAppPyEventSet& events, TAppPyEventPriorities& priorities) {
  events.reset();
  priorities.fill(0);
  std::string rest(text);
  while (!rest.empty()) {
    std::string item = TakeNextItem(rest, ",");
    if (item.empty()) break;
    int plus = 0;
    while (!item.empty() && item.back() == '+') {
      item.pop_back();
      ++plus;
    }
    for (int e = 0; e < cAppPyEventCount; ++e) {
      if (cAppPyEventNames[e] != item) continue;
      events.set(e);
      // The cap is needed because the priority is a uint8_t: 300 signs would otherwise wrap to 44.
      // A name listed twice keeps its last priority.
      priorities[e] = static_cast<uint8_t>(plus > 255 ? 255 : plus);
      break;
    }
  }
}

TAppPluginTables AppPluginTables;

void TAppPluginTables::Clear() {
  Commands.fill({});
  Events.fill({});
}

int TAppPluginTables::FirstFreeCommand(int maxIndex) const {
  for (int i = 0; i <= maxIndex; ++i)
    if (Commands[i].IsFree()) return i;
  return -1;
}

int TAppPluginTables::FirstFreeEvent(int maxIndex) const {
  for (int i = 0; i <= maxIndex; ++i)
    if (Events[i].IsFree()) return i;
  return -1;
}

int TAppPluginTables::CommandCount() const {
  const int free = FirstFreeCommand();
  // With no gaps, the first free index equals the number of used entries; a full table has none
  // and counts 401.
  return free < 0 ? cMaxPluginCommandIndex + 1 : free;
}

void TAppPluginTables::PluginCommandDelete(int index) {
  if (index < 0 || index > cMaxPluginCommandIndex) return;
  for (int i = index; i < cMaxPluginCommandIndex; ++i) Commands[i] = std::move(Commands[i + 1]);
  TAppPluginCmd& last = Commands[cMaxPluginCommandIndex];
  // A moved-from string has unspecified content, and for index 400 the loop moves nothing, so the
  // module is cleared here to make the entry free.
  last.PluginModule.clear();
  last.PluginMethod.clear();
  last.MethodParam.clear();
  last.AddedByApi = false;
}

int TAppPluginTables::PluginCommandIndex(std::string_view text) const {
  std::string rest(text);
  const std::string module = TakeNextItem(rest, ",");
  const std::string method = TakeNextItem(rest, ",");
  // For "mod,run,1,2" this leaves "1,2", commas intact.
  const std::string& param = rest;
  if (module.empty() || method.empty()) return -1;
  for (int i = 0; i <= cMaxPluginCommandIndex; ++i) {
    const TAppPluginCmd& c = Commands[i];
    if (c.IsFree()) break;
    if (c.PluginModule == module && c.PluginMethod == method && c.MethodParam == param) return i;
  }
  return -1;
}

void TAppPluginTables::PluginCommandsAddFromText(std::string_view text) {
  std::string rest(text);
  const std::string module = TakeNextItem(rest, ";");
  const std::string method = TakeNextItem(rest, ";");
  // Goes backwards because each deletion shifts later entries down; going forwards would skip the
  // one that moved into place.
  for (int i = cMaxPluginCommandIndex; i >= 0; --i) {
    const TAppPluginCmd& c = Commands[i];
    if (c.PluginModule == module && c.PluginMethod == method && !c.MethodParam.empty()) PluginCommandDelete(i);
  }
  // Deleting closed the gaps, so everything from this index on is free. Lines beyond the table's
  // end are dropped.
  int index = FirstFreeCommand();
  while (index >= 0 && index <= cMaxPluginCommandIndex && !rest.empty()) {
    std::string line = TakeNextItem(rest, "\n");
    if (line.empty()) break;
    std::string param;
    SplitAtChar(line, '\t', param);
    TAppPluginCmd& c = Commands[index++];
    c = TAppPluginCmd{};
    c.PluginModule = module;
    c.PluginMethod = method;
    c.MethodParam = param;
    c.MenuCaption = line;
    c.AddedByApi = true;
  }
}

void TAppPluginTables::SetPluginEvents(std::string_view module, std::string_view events, std::string_view lexers,
                                       std::string_view keys) {
  if (module.empty()) return;
  for (TAppPluginEvent& e : Events) {
    // Used entries come first, so the module's own entry is met before a free one. In a full table
    // without the module, nothing changes.
    if (!e.IsFree() && e.PluginModule != module) continue;
    if (e.IsFree()) e.PluginModule = module;
    ParseEventsList(events, e.EventSet, e.EventPriority);
    e.LexerList = lexers;
    e.KeyList = keys;
    return;
  }
}

int PluginCommandIndex(std::string_view AText) { return AppPluginTables.PluginCommandIndex(AText); }

void PluginCommandDelete(int AIndex) { AppPluginTables.PluginCommandDelete(AIndex); }

void PluginCommandsAddFromText(std::string_view AText) { AppPluginTables.PluginCommandsAddFromText(AText); }

}  // namespace palimpa
