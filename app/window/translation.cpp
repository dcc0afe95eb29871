// Applying a translation file to the window's own controls.
#include "app/window/translation.h"

#include <QAction>
#include <QLabel>

#include "app/window/main_menus.h"
#include "platform/base/menu.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"
#include "widgets/tabs.h"

namespace palimpa {

// Each Localize function asks for the key first and returns when the file lacks it, so the empty
// default passed to ReadString never wipes a caption for a missing key. Text is read as UTF-8,
// then handed to Qt's objects as QString and to the kit's own as UTF-16. SetStripTabCaption does
// no lookup and takes text already read.
void LocalizeMenuItem(const TIniFile& AIni, QAction* AItem, std::string_view ASection, std::string_view AKey) {
  if (!AItem || !AIni.ValueExists(ASection, AKey)) return;
  TMainMenus::SetCaption(*AItem, QString::fromStdString(AIni.ReadString(ASection, AKey, "")));
}

void LocalizeMenuItem(const TIniFile& AIni, TMenuItem* AItem, std::string_view ASection, std::string_view AKey) {
  if (!AItem || !AIni.ValueExists(ASection, AKey)) return;
  // Only the stored caption changes; nothing is redrawn here.
  AItem->Caption = Utf8ToUtf16(AIni.ReadString(ASection, AKey, ""));
}

void LocalizeButton(const TIniFile& AIni, TKwButton& AButton, std::string_view ASection, std::string_view AKey) {
  if (!AIni.ValueExists(ASection, AKey)) return;
  AButton.SetCaption(Utf8ToUtf16(AIni.ReadString(ASection, AKey, "")));
}

void LocalizeLabel(const TIniFile& AIni, QLabel* ALabel, std::string_view ASection, std::string_view AKey) {
  if (!ALabel || !AIni.ValueExists(ASection, AKey)) return;
  ALabel->setText(QString::fromStdString(AIni.ReadString(ASection, AKey, "")));
}

void SetStripTabCaption(TKwTabs& ATabs, int AIndex, const std::string& ACaption) {
  TKwTabData* D = ATabs.GetTabData(AIndex);
  if (!D) return;
  D->TabCaption = Utf8ToUtf16(ACaption);
  // The caption was written straight into the tab's data, so the repaint has to be requested
  // separately.
  ATabs.Invalidate();
}

}  // namespace palimpa
