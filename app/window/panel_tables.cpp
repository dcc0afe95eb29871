// The plug-ins' side and bottom panels.
#include "app/window/panel_tables.h"

#include "app/window/code_tree_panel.h"
#include "app/window/panel_area.h"
#include "app/window/window_panels.h"
#include "platform/base/keys.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"
#include "widgets/listbox.h"
#include "widgets/scrolled_tree_view.h"

namespace palimpa {

namespace {

// A list-box panel: its context menu is a plug-in event too.
class TPanelListbox final : public TKwScrolledListbox {
 public:
  using TKwScrolledListbox::TKwScrolledListbox;
  // Set by BuildList; while it is empty a context menu request raises no plug-in event.
  std::function<void()> OnContextMenu;
  void ContextPopup(int X, int Y, bool& AHandled) override {
    // The event goes out before the base class handles the request, so whatever a handler changes
    // in the menu is done by then. AHandled is left to the base class.
    if (OnContextMenu) OnContextMenu();
    TKwScrolledListbox::ContextPopup(X, Y, AHandled);
  }
};

template <size_t N>
int IndexOfIn(const std::array<TAppSidePanel, N>& ATable, const std::string& ACaption) {
  for (size_t i = 0; i < N && !ATable[i].IsFree(); ++i)
    if (ATable[i].Caption == ACaption) return static_cast<int>(i);
  return -1;
}

// Returns a pointer into the table itself, for Add to fill in place; null means the table is full.
template <size_t N>
TAppSidePanel* FirstFree(std::array<TAppSidePanel, N>& ATable) {
  for (TAppSidePanel& P : ATable)
    if (P.IsFree()) return &P;
  return nullptr;
}

}  // namespace

// What one added panel owns. Either Tree or List is set, and Images only with a tree. It stays in
// FBuilt after its tab is removed, so the pointers in the table entry remain valid until
// TPanelTables is destroyed.
struct TPanelTables::TBuilt {
  std::unique_ptr<TKwScrolledTreeView> Tree;
  std::unique_ptr<TPanelListbox> List;
  std::unique_ptr<TImageList> Images;
  TPopupMenu Menu;
  std::unique_ptr<TControlHost> Host;
  int64_t Page = 0;            // its tab; 0 once removed
  ~TBuilt() { Host.reset(); }  // the window before its control
};

TPanelTables::TPanelTables(TQtPlatform& APlatform, TPanelArea& ASide, TPanelArea& ABottom)
    : FPlatform(APlatform), FSide(ASide), FBottom(ABottom) {}

TPanelTables::~TPanelTables() {
  // The tables name controls that go now.
  AppPanels.fill({});
  AppBottomPanels.fill({});
}

// Must run before the first SidePanelAdd: Add takes the first free entry, so a panel added earlier
// would sit in entry 0 and be overwritten here.
void TPanelTables::SetCodeTree(TTreeView& ATree, TImageList* AImages, TPopupMenu* AMenu) {
  AppPanels[0] = TAppSidePanel{"Tree", &ATree, nullptr, AImages, AMenu};
}

// OnPanelEvent is looked up at the time of the event, so it may be set after panels were built;
// without it the event is dropped.
void TPanelTables::RaisePanelEvent(TWinControl& AControl, const char* AEvent) {
  if (OnPanelEvent) OnPanelEvent(AControl, AEvent);
}

// Wires the tree's callbacks to RaisePanelEvent and stores the panel in FBuilt. The returned
// reference stays good when later panels make the vector grow, since only the unique_ptrs move.
TPanelTables::TBuilt& TPanelTables::BuildTree(const std::string& ACaption) {
  auto built = std::make_unique<TBuilt>();
  built->Images = std::make_unique<TImageList>(16, 16);
  built->Tree = std::make_unique<TKwScrolledTreeView>(FPlatform.Services());
  TKwScrolledTreeView& T = *built->Tree;
  T.SetImages(built->Images.get());
  T.PopupMenu = &built->Menu;
  T.OnClick = [this](TTreeView* S) { RaisePanelEvent(*S, "on_click"); };
  T.OnDblClick = [this](TTreeView* S) { RaisePanelEvent(*S, "on_dbl_click"); };
  T.OnSelectionChanged = [this](TTreeView* S) { RaisePanelEvent(*S, "on_sel"); };
  T.OnContextPopup = [this](TTreeView* S, TPixelPoint, bool&) { RaisePanelEvent(*S, "on_menu"); };
  T.OnKeyDown = [this](TTreeView* S, uint16_t& AKey, TShiftState AShift) {
    // Only the plain keys are taken; Shift, Alt or Ctrl with Esc or Enter passes through
    // unchanged.
    if ((AShift & (ssShift | ssAlt | ssCtrl)) != 0) return;
    if (AKey == VK_ESCAPE) {
      if (FocusEditor) FocusEditor();
      AKey = 0;
    } else if (AKey == VK_RETURN) {
      // Enter counts as a double click: the key is cleared, then the tree's own OnDblClick raises
      // "on_dbl_click".
      AKey = 0;
      if (S->OnDblClick) S->OnDblClick(S);
    }
  };
  T.Items().Add({}, Utf8ToUtf16("panel " + ACaption));
  FBuilt.push_back(std::move(built));
  return *FBuilt.back();
}

// The caption is not used here, as a list starts without lines. Neither is an image list made, so
// the table entry's image pointer will be null.
TPanelTables::TBuilt& TPanelTables::BuildList(const std::string&) {
  auto built = std::make_unique<TBuilt>();
  built->List = std::make_unique<TPanelListbox>(FPlatform.Services());
  TPanelListbox& L = *built->List;
  L.PopupMenu = &built->Menu;
  L.SetCanGetFocus(true);
  // The height is copied once, so ItemHeightOf has to be set before the panel is added; a later
  // change of that list's height does not reach it.
  if (ItemHeightOf) L.SetItemHeight(ItemHeightOf->ItemHeight());
  L.OnDrawItem = TWindowPanels::DrawListLine;
  L.OnClick = [this](TKwListbox* S) { RaisePanelEvent(*S, "on_click"); };
  L.OnDblClick = [this](TKwListbox* S) { RaisePanelEvent(*S, "on_dbl_click"); };
  L.OnChangedSel = [this](TKwListbox* S) { RaisePanelEvent(*S, "on_sel"); };
  // OnContextMenu passes no sender, so the list's address is captured. The list is on the heap and
  // owned by FBuilt, so the address does not change.
  L.OnContextMenu = [this, list = &L] { RaisePanelEvent(*list, "on_menu"); };
  FBuilt.push_back(std::move(built));
  return *FBuilt.back();
}

// Every check comes before anything is built, so a refused call leaves the table, FBuilt and the
// area as they were.
bool TPanelTables::Add(bool ASide, const std::string& ACaption, const std::string& AKind, int ATabIndex) {
  if (ACaption.empty() || (ASide ? SidePanelIndexOf(ACaption) : BottomPanelIndexOf(ACaption)) >= 0) return false;
  if (AKind != "tree" && AKind != "listbox") return false;
  TAppSidePanel* entry = ASide ? FirstFree(AppPanels) : FirstFree(AppBottomPanels);
  if (!entry) return false;
  TBuilt& built = AKind == "tree" ? BuildTree(ACaption) : BuildList(ACaption);
  TWinControl& control = built.Tree ? static_cast<TWinControl&>(*built.Tree) : *built.List;
  // The host wraps the control in the Qt widget that AddPage needs for the tab.
  built.Host = FPlatform.CreateHost(control, nullptr);
  built.Host->SetTabStop(true);
  *entry = TAppSidePanel{ACaption, built.Tree.get(), built.List.get(), built.Images.get(), &built.Menu};
  if (built.Tree) ApplyThemeToTree(*built.Tree);
  // The id is kept rather than the tab index, because tabs inserted or deleted before this one
  // would shift the index.
  built.Page = (ASide ? FSide : FBottom).AddPage(ACaption, TQtPlatform::HostWidget(*built.Host), ATabIndex);
  return true;
}

bool TPanelTables::SidePanelAdd(const std::string& ACaption, const std::string& AKind, int ATabIndex) {
  return Add(true, ACaption, AKind, ATabIndex);
}

bool TPanelTables::BottomPanelAdd(const std::string& ACaption, const std::string& AKind, int ATabIndex) {
  return Add(false, ACaption, AKind, ATabIndex);
}

bool TPanelTables::Remove(bool ASide, const std::string& ACaption) {
  // Only panels of the table go, each with its own tab: the code tree and
  // the bottom area's own tabs stay wherever panels were put before them,
  // and a plug-in panel sharing their caption never takes them along.
  const int e = ASide ? SidePanelIndexOf(ACaption) : BottomPanelIndexOf(ACaption);
  // Entry 0 of the side table is the code tree; the bottom table has no such exception here.
  if (e < 0 || (ASide && e == 0)) return false;
  TAppSidePanel& entry = ASide ? AppPanels[size_t(e)] : AppBottomPanels[size_t(e)];
  TBuilt* built = nullptr;
  for (const auto& b : FBuilt)
    if (b->Page && (b->Tree.get() == entry.TreeView || b->List.get() == entry.ListBox)) built = b.get();
  if (!built) return false;
  TPanelArea& area = ASide ? FSide : FBottom;
  int index = -1;
  for (int i = 0; i < area.Count(); ++i)
    if (area.PageId(i) == built->Page) index = i;
  // Index and selection are read before DeletePage, since the id is no longer in the area
  // afterwards. With tabs A, B, C and B selected, index is 1; once B is gone C stands at 1 and is
  // selected, so A is chosen instead. With index 0 there is no tab before it, and the strip's
  // choice stands.
  const bool wasSelected = index >= 0 && area.TabIndex() == index;
  area.DeletePage(built->Page);
  // Zero marks the panel as having no tab, so a later removal passes it over.
  built->Page = 0;
  // The new name frees the old caption, which can then be added again as a new panel with its own
  // entry and controls.
  entry.Caption = "?";
  // The strip moved on to the next tab; the one before comes instead.
  if (wasSelected && index > 0 && area.TabIndex() == index) area.Select(index - 1, false);
  return true;
}

bool TPanelTables::SidePanelRemove(const std::string& ACaption) { return Remove(true, ACaption); }
bool TPanelTables::BottomPanelRemove(const std::string& ACaption) { return Remove(false, ACaption); }

// Looks through the area's tabs, not the table, so a tab that was not added here can be activated
// too.
bool TPanelTables::SidePanelActivate(const std::string& ACaption) {
  const int index = FSide.IndexOfCaption(ACaption);
  if (index < 0) return false;
  FSide.Select(index, true);
  return true;
}

bool TPanelTables::BottomPanelActivate(const std::string& ACaption) {
  const int index = FBottom.IndexOfCaption(ACaption);
  if (index < 0) return false;
  FBottom.Select(index, true);
  return true;
}

int TPanelTables::SidePanelIndexOf(const std::string& ACaption) const { return IndexOfIn(AppPanels, ACaption); }
int TPanelTables::BottomPanelIndexOf(const std::string& ACaption) const { return IndexOfIn(AppBottomPanels, ACaption); }

// After a removal the old caption gives null, though the control itself still exists.
TWinControl* TPanelTables::SidePanelGetControl(const std::string& ACaption) const {
  const int e = SidePanelIndexOf(ACaption);
  if (e < 0) return nullptr;
  const TAppSidePanel& P = AppPanels[size_t(e)];
  return P.TreeView ? static_cast<TWinControl*>(P.TreeView) : P.ListBox;
}

TWinControl* TPanelTables::BottomPanelGetControl(const std::string& ACaption) const {
  const int e = BottomPanelIndexOf(ACaption);
  if (e < 0) return nullptr;
  const TAppSidePanel& P = AppBottomPanels[size_t(e)];
  return P.TreeView ? static_cast<TWinControl*>(P.TreeView) : P.ListBox;
}

TPopupMenu* TPanelTables::PanelMenu(bool ASide, const std::string& ACaption) const {
  const int e = ASide ? SidePanelIndexOf(ACaption) : BottomPanelIndexOf(ACaption);
  if (e < 0) return nullptr;
  return ASide ? AppPanels[size_t(e)].Menu : AppBottomPanels[size_t(e)].Menu;
}

}  // namespace palimpa
