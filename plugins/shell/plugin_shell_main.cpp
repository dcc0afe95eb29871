// The plug-in host on a terminal: lines typed are console lines (">>> " and
// what Python prints), and a few words starting with ":" reach the rest of
// the host. Plug-ins are read from <base>/py, add-ons go below <base>.
//
//   palimpa-plugin-shell [--base FOLDER] [--pylib LIBRARY]
//   :menu           the Plugins menu        :run N     plug-in command N
//   :rescan         reread install.inf      :install ZIP   install an add-on
//   :quit
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "plugins/engine/addon_install.h"
#include "plugins/engine/console_runner.h"
#include "plugins/engine/plugin_host.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"

namespace palimpa {
namespace {

// Runs the plug-in host and the add-on installer with a terminal in place of the window.
// TTerminalApp serves both: it prints or stores what a window would show and answers other
// requests with fixed values. Run starts Python, loads the plug-ins and builds their menu, then
// reads standard input until ":quit" or its end. A line that matches none of the ":" words goes to
// the console as Python.
bool AskOk(const std::string& text) {
  std::cout << text << "\n[OK/cancel] " << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  // Enter alone accepts, and so does the end of input, which leaves the answer empty. Other words
  // refuse, "yes" included.
  return answer.empty() || answer == "ok" || answer == "OK" || answer == "y";
}

class TTerminalApp : public IPluginHostApp, public IAddonInstallHost {
 public:
  int64_t Editor = 0;
  void ConsoleAddLine(const std::string& line) override { std::cout << line << "\n"; }
  bool HasCurrentFrame() override { return true; }
  std::string CurrentLexerName() override { return ""; }
  int64_t CurrentEditor() override { return Editor; }
  void BeginUndoGroup(int64_t) override {}
  void EndUndoGroup(int64_t) override {}
  bool IsMacroRecording() override { return false; }
  void AppendToMacro(const std::string&) override {}
  void MsgStatus(const std::string& text) override { std::cout << "[status] " << text << "\n"; }
  int MsgBox(const std::string& text, int flags) override {
    // Only these flags make the call wait for an answer: 1 when accepted, 2 when refused. Other
    // texts are printed and answered with 1 at once.
    if (flags == 33) return AskOk(text) ? 1 : 2;
    std::cout << "[message] " << text << "\n";
    return 1;
  }
  void DisablePluginsMenu() override { std::cout << "[Plugins menu disabled]\n"; }
  void UpdateKeymapDynamicItems(const std::vector<TPluginKeymapItem>&) override {}
  void ReloadKeyBindings() override {}
  // Kept as text and not printed; ":menu" prints the latest one.
  void ShowPluginsMenu(const TPluginMenuItem& menu) override { Menu = DumpPluginMenu(menu); }
  void AddPluginHotkeyToKeysFile(const std::string& name, const std::string&, const std::string& hotkey,
                                 const std::string& lexer, const std::string&) override {
    std::cout << "[hotkey] " << name << " = " << hotkey << (lexer.empty() ? "" : " for " + lexer) << "\n";
  }
  void LoadLexer(const std::string& name, const std::string&) override { std::cout << "[lexer] " << name << "\n"; }
  bool LexerThemesEnabled() override { return true; }
  void RestoreLexerStyles(const std::string&) override {}
  // There is no lexer library here, so the installer is told of no sub-lexer rules, and
  // LinkSubLexer reports that nothing was linked.
  int SubLexerRuleCount(const std::string&) override { return 0; }
  void WriteLexmapRef(const std::string&, int, const std::string&) override {}
  bool LinkSubLexer(const std::string&, int, const std::string&) override { return false; }
  std::string Menu;
};

int Run(int argc, char** argv) {
  std::string base = std::filesystem::current_path().string();
  std::string pylib = DefaultPythonLibrary();
  // Names and values are taken in pairs; an unknown option is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--base") base = argv[i + 1];
    if (option == "--pylib") pylib = argv[i + 1];
  }
  const std::string py = base + "/py";
  TTerminalApp app;
  TPythonEngine engine;
  THandleRegistry handles;
  int editorStandIn = 0;  // commands need a current editor; this one has no text
  // The token is held until Run ends. Being declared after the registry, it is destroyed before
  // it.
  THandleToken editor = handles.Register(THandleKind::Editor, &editorStandIn);
  app.Editor = editor.Id();
  TPluginHost host(app, engine, handles, py);
  host.LoadPythonEngine(pylib);
  host.LoadPlugins();
  // Needs the plug-ins loaded first, as the menu is built from them; without this call ":menu"
  // would have nothing to print at the start.
  host.UpdateMenuPlugins();
  TConsoleRunner console;
  ConnectConsoleRunner(console, host, [&app](const std::string& line) { app.ConsoleAddLine(line); });

  const TAddonFolders folders{py, base + "/data", base + "/data/lexlib", base + "/data/autocomplete", ""};
  std::string line;
  const bool interactive = isatty(STDIN_FILENO);
  // The comma operator prints the prompt first and lets getline's result decide the loop. Piped
  // input gets no prompt, so the output holds only results.
  while ((interactive && std::cout << "> " << std::flush), std::getline(std::cin, line)) {
    if (line == ":quit") break;
    if (line == ":menu") {
      std::cout << app.Menu;
    } else if (line == ":rescan") {
      host.DoPyRescanPlugins();
    } else if (line.rfind(":run ", 0) == 0) {
      // ":run " is five characters long, so ":run 12" passes 12. Without the space the line does
      // not match and goes to the console.
      host.RunPluginCommand(std::atoi(line.c_str() + 5));
    } else if (line.rfind(":install ", 0) == 0) {
      // The path starts after the nine characters of ":install " and is taken to the end of the
      // line, so it may contain spaces.
      const TAddonInstallResult r = DoInstallAddon(line.substr(9), folders, app);
      // A newline is added only when the report has text that does not already end in one.
      std::cout << r.Report << (r.Report.empty() || r.Report.back() == '\n' ? "" : "\n");
      if (!r.Message.empty()) std::cout << r.Message << "\n";
      // Other kinds of add-on leave the plug-in list alone. For a plug-in the list is read again
      // before the menu, so the new commands can be run without a restart.
      if (r.IsInstalled && r.AddonType == cAddonTypePlugin) {
        host.LoadPlugins();
        host.UpdateMenuPlugins();
      }
    } else {
      console.DoRunLine(line);
    }
  }
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Run(argc, argv); }
