// The key-binding files: keys.json (the user's bindings, as members named by
// the command code or "module,method,param" with the two key sequences "s1"
// and "s2") and "keys lexer <name>.json" (bindings of one lexer's documents),
// rebuilt into the application key map as defaults, overlaid by keys.json,
// overlaid by the current document's lexer file. A file that does not parse
// is reported once and never written.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/keymap.h"

namespace palimpa {

// A binding a lexer key file replaced, to be put back on the next rebuild.
struct TKwKeymapUndoItem {
  std::string StrId;  // the command as the key files name it (KeymapCommandId)
  TKwKeyArray KeyArray1{}, KeyArray2{};
};

// The bindings the current lexer's key file replaced, oldest first.
class TKwKeymapUndoList {
 public:
  void Add(TKwKeymapUndoItem AItem) { FItems.push_back(std::move(AItem)); }
  void Add(const std::string& AStrId, const TKwKeyArray& AKeys1, const TKwKeyArray& AKeys2) {
    Add(TKwKeymapUndoItem{AStrId, AKeys1, AKeys2});
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TKwKeymapUndoItem& Items(int AIndex) const { return FItems.at(size_t(AIndex)); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TKwKeymapUndoItem> FItems;
};

// Remembers which broken key files were reported, so the rebuild on every tab
// switch does not repeat the message until the file changes.
class TKeyFileReports {
 public:
  // Shows a problem (a message box or the status bar); none: standard error.
  std::function<void(const std::string& AText)> OnReport;
  void Report(const std::string& AFile, const std::string& AError);
  void Clear(const std::string& AFile) { FReported.erase(AFile); }

 private:
  std::map<std::string, std::string> FReported;  // file -> the error last reported
};

// The key files' member name of a command: its decimal code, or for a
// plug-in command "module,method" and ",param" when it has one (indexes of
// plug-in commands change between runs; their names do not).
std::string KeymapCommandId(int ACode);

// A decimal code, or 6400 + the plug-in command's index for a text with a
// comma; -1 for anything else.
int CommandCodeFromString(std::string_view AText);

// Applies one key file (a missing one reads as empty). With an undo list the
// replaced bindings are remembered there.
void LoadKeymapFrom(TKwKeymap& AKeymap, const std::string& AFileName, TKwKeymapUndoList* AUndo,
                    TKeyFileReports* AReports = nullptr);
// Puts back what the undo list holds, applies keys.json, then the lexer's
// key file (remembering what it replaced) when ALexer is not empty.
void LoadKeymap(TKwKeymap& AKeymap, TKwKeymapUndoList& AUndo, const std::string& ALexer,
                TKeyFileReports* AReports = nullptr);
// Writes one command's bindings ("name", "s1", "s2") into keys.json, or the
// lexer's key file; other members stay. Throws FileError.
void SaveKeymapItemToFile(const TKwKeymapItem& AItem, const std::string& ACommandText, const std::string& ALexer);

// The first and the second sequence as "Ctrl+K * Ctrl+N|F5"; empty when the
// command is not in the key map.
std::string GetCommandHotkeys(const TKwKeymap& AKeymap, std::string_view ACommandText);
// "command|sequence 1|sequence 2": sets both and writes them to keys.json;
// false when the command is not in the key map or the file cannot be written.
bool SetCommandHotkeys(TKwKeymap& AKeymap, std::string_view AText);
// After a command got new keys: offers (OK/Cancel) to take the same keys
// away from every other command that has them, writing each change.
void ResolveDuplicateHotkeys(TKwKeymap& AKeymap, int ACommand, const std::string& ALexer);
// Writes a plug-in command's default hotkey ("Ctrl+K|Ctrl+N") unless,
// without AOverwrite, the keys are taken or the user bound the command.
void AddPluginHotkeyToKeysFile(const TKwKeymap& AKeymap, bool AOverwrite, const std::string& ACaption,
                               const std::string& AModuleAndMethod, const std::string& AHotkeys,
                               const std::string& ALexer, const std::string& AParam);
// Some item has exactly this sequence (ASeparator between its keys) first or second.
bool IsHotkeyInUse(const TKwKeymap& AKeymap, std::string_view AHotkey, std::string_view ASeparator);

}  // namespace palimpa
