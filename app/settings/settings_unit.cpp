// The settings unit's start, its tables and the plug-in command operations.
#include "app/settings/settings_unit.h"

#include "app/settings/option_records.h"
#include "editor/commands.h"
#include "lexer/syntax_manager.h"
#include "platform/base/atomic_write.h"
#include "text/string_items.h"

namespace palimpa {

const std::array<const char*, cAppPyEventCount> cAppPyEventNames = {
    "on_open",   "on_open_pre",    "on_close",       "on_save",       "on_save_pre",  "on_key",       "on_key_up",
    "on_change", "on_change_slow", "on_caret",       "on_click",      "on_click_dbl", "on_click_gap", "on_state",
    "on_focus",  "on_start",       "on_lexer",       "on_complete",   "on_goto_def",  "on_func_hint", "on_tab_move",
    "on_panel",  "on_console",     "on_console_nav", "on_output_nav", "on_snippet",   "on_macro"};

TAppPluginCmdArray AppPluginCommands;
TAppPluginEventArray AppPluginEvents;
std::array<TAppBookmarkKind, 256> AppBookmarkKinds;
TKwKeymap AppKeymap;
TShortCut AppShortcutEscape = 0;

void SettingsUnitStart(const TSettingsUnitSetup& ASetup) {
  InitAppDirs(ASetup.Dirs);
  SetEditorOpsDefaults(AppEditorOps);
  SetUiOpsDefaults(AppUiOps);
  AppKeymap.Clear();
  FillDefaultKeymap(AppKeymap);
  if (ASetup.FillApplicationCommands) ASetup.FillApplicationCommands(AppKeymap);
  AppBookmarkKinds.fill({});
  AppPluginCommands.fill({});
  AppPluginEvents.fill({});
  AppShortcutEscape = ShortCut(VK_ESCAPE, 0);
  // Drags start only past the platform's drag distance: Qt's default.
}

int PluginCommandIndex(std::string_view AText) {
  std::string rest(AText);
  const std::string module = TakeNextItem(rest, ",");
  const std::string method = TakeNextItem(rest, ",");
  // The parameter is the rest: it may hold commas itself.
  const std::string& param = rest;
  if (module.empty() || method.empty()) return -1;
  for (int i = 0; i < cMaxPluginCommands; ++i) {
    const TAppPluginCmd& c = AppPluginCommands[size_t(i)];
    if (c.PluginModule.empty()) return -1;
    if (c.PluginModule == module && c.PluginMethod == method && c.MethodParam == param) return i;
  }
  return -1;
}

void PluginCommandDelete(int AIndex) {
  if (AIndex < 0 || AIndex >= cMaxPluginCommands) return;
  for (int i = AIndex; i + 1 < cMaxPluginCommands; ++i) AppPluginCommands[size_t(i)] = AppPluginCommands[size_t(i + 1)];
  TAppPluginCmd& last = AppPluginCommands[cMaxPluginCommands - 1];
  last.PluginModule.clear();
  last.PluginMethod.clear();
  last.MethodParam.clear();
  last.AddedByApi = false;
}

void PluginCommandsAddFromText(std::string_view AText) {
  std::string lines(AText);
  const std::string module = TakeNextItem(lines, ";");
  const std::string method = TakeNextItem(lines, ";");
  for (int i = cMaxPluginCommands - 1; i >= 0; --i) {
    const TAppPluginCmd& c = AppPluginCommands[size_t(i)];
    if (c.PluginModule == module && c.PluginMethod == method && !c.MethodParam.empty()) PluginCommandDelete(i);
  }
  int n = 0;
  while (n < cMaxPluginCommands && !AppPluginCommands[size_t(n)].PluginModule.empty()) ++n;
  while (n < cMaxPluginCommands && !lines.empty()) {
    std::string param = TakeNextItem(lines, "\n");
    if (param.empty()) break;
    const std::string caption = TakeNextItem(param, "\t");
    TAppPluginCmd& c = AppPluginCommands[size_t(n++)];
    c = TAppPluginCmd{};
    c.PluginModule = module;
    c.PluginMethod = method;
    c.MethodParam = param;
    c.MenuCaption = caption;
    c.AddedByApi = true;
  }
}

void GetLexerNames(const TvdSyntaxManager& ALibrary, std::vector<std::string>& AList, bool AIncludeHidden) {
  for (int i = 0; i < ALibrary.AnalyzerCount(); ++i) {
    const TLibSyntAnalyzer* a = ALibrary.Analyzers(i);
    if (a && (AIncludeHidden || !a->Internal())) AList.push_back(a->LexerName());
  }
}

void SaveLexerToFile(TvdSyntAnalyzer* ALexer) {
  if (!ALexer) return;
  const std::string file = GetLexerFilename(ALexer->LexerName());
  if (file.empty()) throw FileError("Cannot save a lexer without a name");
  AtomicWriteFile(file, ALexer->SaveToString());
}

}  // namespace palimpa
