// A host application with no window: every question gets the answer of an
// empty editor (a current tab with the lexer Lexer, no macro, OK to every
// message) and every request is let go, except the console lines, which go
// to ConsoleAddLine for a derived class to show or count. For tools and
// benchmarks that run plug-ins without the main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/engine/plugin_host.h"

namespace palimpa {

class TQuietHostApp : public IPluginHostApp {
 public:
  int64_t Editor = 0;
  std::string Lexer;

  void ConsoleAddLine(const std::string&) override {}
  bool HasCurrentFrame() override { return true; }
  std::string CurrentLexerName() override { return Lexer; }
  int64_t CurrentEditor() override { return Editor; }
  void BeginUndoGroup(int64_t) override {}
  void EndUndoGroup(int64_t) override {}
  bool IsMacroRecording() override { return false; }
  void AppendToMacro(const std::string&) override {}
  void MsgStatus(const std::string&) override {}
  int MsgBox(const std::string&, int) override { return 1; }
  void DisablePluginsMenu() override {}
  void UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>&) override {}
  void ReloadKeyBindings() override {}
  void ShowPluginsMenu(const TPluginMenuItem&) override {}
};

}  // namespace palimpa
