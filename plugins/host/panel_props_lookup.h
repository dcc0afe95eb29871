// Which list-box panel a plug-in or a painter means: the Output panel, the
// Validate panel, or a log panel a plug-in added, found by its id or by its
// list box.
#pragma once

#include <string_view>

#include "plugins/host/app_panel_props.h"

namespace palimpa {

class TKwListbox;
class TPluginUi;

// The window's records of its two built-in panels and its plug-ins' panels;
// any of them may be missing (null).
struct TPanelPropsSources {
  TAppPanelProps* Output = nullptr;
  TAppPanelProps* Validate = nullptr;
  TPluginUi* Plugins = nullptr;
};

// "0" the Output panel, "1" the Validate panel, any other text the plug-in
// panel of that caption (compared as the panel list compares captions,
// ignoring case); null when there is none.
TAppPanelProps* PanelPropsFromId(const TPanelPropsSources& ASources, std::string_view AId);
// The record whose list box it is, searched in the Output and Validate
// panels, then the plug-in panels in the order they were added; null for
// none (and for a null list box).
TAppPanelProps* PanelPropsFromListbox(const TPanelPropsSources& ASources, const TKwListbox* AListbox);

}  // namespace palimpa
