// The plug-ins' menu trees over the window's own menus: the menu bar and its
// menus mirrored into the "top" tree, the named menus ("top-file", ...) and
// the special submenus the window fills, wherever a plug-in put them.
#include <QMenu>
#include <QMenuBar>

#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "plugins/host/popup_menu_items.h"
#include "plugins/host/window_plugins.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// The window's menus plug-ins name, by their menu id.
struct TNamedWindowMenu {
  TApiMenuKind Kind;
  const char* Name;
};
constexpr TNamedWindowMenu kNamedMenus[] = {
    {TApiMenuKind::TopFile, "mnuFile"}, {TApiMenuKind::TopEdit, "mnuEdit"}, {TApiMenuKind::TopSel, "mnuSel"},
    {TApiMenuKind::TopSr, "mnuSr"},     {TApiMenuKind::TopView, "mnuView"}, {TApiMenuKind::TopOp, "mnuOp"},
    {TApiMenuKind::TopHelp, "mnuHelp"},
};

// The window's submenus behind the slots, by their menu name. The first
// ones the window fills afresh each time: their items are not mirrored.
struct TSlotWindowMenu {
  TAppMenuSlot Slot;
  const char* Name;
  bool FilledByWindow;
};
constexpr TSlotWindowMenu kSlotMenus[] = {
    {TAppMenuSlot::mnuFileOpenSub, "mnuFileOpenSub", true},
    {TAppMenuSlot::mnuFileEnc, "mnuFileEnc", true},
    {TAppMenuSlot::mnuLexers, "mnuLexers", true},
    {TAppMenuSlot::mnuThemesUI, "mnuThemesUI", true},
    {TAppMenuSlot::mnuThemesSyntax, "mnuThemesSyntax", true},
    {TAppMenuSlot::mnuLang, "mnuLang", true},
    {TAppMenuSlot::mnuPlug, "mnuPlug", true},
    {TAppMenuSlot::mnuThemes, "mnuThemes", false},
};

// The text menu's items behind the slots.
struct TTextSlot {
  TAppMenuSlot Slot;
  const char* Name;
};
constexpr TTextSlot kTextSlots[] = {
    {TAppMenuSlot::mnuTextUndo, "mnuTextUndo"},       {TAppMenuSlot::mnuTextRedo, "mnuTextRedo"},
    {TAppMenuSlot::mnuTextCut, "mnuTextCut"},         {TAppMenuSlot::mnuTextCopy, "mnuTextCopy"},
    {TAppMenuSlot::mnuTextPaste, "mnuTextPaste"},     {TAppMenuSlot::mnuTextDelete, "mnuTextDelete"},
    {TAppMenuSlot::mnuTextSel, "mnuTextSel"},         {TAppMenuSlot::mnuTextGotoDef, "mnuTextGotoDef"},
    {TAppMenuSlot::mnuTextOpenUrl, "mnuTextOpenUrl"},
};

}  // namespace

void TWindowPlugins::MirrorTextMenu() {
  TMainMenus& menus = FForm.Menus();
  const std::vector<TMenuItem>& items = menus.PopupText().Items;
  const std::vector<std::string>& names = menus.PopupTextNames();
  TAppMenuItem& tree = FUi.TextMenu();
  for (size_t i = 0; i < items.size(); ++i) {
    TAppMenuItem& item = tree.Add(FHandles, Utf16ToUtf8(items[i].Caption));
    if (items[i].Tag > 0) {
      item.Tag = items[i].Tag;
      item.Clickable = true;
    }
    const std::string name = i < names.size() ? names[i] : std::string();
    FTextItems[item.Handle()] = {items[i], name};
    for (const TTextSlot& S : kTextSlots)
      if (name == S.Name) FUi.SetSlot(S.Slot, &item);
  }
}

void TWindowPlugins::SyncTextMenu() {
  // The window's own items keep their handlers and names (it enables them
  // by name each time the menu opens); plug-ins' items run through the
  // common click handler.
  const TAppMenuItem& tree = FUi.TextMenu();
  std::vector<TMenuItem> items;
  std::vector<std::string> names;
  std::map<int64_t, std::pair<TMenuItem, std::string>> kept;
  for (int i = 0; i < tree.Count(); ++i) {
    const TAppMenuItem& node = tree.Item(i);
    auto it = FTextItems.find(node.Handle());
    if (it != FTextItems.end()) {
      items.push_back(it->second.first);
      names.push_back(it->second.second);
      kept.insert(*it);
      continue;
    }
    items.push_back(PopupItemOf(node, FHandles, [this](const TAppMenuItem& I) { MenuClick(I); }));
    names.emplace_back();
  }
  FTextItems = std::move(kept);
  FForm.Menus().SetPopupTextItems(std::move(items), std::move(names));
}

