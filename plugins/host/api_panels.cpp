// Side and bottom panels of plug-ins.
#include "plugins/host/api_panels.h"

#include <QWidget>
#include <functional>

#include "app/window/main_window.h"
#include "app/window/panel_area.h"
#include "app/window/window_panels.h"
#include "platform/ui/qt_platform.h"
#include "plugins/engine/handle_registry.h"
#include "plugins/host/window_plugins.h"
#include "text/utf_convert.h"
#include "widgets/listbox.h"
#include "widgets/scrolled_tree_view.h"

namespace palimpa {

namespace {

// A panel's list box that tells when its context menu is asked for.
class TPanelListbox final : public TKwListbox {
 public:
  using TKwListbox::TKwListbox;
  std::function<void()> OnMenu;
  void ContextPopup(int X, int Y, bool& AHandled) override {
    // The plug-ins hear of the menu before the list box does its own handling.
    if (OnMenu) OnMenu();
    TKwListbox::ContextPopup(X, Y, AHandled);
  }
};

}  // namespace

// One panel with the control it shows: List or Tree is set, or neither for the code tree. The
// order of the members matters, as they are destroyed in reverse: first the token, then the host,
// and last the control that the host was made for.
struct TPluginPanels::TEntry {
  std::string Caption;
  std::unique_ptr<TPanelListbox> List;
  std::unique_ptr<TKwScrolledTreeView> Tree;
  std::unique_ptr<TControlHost> Host;
  THandleToken Token;
  int64_t Page = 0;  // 0: not on the strip
};

TPluginPanels::TPluginPanels(TfmMain& AForm, TWindowPlugins& APlugins, TQtPlatform& APlatform)
    : FForm(AForm), FPlugins(APlugins), FPlatform(APlatform) {
  // The code tree holds the side table's first entry.
  FSide.push_back(std::make_unique<TEntry>());
  // This entry has neither control nor page. It keeps the caption taken on the side strip, Remove
  // passes over it, and ControlHandle gives 0 for it.
  FSide.back()->Caption = "Tree";
}

// The pages must leave the strips while the host widgets they show still exist; the tables free
// those only after this body.
TPluginPanels::~TPluginPanels() {
  for (bool side : {true, false})
    for (auto& e : Table(side))
      if (e->Page) Area(side).DeletePage(e->Page);
}

TPanelArea& TPluginPanels::Area(bool ASide) { return ASide ? FForm.Panels().Side() : FForm.Panels().Bottom(); }

const TPluginPanels::TEntry* TPluginPanels::Find(bool ASide, const std::string& ACaption) const {
  for (const auto& e : ASide ? FSide : FBottom)
    if (e->Caption == ACaption) return e.get();
  return nullptr;
}

// Builds the control, registers its handle, wraps it in a host and puts that on the strip, in this
// order because each step needs the one before. False for a caption in use, an unknown kind or a
// full table.
bool TPluginPanels::Add(bool ASide, const std::string& ACaption, int AIndex, const std::string& AKind) {
  std::vector<std::unique_ptr<TEntry>>& table = Table(ASide);
  if (Find(ASide, ACaption) || (AKind != "listbox" && AKind != "tree")) return false;
  // Removed panels still count towards the limit, since Remove keeps their entries.
  if (static_cast<int>(table.size()) >= (ASide ? cSideEntries : cBottomEntries)) return false;
  auto e = std::make_unique<TEntry>();
  e->Caption = ACaption;
  THandleRegistry& handles = FPlugins.Handles();
  TControl* control = nullptr;
  // The plug-ins hear the control's events under its handle, which the
  // registry gives once the control is entered.
  auto event = [this](const void* AControl, THandleKind AHandleKind, const char* AWord) {
    FPlugins.Host().DoPanelEvent(FPlugins.Handles().IdOf(AControl, AHandleKind), AWord);
  };
  if (AKind == "tree") {
    e->Tree = std::make_unique<TKwScrolledTreeView>(FPlatform.Services());
    TKwScrolledTreeView* tree = e->Tree.get();
    // The raw pointer stays valid when the entry moves into the table, because the control itself
    // lives on the heap.
    tree->OnClick = [event, tree](TTreeView*) { event(tree, THandleKind::Tree, "on_click"); };
    tree->OnDblClick = [event, tree](TTreeView*) { event(tree, THandleKind::Tree, "on_dbl_click"); };
    tree->OnSelectionChanged = [event, tree](TTreeView*) { event(tree, THandleKind::Tree, "on_sel"); };
    tree->OnContextPopup = [event, tree](TTreeView*, TPixelPoint, bool&) { event(tree, THandleKind::Tree, "on_menu"); };
    tree->Items().Add({}, Utf8ToUtf16("panel " + ACaption));
    e->Token = handles.Register(THandleKind::Tree, tree);
    control = tree;
  } else {
    e->List = std::make_unique<TPanelListbox>(FPlatform.Services());
    TPanelListbox* list = e->List.get();
    // Takes the Output list's row height, as the rows are drawn by the same DrawListLine.
    list->SetItemHeight(FForm.Panels().ListboxOut.ItemHeight());
    list->SetCanGetFocus(true);
    list->OnDrawItem = TWindowPanels::DrawListLine;
    list->OnClick = [event, list](TKwListbox*) { event(list, THandleKind::Listbox, "on_click"); };
    list->OnDblClick = [event, list](TKwListbox*) { event(list, THandleKind::Listbox, "on_dbl_click"); };
    list->OnChangedSel = [event, list](TKwListbox*) { event(list, THandleKind::Listbox, "on_sel"); };
    list->OnMenu = [event, list] { event(list, THandleKind::Listbox, "on_menu"); };
    e->Token = handles.Register(THandleKind::Listbox, list);
    control = list;
  }
  e->Host = FPlatform.CreateHost(*control, nullptr);
  e->Host->SetTabStop(true);
  e->Page = Area(ASide).AddPage(ACaption, TQtPlatform::HostWidget(*e->Host), AIndex);
  table.push_back(std::move(e));
  return true;
}

// Takes only the page away. The entry, its control and its handle stay alive, and the new caption
// "?" frees the old one, so Add can use it again for a fresh panel.
bool TPluginPanels::Remove(bool ASide, const std::string& ACaption) {
  for (auto& e : Table(ASide)) {
    if (e->Caption != ACaption || !e->Page) continue;
    Area(ASide).DeletePage(e->Page);
    e->Page = 0;
    e->Caption = "?";
    return true;
  }
  return false;
}

// Gives 0 both for an unknown caption and for an entry without a control.
int64_t TPluginPanels::ControlHandle(bool ASide, const std::string& ACaption) const {
  const TEntry* e = Find(ASide, ACaption);
  if (!e) return 0;
  const THandleRegistry& handles = FPlugins.Handles();
  if (e->Tree) return handles.IdOf(e->Tree.get(), THandleKind::Tree);
  if (e->List) return handles.IdOf(e->List.get(), THandleKind::Listbox);
  return 0;
}

}  // namespace palimpa
