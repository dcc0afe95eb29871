// English values of the plug-in host's message texts.
#include "plugins/engine/plugin_texts.h"

namespace palimpa {

// Maps each message identifier to a string literal, so the returned view stays valid for the whole
// run and nobody has to free or copy it.
std::string_view DefaultPluginText(TPluginText text) {
  // There is no default label, so a compiler that checks switches over enums can report an
  // enumerator added without a text.
  switch (text) {
    case TPluginText::NoPythonEngine:
      // Ends in a colon because the sentence goes on in NoPythonEngineHint; the two read properly
      // only when shown one after the other, in this order.
      return "No Python engine (3.x) found. Python plugins don't work now. To make it ok:";
    case TPluginText::NoPythonEngineHint:
      // Starts in lower case as the second half of that sentence. The quotes around pylib are
      // escaped for C++ and appear in the message.
      return "write option \"pylib\" to user.json. See info in default config: Options / Settings-default.";
    case TPluginText::ErrCannotFindFile:
      return "Cannot find file:";
    case TPluginText::ErrLexerFileNotFound:
      return "Cannot find lexer file:";
    case TPluginText::ErrSubLexerNotFound:
      return "Cannot find linked sublexer:";
    case TPluginText::ErrCannotCreateFolder:
      return "Cannot create dir:";
    case TPluginText::ErrCannotSaveFile:
      return "Cannot save file:";
    case TPluginText::ErrNoInstallInfInZip:
      return "Cannot find install.inf in zip file";
    case TPluginText::ErrBadZipFile:
      return "Cannot handle zip file:";
    case TPluginText::ErrBadInstallInf:
      return "Incorrect install.inf in zip";
    case TPluginText::ErrUnsupportedAddonType:
      return "Unsupported addon type:";
    case TPluginText::AddonContains:
      return "This package contains:";
    case TPluginText::AddonName:
      return "name:";
    case TPluginText::AddonType:
      return "type:";
    case TPluginText::AddonDescription:
      return "description:";
    case TPluginText::AddonCommand:
      return "command:";
    case TPluginText::AddonEvents:
      return "events:";
    case TPluginText::AddonLexer:
      return "lexer:";
    case TPluginText::AddonAutoComplete:
      return "static auto-completion:";
    case TPluginText::AddonLexerWithoutMap:
      return "lexer misses themes support (.plim-lexmap file)";
    case TPluginText::AddonRestartNeeded:
      return "Program should be restarted to see new plugin";
    case TPluginText::CommandOnlyForLexers:
      return "Command is only for lexers:";
    case TPluginText::AskInstallAddon:
      return "Do you want to install it?";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the result is then an
  // empty view.
  return {};
}

}  // namespace palimpa
