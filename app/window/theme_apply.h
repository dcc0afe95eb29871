// The current theme's interface colours pushed into the widget kit's
// controls: one procedure per kind of control, so the main window, its
// panels and the panels plug-ins add all take the same colours from the
// same ids. Each one repaints what it coloured.
#pragma once

#include "app/settings/app_theme.h"
#include "platform/base/graphics.h"

namespace palimpa {

class TGauge;
class TKwGroups;
class TKwListbox;
class TKwStatus;
class TKwTabs;
class TTreeView;

// A theme of its own with the same colours and copies of the styles: what
// the colour dialog edits until the user confirms.
TAppTheme CopyTheme(const TAppTheme& ATheme);

// The colours every scroll bar of the kit shares.
void ApplyThemeToScrollbars();
// The colours every button of the kit shares.
void ApplyThemeToButtons();
// The auto-completion list's colours.
void ApplyThemeToCompletion();
// The line colour of the numbered bookmarks (kinds 240 to 249).
void ApplyThemeToBookmarks();
// The colour options 0 to 14 of the six groups' tab strips.
void ApplyThemeToGroups(TKwGroups& AGroups);
// A panel's tab strip (the bottom one; the side one copies it).
void ApplyThemeToTabs(TKwTabs& ATabs);
// The status bar and the popup status bar under it (which takes the main
// bar's border colours).
void ApplyThemeToStatus(TKwStatus& AStatus, TKwStatus& AStatusAlt);
// The search gauge; its text in the status bar's font colour.
void ApplyThemeToGauge(TGauge& AGauge, TColor AFontColor);
// The look of a panel's tree: theme colours, lines after the option.
void ApplyThemeToTreeview(TTreeView& ATree, bool AShowLines);
void ApplyThemeToListbox(TKwListbox& AList);
// The trees and lists of the side and bottom panel tables, each table up
// to its first free entry.
void ApplyThemeToPanelTables(bool AShowLines);
// The active tab of the focused group (1..6) in "TabActive", those of the
// other groups in "TabActiveOthers", so the eye finds where typing goes.
void UpdateTabsActiveColor(TKwGroups& AGroups, int AFocusedGroup);

}  // namespace palimpa
