// Finding a list-box panel's record.
#include "plugins/host/panel_props_lookup.h"

#include "plugins/host/plugin_ui.h"

namespace palimpa {

// Finds a panel's record by id or by list box among the same three sources. The result points into
// a record owned elsewhere; a plug-in panel's record is part of the panel, so the pointer is valid
// only until that panel is deleted.
TAppPanelProps* PanelPropsFromId(const TPanelPropsSources& ASources, std::string_view AId) {
  if (AId == "0") return ASources.Output;
  if (AId == "1") return ASources.Validate;
  TPluginLogPanel* panel = ASources.Plugins ? ASources.Plugins->FindLogPanel(AId) : nullptr;
  return panel ? &panel->Props : nullptr;
}

TAppPanelProps* PanelPropsFromListbox(const TPanelPropsSources& ASources, const TKwListbox* AListbox) {
  if (!AListbox) return nullptr;
  for (TAppPanelProps* props : {ASources.Output, ASources.Validate})
    if (props && props->ListBox == AListbox) return props;
  if (ASources.Plugins)
    for (const auto& panel : ASources.Plugins->LogPanels())
      if (panel->Props.ListBox == AListbox) return &panel->Props;
  return nullptr;
}

}  // namespace palimpa
