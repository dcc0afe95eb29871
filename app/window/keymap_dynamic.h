// The key-map entries that follow the lexer library and the plug-in
// commands: "lexer: <name>" (code 6000 + the lexer's number, "(none)" as
// 6399 first) and "plugin: <caption>" (6400 + the command's number), all
// without keys, at the end of the application key map.
#pragma once

#include <string>
#include <vector>

namespace palimpa {

class TKwKeymap;
class TvdSyntaxManager;

struct TKeymapDynamicItem {
  int Command = 0;
  std::string Name;
};

// Drops the entries of code 6000 and above from the end of the map, then
// appends the lexers' entries sorted by name and the plug-in entries in
// their order (those beyond code 6799 are left out).
void UpdateKeymapDynamicItems(TKwKeymap& AKeymap, const TvdSyntaxManager* ALexers,
                              const std::vector<TKeymapDynamicItem>& APluginItems);

}  // namespace palimpa
