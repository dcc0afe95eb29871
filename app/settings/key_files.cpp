// Key-binding files and their overlay onto the key map.
#include "app/settings/key_files.h"

#include <charconv>
#include <cstdio>

#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/settings/plugin_tables.h"
#include "app/settings/startup_counters.h"
#include "platform/base/json_config.h"
#include "platform/base/message_box.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

// An empty lexer name selects keys.json, any other name the lexer's own key file.
// SaveKeymapItemToFile and AddPluginHotkeyToKeysFile both choose their file here, so an empty
// ALexer means the same to both.
std::string KeysFile(const std::string& ALexer) {
  return ALexer.empty() ? GetAppPath(cPathKeysJson) : GetLexerKeysFilename(ALexer);
}

// Slots 0..2 from the array's items; an empty or unreadable text leaves its
// slot empty, further items are ignored.
TKwKeyArray ReadSequence(const TJsonConfig& AConfig, const TJsonKey& AKey) {
  TKwKeyArray keys{};
  const std::vector<std::string> texts = AConfig.GetStringList(AKey);
  for (size_t i = 0; i < texts.size() && i < keys.size(); ++i) keys[i] = TextToShortCut(texts[i]);
  return keys;
}

// Empty slots are dropped, not written as blanks: {Ctrl+K, Ctrl+N, 0} gives two texts, and
// ReadSequence fills the missing third slot with 0 again.
std::vector<std::string> SequenceTexts(const TKwKeyArray& AKeys) {
  std::vector<std::string> r;
  for (TShortCut k : AKeys)
    if (k != 0) r.push_back(ShortCutToText(k));
  return r;
}

// The code of an API command text: a plug-in command, or a decimal number
// (0 when none).
int ApiCommandCode(std::string_view AText) {
  // A text with a comma can give -1 here, while a bad number below gives 0. The callers therefore
  // test for a negative code and leave 0 to the key map lookup.
  if (AText.find(',') != std::string_view::npos) return CommandCodeFromString(AText);
  int code = 0;
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), code);
  return ec == std::errc() && end == AText.data() + AText.size() ? code : 0;
}

void ReportWriteError(const FileError& AError) {
  MsgBox(txtErrCannotSaveFile + "\r" + AError.what(), cMbOk | cMbIconError);
}

}  // namespace

// The last error text is kept per file: the same text again is silent, a different one is shown
// and takes its place. LoadKeymapFrom calls Clear once the file parses, so a file that breaks
// again in the same way is reported again.
void TKeyFileReports::Report(const std::string& AFile, const std::string& AError) {
  auto it = FReported.find(AFile);
  if (it != FReported.end() && it->second == AError) return;
  // Recorded before the callback runs, so if showing the message leads to another load of this
  // file, the same error is not shown twice.
  FReported[AFile] = AError;
  const std::string text = txtErrCannotReadConfig + "\r" + AFile + "\r\r" + AError;
  // The callback is tested first because calling an empty std::function throws.
  if (OnReport)
    OnReport(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Codes 6400..6799 are plug-in commands, numbered by their place in AppPluginTables.Commands. Code
// 6403 is entry 3 and becomes "module,method", plus ",param" when the parameter is not empty; a
// code outside the range stays a number.
std::string KeymapCommandId(int ACode) {
  constexpr int kFirstPluginCommand = 6400, kLastPluginCommand = 6799;
  if (ACode < kFirstPluginCommand || ACode > kLastPluginCommand) return std::to_string(ACode);
  const size_t index = size_t(ACode - kFirstPluginCommand);
  // The size test must come before the element is read. An entry with no module has no name to
  // give, so its number is used.
  if (index >= AppPluginTables.Commands.size() || AppPluginTables.Commands[index].PluginModule.empty())
    return std::to_string(ACode);
  const TAppPluginCmd& cmd = AppPluginTables.Commands[index];
  std::string id = cmd.PluginModule + "," + cmd.PluginMethod;
  if (!cmd.MethodParam.empty()) id += "," + cmd.MethodParam;
  return id;
}

// The way back from KeymapCommandId: when PluginCommandIndex finds a text with a comma at index 3,
// the code is 6403. The 6400 here has to agree with kFirstPluginCommand above.
int CommandCodeFromString(std::string_view AText) {
  if (AText.find(',') != std::string_view::npos) {
    const int n = PluginCommandIndex(AText);
    return n < 0 ? -1 : 6400 + n;
  }
  int code = 0;
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), code);
  // The whole text has to be the number: for "12x" parsing stops before the "x", so the end test
  // fails and the result is -1.
  return ec == std::errc() && end == AText.data() + AText.size() && !AText.empty() ? code : -1;
}

