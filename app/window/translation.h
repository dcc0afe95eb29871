// Applying a translation file to the window's own controls: menu items
// (Qt's actions and our popup menu items), buttons, labels and tab captions.
// Each reads its key with the current text as the default, so a missing key
// keeps what is shown; captions are taken as typed (a backslash-n stays).
#pragma once

#include <string>
#include <string_view>

#include "app/settings/translation_file.h"

class QAction;
class QLabel;

namespace palimpa {

class TKwButton;
class TKwTabs;
struct TMenuItem;

// An item's caption from the key (its shortcut text is kept); a null item
// is ignored.
void LocalizeMenuItem(const TIniFile& AIni, QAction* AItem, std::string_view ASection, std::string_view AKey);
void LocalizeMenuItem(const TIniFile& AIni, TMenuItem* AItem, std::string_view ASection, std::string_view AKey);
void LocalizeButton(const TIniFile& AIni, TKwButton& AButton, std::string_view ASection, std::string_view AKey);
void LocalizeLabel(const TIniFile& AIni, QLabel* ALabel, std::string_view ASection, std::string_view AKey);
// One tab's caption, the strip repainted; nothing for an index out of range.
void SetStripTabCaption(TKwTabs& ATabs, int AIndex, const std::string& ACaption);

// Localises a dialog made after the language was chosen from the chosen
// language's file; nothing without one.
template <class TDialog>
void LocalizeFromLanguageFile(TDialog& ADialog) {
  TIniFile ini;
  if (LoadCurrentTranslation(ini)) ADialog.Localize(ini);
}

}  // namespace palimpa