void TWindowPlugins::DropPluginTextItems() {
  const TAppMenuItem& tree = FUi.TextMenu();
  std::vector<TMenuItem> items;
  std::vector<std::string> names;
  for (int i = 0; i < tree.Count(); ++i)
    if (auto it = FTextItems.find(tree.Item(i).Handle()); it != FTextItems.end()) {
      items.push_back(it->second.first);
      names.push_back(it->second.second);
    }
  if (items.size() != FForm.Menus().PopupText().Items.size())
    FForm.Menus().SetPopupTextItems(std::move(items), std::move(names));
}

void TWindowPlugins::MirrorWindowMenus() {
  FMirror = std::make_unique<TWindowMenuMirror>(FHandles, [this](const TAppMenuItem& I) { MenuClick(I); });
  TMainMenus& menus = FForm.Menus();
  std::vector<const QMenu*> filled;
  for (const TSlotWindowMenu& S : kSlotMenus)
    if (S.FilledByWindow)
      if (const QMenu* M = menus.Menu(S.Name)) filled.push_back(M);
  FMirror->MirrorBar(*FForm.menuBar(), FUi.MainMenu(), filled);
  for (const TNamedWindowMenu& N : kNamedMenus) FUi.SetNamedMenu(N.Kind, FMirror->ItemOf(menus.Menu(N.Name)));
  for (const TSlotWindowMenu& S : kSlotMenus) FUi.SetSlot(S.Slot, FMirror->ItemOf(menus.Menu(S.Name)));
  MirrorTextMenu();
  FPluginsMenu = menus.Menu("mnuPlug");
  if (TAppMenuItem* plugins = FMirror->ItemOf(FPluginsMenu)) FPluginsItem = plugins->Handle();
}

QMenu* TWindowPlugins::SlotMenu(TAppMenuSlot ASlot) {
  TAppMenuItem* item = FUi.Slot(ASlot);
  return item ? FMirror->MenuOf(*item, true) : nullptr;
}

void TWindowPlugins::FillSpecialMenu(TAppMenuSlot slot, TAppMenuItem&) {
  TMainMenus& menus = FForm.Menus();
  switch (slot) {
    case TAppMenuSlot::mnuPlug:
      // Fills the slot's tree; the mirror shows it.
      FHost.UpdateMenuPlugins();
      return;
    case TAppMenuSlot::mnuFileOpenSub:
      if (QMenu* M = SlotMenu(slot)) menus.FillMenuRecents(*M);
      return;
    case TAppMenuSlot::mnuFileEnc:
      if (QMenu* M = SlotMenu(slot)) menus.UpdateMenuEnc(*M);
      return;
    case TAppMenuSlot::mnuLexers:
      if (QMenu* M = SlotMenu(slot)) menus.UpdateMenuLexersOf(*M);
      return;
    case TAppMenuSlot::mnuLang:
      if (QMenu* M = SlotMenu(slot)) FForm.UpdateMenuLangs(*M);
      return;
    default:
      // The theme menus are not built by the window yet: the placed submenu
      // stays empty.
      SlotMenu(slot);
      return;
  }
}

void TWindowPlugins::RefillPlacedMenus(std::string_view AName) {
  TMainMenus& menus = FForm.Menus();
  for (const TSlotWindowMenu& S : kSlotMenus) {
    if (AName != S.Name) continue;
    TAppMenuItem* item = FUi.Slot(S.Slot);
    QMenu* M = item ? FMirror->MenuOf(*item, false) : nullptr;
    // The window filled its own one already.
    if (!M || M == menus.Menu(S.Name)) return;
    if (S.Slot == TAppMenuSlot::mnuFileOpenSub) menus.FillMenuRecents(*M);
    if (S.Slot == TAppMenuSlot::mnuLexers) menus.UpdateMenuLexersOf(*M);
    if (S.Slot == TAppMenuSlot::mnuFileEnc) menus.UpdateMenuEnc(*M);
    if (S.Slot == TAppMenuSlot::mnuLang) FForm.UpdateMenuLangs(*M);
    return;
  }
}

}  // namespace palimpa