// For each command the file names, both sequences are replaced, so a list that reads as empty
// clears that binding. Commands the file does not name keep what they have, which lets LoadKeymap
// lay one file over another.
void LoadKeymapFrom(TKwKeymap& AKeymap, const std::string& AFileName, TKwKeymapUndoList* AUndo,
                    TKeyFileReports* AReports) {
  ++StartupCounters().KeyFileReads;
  StartupCounters().CountFileRead(AFileName);
  TJsonConfig c;
  c.LoadFile(AFileName);
  if (c.IsInvalid()) {
    // The bindings stay as they are; the file is left for the user to mend.
    if (AReports) AReports->Report(AFileName, c.Error());
    return;
  }
  if (AReports) AReports->Clear(AFileName);
  for (const std::string& name : c.MemberNames(TJsonKey::Members({}))) {
    const int code = CommandCodeFromString(name);
    // A name this run cannot resolve, such as a command of a plug-in since removed, is passed
    // over. Loading writes nothing, so its member stays in the file for when the plug-in returns.
    if (code < 0) continue;
    TKwKeymapItem* item = AKeymap.Items(AKeymap.IndexOf(code));
    if (!item) continue;
    // This has to come before the two assignments, which overwrite the old keys. The name is
    // stored, not the code, because a plug-in command may have another index by the time
    // LoadKeymap restores it.
    if (AUndo) AUndo->Add(name, item->Keys1, item->Keys2);
    item->Keys1 = ReadSequence(c, TJsonKey::Members({name, "s1"}));
    item->Keys2 = ReadSequence(c, TJsonKey::Members({name, "s2"}));
  }
}

// The restore comes first because keys.json may not name every command a lexer file changed. If a
// command has F5 by default and a lexer file gives it F6, the undo list holds F5; without the
// restore, F6 would stay after a switch to a lexer that does not mention the command.
void LoadKeymap(TKwKeymap& AKeymap, TKwKeymapUndoList& AUndo, const std::string& ALexer, TKeyFileReports* AReports) {
  for (int i = 0; i < AUndo.Count(); ++i) {
    const TKwKeymapUndoItem& u = AUndo.Items(i);
    const int code = CommandCodeFromString(u.StrId);
    // A command gone since (a plug-in removed) has nothing to restore.
    if (TKwKeymapItem* item = code < 0 ? nullptr : AKeymap.Items(AKeymap.IndexOf(code))) {
      item->Keys1 = u.KeyArray1;
      item->Keys2 = u.KeyArray2;
    }
  }
  // No undo list is passed: what keys.json sets is part of the base that the lexer file's
  // replacements are remembered against.
  LoadKeymapFrom(AKeymap, GetAppPath(cPathKeysJson), nullptr, AReports);
  // Cleared after the restore and before the lexer file fills it again. With an empty ALexer it
  // stays empty, so the next rebuild has nothing to put back.
  AUndo.Clear();
  if (!ALexer.empty()) LoadKeymapFrom(AKeymap, GetLexerKeysFilename(ALexer), &AUndo, AReports);
}

void SaveKeymapItemToFile(const TKwKeymapItem& AItem, const std::string& ACommandText, const std::string& ALexer) {
  const std::string file = KeysFile(ALexer);
  TJsonConfig c;
  // The present content is read first because the save writes the whole configuration; without
  // this the file would hold this one command alone.
  c.LoadFile(file);
  c.SetString(TJsonKey::Members({ACommandText, "name"}), AItem.Name);
  c.SetStringList(TJsonKey::Members({ACommandText, "s1"}), SequenceTexts(AItem.Keys1));
  c.SetStringList(TJsonKey::Members({ACommandText, "s2"}), SequenceTexts(AItem.Keys2));
  c.SaveFile(file);
}

// A command in the key map gives a text with the bar in it even when a sequence is empty, so a
// completely empty result marks an unknown command.
std::string GetCommandHotkeys(const TKwKeymap& AKeymap, std::string_view ACommandText) {
  const int code = ApiCommandCode(ACommandText);
  const TKwKeymapItem* item = code < 0 ? nullptr : AKeymap.Items(AKeymap.IndexOf(code));
  if (!item) return {};
  return KeyArrayToString(item->Keys1) + "|" + KeyArrayToString(item->Keys2);
}

// "6403|Ctrl+K * Ctrl+N|F5" is taken apart from the left into the command and its two sequences.
// The key map is changed before the file is written, so after a failed write the result is false
// while the new keys are in effect in memory.
bool SetCommandHotkeys(TKwKeymap& AKeymap, std::string_view AText) {
  std::string rest(AText);
  const std::string command = TakeNextItem(rest, "|");
  const std::string seq1 = TakeNextItem(rest, "|");
  const std::string seq2 = TakeNextItem(rest, "|");
  const int code = ApiCommandCode(command);
  TKwKeymapItem* item = code < 0 ? nullptr : AKeymap.Items(AKeymap.IndexOf(code));
  if (!item) return false;
  StringToKeyArray(item->Keys1, seq1);
  StringToKeyArray(item->Keys2, seq2);
  try {
    SaveKeymapItemToFile(*item, command, "");
  } catch (const FileError& e) {
    ReportWriteError(e);
    return false;
  }
  return true;
}

