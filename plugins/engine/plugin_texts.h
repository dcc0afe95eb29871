// The interface message texts the plug-in host shows, with their English
// values. The application hands out the current (translated) text through
// the hosts' MessageText, read at the moment a text is shown.
#pragma once

#include <string_view>

namespace palimpa {

enum class TPluginText {
  NoPythonEngine,
  NoPythonEngineHint,
  ErrCannotFindFile,
  ErrLexerFileNotFound,
  ErrSubLexerNotFound,
  ErrCannotCreateFolder,
  ErrCannotSaveFile,
  ErrNoInstallInfInZip,
  ErrBadZipFile,
  ErrBadInstallInf,
  ErrUnsupportedAddonType,
  AddonContains,
  AddonName,
  AddonType,
  AddonDescription,
  AddonCommand,
  AddonEvents,
  AddonLexer,
  AddonAutoComplete,
  AddonLexerWithoutMap,
  AddonRestartNeeded,
  CommandOnlyForLexers,
  AskInstallAddon,
};

std::string_view DefaultPluginText(TPluginText text);

}  // namespace palimpa
