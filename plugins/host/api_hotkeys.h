// The API's dlg_hotkey and dlg_hotkeys. The window's own hotkey dialogs
// answer them through THotkeyDialogs; until a window sets its own, a
// minimal Qt dialog captures one key combination.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace palimpa {

class TPythonModule;

struct THotkeyDialogs {
  // Waits for one key combination: its text as the key files write it
  // ("Ctrl+K"), nullopt when cancelled. A non-empty title replaces the
  // dialog's caption.
  std::function<std::optional<std::string>(const std::string& ATitle)> KeyInput;
  // Edits the keys of a command the key map holds; ACommandText is how the
  // key files name it. True when confirmed: the keys are then in the key map
  // and in the user's key file (the lexer's, when ALexer is not empty and
  // the user chose it).
  std::function<bool(int ACommand, const std::string& ACommandText, const std::string& ALexer)> Hotkeys;
};

// The minimal dialogs: KeyInput ignores Shift, Ctrl and Alt alone, cancels
// on Esc and takes any other key with the modifiers held; Hotkeys captures
// one combination the same way and makes it the command's first sequence,
// saved to the user's key file.
THotkeyDialogs MinimalHotkeyDialogs();

// What dlg_hotkeys names: a decimal command code (>= 1), or a plug-in
// command as module,method[,param] (6400 + its index). -1 for an unknown
// plug-in command, for codes without hotkeys (the lexer choices) and for
// commands the key map does not hold.
int HotkeysCommandCode(const std::string& ACommand);

// Serves dlg_hotkey and dlg_hotkeys while it lives. The module outlives it.
class THotkeyApi {
 public:
  explicit THotkeyApi(TPythonModule& AModule);
  ~THotkeyApi();
  THotkeyApi(const THotkeyApi&) = delete;
  THotkeyApi& operator=(const THotkeyApi&) = delete;

  THotkeyDialogs Dialogs = MinimalHotkeyDialogs();

 private:
  TPythonModule& FModule;
};

}  // namespace palimpa