void ResolveDuplicateHotkeys(TKwKeymap& AKeymap, int ACommand, const std::string& ALexer) {
  const int n = AKeymap.IndexOf(ACommand);
  if (n < 0) return;
  // Copies of the command's own keys, compared with every other item below.
  const TKwKeyArray keys1 = AKeymap.Items(n)->Keys1, keys2 = AKeymap.Items(n)->Keys2;
  for (int i = 0; i < AKeymap.Count(); ++i) {
    if (i == n) continue;
    TKwKeymapItem& other = *AKeymap.Items(i);
    TKwKeyArray* match = nullptr;
    // Either sequence of the other command may clash with either of ours. The pointer leads into
    // the live item, so clearing through it changes the key map at once.
    if (KeyArraysEqual(other.Keys1, keys1) || KeyArraysEqual(other.Keys1, keys2))
      match = &other.Keys1;
    else if (KeyArraysEqual(other.Keys2, keys1) || KeyArraysEqual(other.Keys2, keys2))
      match = &other.Keys2;
    if (!match) continue;
    // Cancel keeps this command's keys and goes on to the next clash; it does not end the loop.
    if (MsgBox(FormatMessage(txtAskHotkeyOccupied, {other.Name}), cMbOkCancel | cMbIconWarning) != cIdOk) continue;
    KeyArrayClear(*match);
    try {
      SaveKeymapItemToFile(other, KeymapCommandId(other.Command), "");
      // The lexer file is laid over keys.json at the next LoadKeymap, so an entry left there could
      // bring the cleared keys back. If the first write throws, this one is skipped, the error is
      // shown and the loop goes on.
      if (!ALexer.empty()) SaveKeymapItemToFile(other, KeymapCommandId(other.Command), ALexer);
    } catch (const FileError& e) {
      ReportWriteError(e);
    }
  }
}

// Writes the file and leaves the key map as it is, so the hotkey takes effect when the file is
// next loaded.
void AddPluginHotkeyToKeysFile(const TKwKeymap& AKeymap, bool AOverwrite, const std::string& ACaption,
                               const std::string& AModuleAndMethod, const std::string& AHotkeys,
                               const std::string& ALexer, const std::string& AParam) {
  if (!AOverwrite && IsHotkeyInUse(AKeymap, AHotkeys, "|")) return;
  const std::string file = KeysFile(ALexer);
  TJsonConfig c;
  c.LoadFile(file);
  // The parameter may hold "/": the member name is one name, never a path.
  const std::string member = AModuleAndMethod + "," + AParam;
  if (!AOverwrite && c.Exists(TJsonKey::Members({member, "s1"}))) return;
  // Here the bar separates the keys of one sequence, not two sequences as in SetCommandHotkeys:
  // "Ctrl+K|Ctrl+N" becomes two texts in "s1". Empty parts are dropped.
  std::vector<std::string> texts;
  for (std::string rest = AHotkeys; !rest.empty();)
    if (std::string key = TakeNextItem(rest, "|"); !key.empty()) texts.push_back(key);
  c.SetString(TJsonKey::Members({member, "name"}), ACaption);
  c.SetStringList(TJsonKey::Members({member, "s1"}), texts);
  try {
    c.SaveFile(file);
  } catch (const FileError& e) {
    ReportWriteError(e);
  }
}

// The hotkey is rewritten in the form KeyArrayToString gives, so "Ctrl+K|Ctrl+N" is compared as
// "Ctrl+K * Ctrl+N". Whole sequences are compared: "Ctrl+K" alone does not match an item bound to
// "Ctrl+K * Ctrl+N".
bool IsHotkeyInUse(const TKwKeymap& AKeymap, std::string_view AHotkey, std::string_view ASeparator) {
  if (AHotkey.empty()) return false;
  std::string text;
  for (size_t p = 0; p < AHotkey.size();) {
    // An empty separator would match at every position without moving p forward, and the loop
    // would never end.
    if (!ASeparator.empty() && AHotkey.substr(p, ASeparator.size()) == ASeparator) {
      text += " * ";
      p += ASeparator.size();
    } else {
      text += AHotkey[p++];
    }
  }
  for (int i = 0; i < AKeymap.Count(); ++i) {
    const TKwKeymapItem* item = AKeymap.Items(i);
    if (KeyArrayToString(item->Keys1) == text || KeyArrayToString(item->Keys2) == text) return true;
  }
  return false;
}

}  // namespace palimpa
