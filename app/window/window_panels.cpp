// The main window's panels: splitters, the two panel areas and their fixed
// pages.
#include "app/window/window_panels.h"

#include <QColor>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "app/settings/app_theme.h"
#include "app/widget_queries.h"
#include "app/window/code_tree_panel.h"
#include "app/window/panel_area.h"
#include "app/window/panel_tables.h"
#include "platform/base/panel.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Two nested splitters lay out the window: the outer one stacks the upper area on the bottom
// panel, and the inner one, inside that upper area, sets the side panel left of the editor groups.
// A panel's size is saved just before it is hidden and given back through SetSizes when it is
// shown again. Lists added later copy their callbacks from the Output list, so those must be set
// before AddOutputList is called.
constexpr int kSplitterVertWidth = 4;
constexpr int kListTextIndentX = 4, kListTextIndentY = 1;

TColor ThemeListColor(const char* AId, TColor AFallback) { return ThemeColorOr(AId, AFallback); }
constexpr int kSplitterHorzHeight = 5;

QSplitter* NewSplitter(Qt::Orientation AOrientation, int AHandle, QWidget* AParent) {
  auto* s = new QSplitter(AOrientation, AParent);
  s->setHandleWidth(AHandle);
  // A drag stops at the panel's smallest size instead of snapping it away.
  s->setChildrenCollapsible(false);
  return s;
}

}  // namespace

// Only invalid_argument from GetAppColor leads to the fallback; any other exception passes through
// to the caller.
TColor ThemeColorOr(const char* AId, TColor AFallback) {
  try {
    return static_cast<TColor>(GetAppColor(AId));
  } catch (const std::invalid_argument&) {
    return AFallback;
  }
}

// Members are initialised in the order the class declares them, and each splitter serves as parent
// to members after it, so FSplitterHorz and then FSplitterVert must stay declared first. Their
// names follow the direction of the handle, Qt's orientation that of the layout, hence the "Horz"
// one is Qt::Vertical.
TWindowPanels::TWindowPanels(TQtPlatform& APlatform, QWidget* AGroups, QWidget* AParent)
    : ListboxOut(APlatform.Services()),
      ListboxVal(APlatform.Services()),
      FSplitterHorz(NewSplitter(Qt::Vertical, kSplitterHorzHeight, AParent)),
      FSplitterVert(NewSplitter(Qt::Horizontal, kSplitterVertWidth, FSplitterHorz)),
      FSide(new TPanelArea(APlatform, false, FSplitterVert)),
      FBottom(new TPanelArea(APlatform, true, FSplitterHorz)),
      FConsolePage(new QWidget) {
  FSplitterHorz->setObjectName("SplitterHorz");
  FSplitterVert->setObjectName("SplitterVert");
  FSide->setObjectName("PanelLeft");
  FBottom->setObjectName("PanelBottom");
  FSide->setMinimumWidth(cPanelMinSize);
  FBottom->setMinimumHeight(cPanelMinSize);
  FSplitterVert->addWidget(FSide);
  FSplitterVert->addWidget(AGroups);
  // Index 1 is the groups' widget: it takes the extra width when the window grows, and the side
  // panel keeps its own.
  FSplitterVert->setStretchFactor(1, 1);
  FSplitterHorz->addWidget(FSplitterVert);
  FSplitterHorz->addWidget(FBottom);
  FSplitterHorz->setStretchFactor(0, 1);

  FCodeTree = std::make_unique<TCodeTreePanel>(APlatform);
  FCodeTree->ApplyTheme();
  FSide->AddPage("Tree", FCodeTree->Page());
  // The tables receive pointers into the code tree, so the tree is made before them and destroyed
  // after them.
  FTables = std::make_unique<TPanelTables>(APlatform, *FSide, *FBottom);
  FTables->SetCodeTree(FCodeTree->Tree, &FCodeTree->Images(), &FCodeTree->PopupTree);
  FTables->ItemHeightOf = &ListboxOut;
  // The console is put in by the plug-in host; without one the page stays empty.
  auto* consoleLayout = new QVBoxLayout(FConsolePage);
  consoleLayout->setContentsMargins(0, 0, 0, 0);
  // The order of the AddPage calls has to match cTabConsole, cTabOutput and cTabValidate, which
  // are used as page indexes.
  FBottom->AddPage("Console", FConsolePage);
  for (auto [list, host, caption] :
       {std::tuple{&ListboxOut, &FOutHost, "Output"}, std::tuple{&ListboxVal, &FValHost, "Validate"}}) {
    list->SetCanGetFocus(true);
    *host = APlatform.CreateHost(*list, nullptr);
    (*host)->SetTabStop(true);
    FBottom->AddPage(caption, TQtPlatform::HostWidget(**host));
  }
  FBottom->Select(cTabConsole, false);
  FBottom->hide();
}

