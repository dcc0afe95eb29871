// Bodies of dlg_hotkey and dlg_hotkeys.
#include "plugins/host/api_hotkeys.h"

// Python's headers before Qt's, whose "slots" would break them.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "app/settings/plugin_tables.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "plugins/host/custom_dialog_parse.h"

namespace palimpa {

int HotkeysCommandCode(const std::string& ACommand) {
  int code = CustomInt(ACommand, 0);
  if (code < 1) {
    const int index = PluginCommandIndex(ACommand);
    if (index < 0) return -1;
    code = cmd_FirstPluginCommand + index;
  }
  // Choosing a lexer takes no hotkeys.
  if (code >= cmd_FirstLexerCommand && code < cmd_FirstPluginCommand) return -1;
  return AppKeymap.IndexOf(code) >= 0 ? code : -1;
}

THotkeyApi::THotkeyApi(TPythonModule& AModule) : FModule(AModule) {
  FModule.SetBody("dlg_hotkey", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "s:dlg_hotkey")) return nullptr;
    const std::optional<std::string> key = Dialogs.KeyInput ? Dialogs.KeyInput(a.Str(0)) : std::nullopt;
    if (!key || key->empty()) return Py().NewNone();
    return Py().PyUnicode_FromStringAndSize(key->data(), static_cast<Py_ssize_t>(key->size()));
  });
  FModule.SetBody("dlg_hotkeys", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "ss:dlg_hotkeys")) return nullptr;
    const std::string command = a.Str(0);
    const int code = HotkeysCommandCode(command);
    // The key files name a plug-in command by its text, any other by its code.
    const std::string commandText = code >= cmd_FirstPluginCommand ? command : std::to_string(code);
    const bool changed = code >= 0 && Dialogs.Hotkeys && Dialogs.Hotkeys(code, commandText, a.Str(1));
    return Py().PyBool_FromLong(changed ? 1 : 0);
  });
}

THotkeyApi::~THotkeyApi() {
  FModule.SetBody("dlg_hotkey", {});
  FModule.SetBody("dlg_hotkeys", {});
}

}  // namespace palimpa
