// Helpers of the plug-in host's tests: temporary folders, file listing, a
// sandbox plug-in folder holding the shipped support package and the sample
// plug-ins, and a main window stand-in that records what the host asks of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/engine/plugin_host.h"

namespace palimpa::test {

// A fresh folder below $TMPDIR (or /tmp), removed with its contents.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& Path() const { return Path_; }
  std::string operator/(const std::string& relative) const { return Path_ + "/" + relative; }

 private:
  std::string Path_;
};

void WriteTextFile(const std::string& path, const std::string& text);  // creates the folders
std::string ReadTextFile(const std::string& path);
// Every file and folder below root as relative paths ("a/", "a/b.txt"), sorted.
std::vector<std::string> ListTree(const std::string& root);
std::string SourcePath(const std::string& relative);  // below the project's source folder

// Fills folder with what a plug-in folder holds in these tests: the shipped
// support package and reset script (py/ of the source tree) and the sample
// plug-ins of tests/plugins/samples.
void MakeSamplePluginFolder(const std::string& folder);

// The main window as far as the host sees it. Console lines, and everything
// else the host does, in the order it happened.
class TFakeHostApp : public IPluginHostApp {
 public:
  std::vector<std::string> Console;
  std::vector<std::string> Journal;  // "begin <h>", "end <h>", "status <t>", "box <flags> <t>", ...
  bool HasFrame = true;
  std::string Lexer = "Python";
  int64_t Editor = 0;
  bool Recording = false;
  std::string Macro;
  std::vector<TPluginKeymapItem> Keymap;
  TPluginMenuItem Menu;
  int BoxAnswer = 1;

  void ConsoleAddLine(const std::string& line) override { Console.push_back(line); }
  bool HasCurrentFrame() override { return HasFrame; }
  std::string CurrentLexerName() override { return Lexer; }
  int64_t CurrentEditor() override { return Editor; }
  void BeginUndoGroup(int64_t editor) override { Journal.push_back("begin " + std::to_string(editor)); }
  void EndUndoGroup(int64_t editor) override { Journal.push_back("end " + std::to_string(editor)); }
  bool IsMacroRecording() override { return Recording; }
  void AppendToMacro(const std::string& text) override { Macro += text; }
  void MsgStatus(const std::string& text) override { Journal.push_back("status " + text); }
  int MsgBox(const std::string& text, int flags) override {
    Journal.push_back("box " + std::to_string(flags) + " " + text);
    return BoxAnswer;
  }
  void DisablePluginsMenu() override { Journal.push_back("plugins menu disabled"); }
  void UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>& items) override { Keymap = items; }
  void ReloadKeyBindings() override { Journal.push_back("keys reloaded"); }
  void ShowPluginsMenu(const TPluginMenuItem& menu) override { Menu = menu; }

  // Console lines since the given count, joined by "\n".
  std::string ConsoleSince(size_t from) const;
};

}  // namespace palimpa::test
