// Panels plug-ins add to the side and the bottom area through app_proc: a
// tab with a list box or a tree filling it, whose clicks, double clicks,
// selection changes and context-menu requests reach the plug-ins as on_panel
// with the control's handle. A removed panel's entry stays, captioned "?",
// with its control (handles a plug-in kept still name it); entries are never
// reused, so a run adds at most 20 side and 51 bottom panels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace palimpa {

class TControlHost;
class TfmMain;
class TKwListbox;
class TKwScrolledTreeView;
class TPanelArea;
class TQtPlatform;
class TWindowPlugins;

class TPluginPanels {
 public:
  static constexpr int cSideEntries = 21;  // entry 0 is the code tree's "Tree"
  static constexpr int cBottomEntries = 51;

  // The window, its plug-in host and the platform outlive it; its tabs
  // leave the strips when it goes.
  TPluginPanels(TfmMain& AForm, TWindowPlugins& APlugins, TQtPlatform& APlatform);
  ~TPluginPanels();
  TPluginPanels(const TPluginPanels&) = delete;
  TPluginPanels& operator=(const TPluginPanels&) = delete;

  // AKind "listbox" or "tree"; false for a caption the table has, another
  // kind or a full table. AIndex: the tab's place (the end when it names no
  // tab).
  bool Add(bool ASide, const std::string& ACaption, int AIndex, const std::string& AKind);
  // Only panels added here are removed (the area's own tabs stay); false
  // for any other caption.
  bool Remove(bool ASide, const std::string& ACaption);
  // The handle of the panel's tree or list box; 0 for none.
  int64_t ControlHandle(bool ASide, const std::string& ACaption) const;

 private:
  struct TEntry;
  TPanelArea& Area(bool ASide);
  std::vector<std::unique_ptr<TEntry>>& Table(bool ASide) { return ASide ? FSide : FBottom; }
  const TEntry* Find(bool ASide, const std::string& ACaption) const;

  TfmMain& FForm;
  TWindowPlugins& FPlugins;
  TQtPlatform& FPlatform;
  std::vector<std::unique_ptr<TEntry>> FSide, FBottom;
};

}  // namespace palimpa