TWindowPanels::~TWindowPanels() {
  // The lists' windows go before the lists; the tables before the areas'
  // pages and the tree.
  FTables.reset();
  FOutHost.reset();
  FValHost.reset();
  FCodeTree.reset();
}

// Lists are matched by address, so a null AList finds nothing and gives null.
TOutputList* TWindowPanels::OutputListOf(const TKwListbox* AList) {
  if (AList == &ListboxOut) return &Out;
  if (AList == &ListboxVal) return &Val;
  for (auto& L : FOutputLists)
    if (&L->List() == AList) return L.get();
  return nullptr;
}

TOutputList& TWindowPanels::AddOutputList(TKwListbox& AList, std::function<const TAppPanelProps*()> AProps) {
  auto list = std::make_unique<TOutputList>(AList);
  list->PropsOf = std::move(AProps);
  // The callbacks are copied as they are now; setting them on Out later does not reach this list.
  list->FocusEditor = Out.FocusEditor;
  list->Clipboard = Out.Clipboard;
  AList.OnDblClick = ListboxOut.OnDblClick;
  // The vector holds pointers, so the returned reference stays valid when more lists are added,
  // until RemoveOutputList drops this one.
  FOutputLists.push_back(std::move(list));
  return *FOutputLists.back();
}

// Out and Val are not in this vector and cannot be removed here; an unknown list changes nothing.
void TWindowPanels::RemoveOutputList(const TKwListbox* AList) {
  std::erase_if(FOutputLists, [AList](const auto& L) { return &L->List() == AList; });
}

QWidget* TWindowPanels::Root() const { return FSplitterHorz; }

void TWindowPanels::DrawListLine(TKwListbox* AList, TCanvas& C, int AIndex, const TRect& ARect) {
  DrawListRow(*AList, C, AIndex, ARect, false);
}

void TWindowPanels::DrawListRow(TKwListbox& AList, TCanvas& C, int AIndex, const TRect& ARect, bool AHot) {
  // A row outside the items is left wholly undrawn, its background included.
  if (AIndex < 0 || AIndex >= static_cast<int>(AList.Items.size())) return;
  const bool selected = AIndex == AList.ItemIndex();
  const TColor bg = ThemeListColor(selected ? "ListSelBg" : "ListBg", selected ? RGBToColor(51, 153, 255) : clWhite);
  TFont font = AList.Font;
  font.Color = selected ? ThemeListColor("ListSelFont", clWhite)
               : AHot   ? ThemeListColor("ListFontHotkey", RGBToColor(0x50, 0x50, 0xC0))
                        : ThemeListColor("ListFont", clBlack);
  C.FillRect(ARect, bg);
  C.SetFont(font);
  // The row is already filled, so the text is drawn with a clear brush.
  C.SetBrush({bg, bsClear});
  C.TextOut(ARect.Left + kListTextIndentX, ARect.Top + kListTextIndentY, AList.Items[size_t(AIndex)].Text);
}

// Pages that plug-ins add to the bottom panel do not count here, whereas SetShowBottom asks about
// focus anywhere in the panel.
bool TWindowPanels::BottomPanelFocused() const {
  return FBottom->HasFocusInside(cTabConsole) || FBottom->HasFocusInside(cTabOutput) ||
         FBottom->HasFocusInside(cTabValidate);
}

// isHidden is the panel's own state: a shown panel still counts as shown while the window around
// it is hidden, which isVisible would deny.
bool TWindowPanels::GetShowBottom() const { return !FBottom->isHidden(); }
bool TWindowPanels::GetShowSidePanel() const { return !FSide->isHidden(); }

