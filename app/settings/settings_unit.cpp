// The settings unit's start and end and its tables.
#include "app/settings/settings_unit.h"

#include "app/settings/option_records.h"
#include "editor/commands.h"
#include "platform/base/image_list.h"

namespace palimpa {

std::array<TAppBookmarkKind, 256> AppBookmarkSetup;
TImageList AppBookmarkImagelist{cAppBookmarkImageSize, cAppBookmarkImageSize};
std::array<TAppSidePanel, cAppSidePanelCount> AppPanels;
std::array<TAppSidePanel, cAppBottomPanelCount> AppBottomPanels;
TKwKeymap AppKeymap;
TShortCut AppShortcutEscape = 0;

namespace {

// The bookmark kinds, an empty picture list, the plug-in and panel tables.
void ResetTables() {
  AppBookmarkSetup.fill({});
  AppBookmarkImagelist = TImageList(cAppBookmarkImageSize, cAppBookmarkImageSize);
  AppPluginTables.Clear();
  AppPanels.fill({});
  AppBottomPanels.fill({});
}

}  // namespace

void SettingsUnitStart(const TSettingsUnitSetup& ASetup) {
  InitAppDirs(ASetup.Dirs);
  SetEditorOpsDefaults(AppEditorOps);
  SetUiOpsDefaults(AppUiOps);
  AppKeymap.Clear();
  FillDefaultKeymap(AppKeymap);
  if (ASetup.FillApplicationCommands) ASetup.FillApplicationCommands(AppKeymap);
  ResetTables();
  AppShortcutEscape = ShortCut(VK_ESCAPE, 0);
  // Drags start only past the platform's drag distance: Qt's default.
}

void SettingsUnitEnd() {
  AppKeymap.Clear();
  ResetTables();
}

}  // namespace palimpa
