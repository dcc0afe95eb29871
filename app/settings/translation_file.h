// Translation files: one INI file of UTF-8 text per language in the lang
// folder, named after the language. Reading rules shared by the main window
// and every dialog: a missing section or key keeps the current text; in
// message texts the two characters backslash and "n" become a line feed (in
// captions they stay as typed); a message text whose placeholders differ
// from its English text's is not taken (the text falls back to English),
// because the texts are filled by the formatter with the program's values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ini_file.h"

namespace palimpa {

class TKwSynEdit;

// Whether the key is a message text in which backslash-n breaks lines: the
// sections "se", "si", "sc" and the button texts ("b_...") of "ui".
bool TranslationKeyTakesLineFeeds(std::string_view ASection, std::string_view AKey);
// A value with every backslash-n turned into a line feed.
std::string TranslationMessageValue(std::string_view AValue);
// S := the key's value (S itself when the key is missing), as a message text.
void LocalizeString(std::string& S, const TIniFile& AIni, std::string_view ASection, std::string_view AKey);
// The interface message text ATextName (such as "txtUntitled") from the key
// (line feeds as TranslationKeyTakesLineFeeds says): a missing key keeps the
// text; a value whose placeholders ("%s", "%d")
// differ from the English text's sets the English text. False when the
// value was refused.
bool LocalizeMessageText(const TIniFile& AIni, std::string_view ASection, std::string_view AKey,
                         std::string_view ATextName);
// The seven items of an editor's own context menu (Undo, Redo, Cut, Copy,
// Paste, Delete, Select all) from the current message texts.
void LocalizeEditorPopup(TKwSynEdit& AEditor);

// The language names of the "*.ini" files in the folder (file name without
// the extension), sorted byte-wise; empty for a missing folder.
std::vector<std::string> ListLanguageFiles(const std::string& AFolder);
// The name of the folder's file for a stored language name: the same name,
// else the first file whose name differs only in ASCII letter case (file
// names are case-sensitive here, the stored choice may not be); the stored
// name as it is when no file matches.
std::string ResolveLanguageName(const std::string& AFolder, const std::string& AName);

// The caption of a message box's button (cIdOk, cIdCancel, cIdYes, cIdNo)
// from the interface message texts, so boxes show translated buttons.
std::string MessageBoxButtonCaption(int AResult);

// Reads the chosen language's file (GetLangFilename) into AIni; false when
// no language is chosen or its file does not exist or cannot be read.
bool LoadCurrentTranslation(TIniFile& AIni);
// How many times a translation file was read this run (a localisation reads
// it once, whatever the number of dialogs it reaches).
int TranslationFileReads();

// The keys the program reads, by section, for checking translation files.
struct TTranslationKey {
  const char* Section;
  const char* Key;
  // The main window's menu item the key captions ("" for none); a key that
  // captions two items has two rows.
  const char* Item = "";
  // The interface message text the key sets ("" for none).
  const char* TextName = "";
  // The English text of a dialog's format with placeholders (else empty): a
  // value must keep exactly its placeholders. Message texts are checked
  // against their own English texts.
  const char* Format = "";
};
std::span<const TTranslationKey> TranslationKeys();
const TTranslationKey* FindTranslationKey(std::string_view ASection, std::string_view AKey);
// The placeholders (MessagePlaceholders) a value must keep: those
// of the key's English text or format ("" for plain captions).
std::string TranslationKeyPlaceholders(const TTranslationKey& AKey);

}  // namespace palimpa