void TWindowPanels::SetShowBottom(bool AValue) {
  if (GetShowBottom() == AValue) return;
  // Asked before hiding, because Qt takes the focus away from a widget that gets hidden.
  const bool hadFocus = FBottom->HasFocusInside();
  if (!AValue) FBottomSize = std::max(FBottom->height(), cPanelMinSize);
  FBottom->setVisible(AValue);
  // Comes after setVisible because SetSizes moves a splitter only for a shown panel; the side
  // panel's current size is passed along unchanged.
  if (AValue) SetSizes(SideSize(), FBottomSize);
  if (!AValue && hadFocus && FocusEditor) FocusEditor();
}

void TWindowPanels::SetShowSidePanel(bool AValue) {
  if (GetShowSidePanel() == AValue) return;
  const bool hadFocus = FSide->HasFocusInside();
  // The width must be read while the panel is still laid out; at least cPanelMinSize is
  // remembered.
  if (!AValue) FSideSize = std::max(FSide->width(), cPanelMinSize);
  FSide->setVisible(AValue);
  if (AValue) SetSizes(FSideSize, BottomSize());
  if (!AValue && hadFocus && FocusEditor) FocusEditor();
  if (AValue && OnSideShown) OnSideShown();
}

void TWindowPanels::SetOutputFont(const std::string& AName, int ASize) {
  const std::u16string name = AName == "default" ? std::u16string(cDefaultUiFont) : Utf8ToUtf16(AName);
  // The height is asked for with AName as given, "default" included, not with the translated name.
  // Lists made by AddOutputList are not changed here.
  const int height = GetItemHeightForFont(AName, ASize);
  for (TKwListbox* list : {&ListboxOut, &ListboxVal}) {
    list->Font.Name = name;
    list->Font.Size = ASize;
    list->SetItemHeight(height);
    list->Invalidate();
  }
}

void TWindowPanels::SetSplitterColor(TColor AColor) {
  // Each handle gets its own sheet: one on a splitter would restyle every
  // widget inside it, the editors of all tabs among them. The style's own
  // handle drawing shades a palette colour; a sheet paints it as it is.
  const QString sheet = QString("background-color: %1;").arg(ToQColor(AColor).name());
  // Handles that already have this sheet are skipped, since setting a sheet makes Qt restyle the
  // widget again.
  for (QSplitter* S : {FSplitterHorz, FSplitterVert})
    for (int i = 0; i < S->count(); ++i)
      if (QSplitterHandle* handle = S->handle(i); handle && handle->styleSheet() != sheet) handle->setStyleSheet(sheet);
}

void TWindowPanels::ShowBottomTab(int AIndex, bool AFocus) {
  // The panel is shown first because a page in a hidden panel could not take the focus.
  SetShowBottom(true);
  FBottom->Select(AIndex, AFocus);
}

void TWindowPanels::ShowSideTab(const std::string& ACaption) {
  SetShowSidePanel(true);
  // With an empty caption the side panel keeps its current tab.
  if (!ACaption.empty()) FSide->Select(FSide->IndexOfCaption(ACaption), false);
}

// A panel that is hidden or has no width yet reports the remembered size, so saving sizes at that
// moment does not store 0.
int TWindowPanels::SideSize() const { return GetShowSidePanel() && FSide->width() > 0 ? FSide->width() : FSideSize; }

int TWindowPanels::BottomSize() const {
  return GetShowBottom() && FBottom->height() > 0 ? FBottom->height() : FBottomSize;
}

void TWindowPanels::SetSizes(int ASide, int ABottom) {
  // Both sizes are stored even for a hidden panel, which gets its own when it is next shown.
  FSideSize = std::max(ASide, cPanelMinSize);
  FBottomSize = std::max(ABottom, cPanelMinSize);
  // A splitter not laid out yet (or smaller than the panel) has no length
  // to share: the sizes then only say the proportion, which the layout keeps.
  const int width = FSplitterVert->width() > FSideSize ? FSplitterVert->width() : FSideSize + 400;
  // With a bottom size of 200, a splitter 700 high is shared as 500 and 200; one only 150 high
  // counts as 500 and gets the proportion 300 to 200.
  const int height = FSplitterHorz->height() > FBottomSize ? FSplitterHorz->height() : FBottomSize + 300;
  if (GetShowSidePanel()) FSplitterVert->setSizes({FSideSize, width - FSideSize});
  if (GetShowBottom()) FSplitterHorz->setSizes({height - FBottomSize, FBottomSize});
}

}  // namespace palimpa
