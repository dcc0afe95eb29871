// TPanelTables: the side and bottom panels that plug-ins add, kept in the
// two panel tables (AppPanels: entry 0 the code tree; AppBottomPanels). A
// panel is a tree or a list box with a context menu, shown in a tab of its
// area; it is found by its caption. A removed panel keeps its entry, with
// the caption "?", and its controls, for the rest of the run: callers may
// still hold them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/settings_unit.h"

namespace palimpa {

class TControlHost;
class TKwListbox;
class TPanelArea;
class TQtPlatform;
class TTreeView;
class TWinControl;

class TPanelTables {
 public:
  // The areas outlive this.
  TPanelTables(TQtPlatform& APlatform, TPanelArea& ASide, TPanelArea& ABottom);
  ~TPanelTables();
  TPanelTables(const TPanelTables&) = delete;
  TPanelTables& operator=(const TPanelTables&) = delete;

  // Entry 0 of the side table (the code tree, already in the side area).
  void SetCodeTree(TTreeView& ATree, TImageList* AImages, TPopupMenu* AMenu);

  // AKind "tree" or "listbox"; false (nothing added) for another kind, a
  // caption the table has, or a full table. The tab goes before ATabIndex
  // (at the end when it names no tab).
  bool SidePanelAdd(const std::string& ACaption, const std::string& AKind, int ATabIndex);
  bool BottomPanelAdd(const std::string& ACaption, const std::string& AKind, int ATabIndex);
  // The tab of the table's panel of that caption goes; false for none.
  // Only panels added here are removed: the code tree and the bottom
  // area's own tabs (Console, Output, Validate) stay, since the window and
  // plug-ins reach them by their places.
  bool SidePanelRemove(const std::string& ACaption);
  bool BottomPanelRemove(const std::string& ACaption);
  // Selects the first tab of that caption (its page shows, focused when
  // the area is shown); false for none.
  bool SidePanelActivate(const std::string& ACaption);
  bool BottomPanelActivate(const std::string& ACaption);
  // The entry of that caption (case-sensitive) up to the first free one; -1.
  int SidePanelIndexOf(const std::string& ACaption) const;
  int BottomPanelIndexOf(const std::string& ACaption) const;
  // The panel's tree, else its list box; null for no such panel.
  TWinControl* SidePanelGetControl(const std::string& ACaption) const;
  TWinControl* BottomPanelGetControl(const std::string& ACaption) const;
  // The panel's context menu (what "side:" and "btm:" menu ids name); null.
  TPopupMenu* PanelMenu(bool ASide, const std::string& ACaption) const;

  // A plug-in panel's click, double click, selection change or context
  // menu: "on_click", "on_dbl_click", "on_sel", "on_menu" (for on_panel).
  std::function<void(TWinControl& AControl, const std::string& AEvent)> OnPanelEvent;
  // Esc on a plug-in tree: the focus back to the text.
  std::function<void()> FocusEditor;
  // The list whose item height list-box panels take (the Output list).
  const TKwListbox* ItemHeightOf = nullptr;

 private:
  struct TBuilt;
  bool Add(bool ASide, const std::string& ACaption, const std::string& AKind, int ATabIndex);
  bool Remove(bool ASide, const std::string& ACaption);
  TBuilt& BuildTree(const std::string& ACaption);
  TBuilt& BuildList(const std::string& ACaption);
  void RaisePanelEvent(TWinControl& AControl, const char* AEvent);

  TQtPlatform& FPlatform;
  TPanelArea& FSide;
  TPanelArea& FBottom;
  std::vector<std::unique_ptr<TBuilt>> FBuilt;
};

}  // namespace palimpa
