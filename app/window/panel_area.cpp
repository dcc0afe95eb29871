// The side and bottom panel areas: a page stack under (or over) a tab strip.
#include "app/window/panel_area.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/settings/option_records.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

// Keeps a tab strip and a page stack in step. FPages has the same order as the tabs, whereas the
// stack is addressed by widget, so its own order does not matter. Select, AddPage and DeletePage
// change the strip's tab, and its click handler then shows the page and calls OnSelect.
// FFocusOnSelect carries the focus choice into that handler: the methods set it for one change and
// put the old value back afterwards.
std::u16string U16(const std::string& AText) { return QString::fromStdString(AText).toStdU16String(); }

bool IsInside(const QWidget* AWidget, const QWidget* AArea) { return AWidget && AArea && AArea->isAncestorOf(AWidget); }

}  // namespace

TPanelArea::TPanelArea(TQtPlatform& APlatform, bool ATabsAtBottom, QWidget* AParent)
    : QWidget(AParent), FTabs(APlatform.Services()), FStack(new QStackedWidget(this)) {
  // A strip of fixed panels: no dragging, closing, adding or menu.
  FTabs.TabBottom = ATabsAtBottom;
  FTabs.TabShowPlus = false;
  FTabs.TabShowMenu = false;
  FTabs.TabShowClose = tbShowNone;
  FTabs.TabDoubleClickClose = false;
  FTabs.TabMiddleClickClose = false;
  FTabs.TabDragEnabled = false;
  FTabs.TabDragOutEnabled = false;
  FTabs.SetTabAngle(AppUiOps.ui_tab_angle);
  FTabs.TabIndentTop = 0;
  FTabs.TabIndentInit = AppUiOps.ui_tab_indent_x;
  FTabs.TabHeight = AppUiOps.ui_tab_size_y - 1;
  FTabs.TabWidthMax = AppUiOps.ui_tab_size_x;
  // A click shows the tab's page and focuses it; Select and the page
  // changes say whether the focus moves.
  FTabs.OnTabClick = [this](TKwTabs*) {
    const int index = FTabs.TabIndex();
    if (index < 0 || index >= Count()) return;
    FStack->setCurrentWidget(FPages[size_t(index)].Widget);
    // In a hidden area the page is still selected, but asks for no focus.
    if (FFocusOnSelect && isVisible()) FPages[size_t(index)].Widget->setFocus();
    if (OnSelect) OnSelect(index);
  };

  FTabsHost = APlatform.CreateHost(FTabs, this);
  QWidget* strip = TQtPlatform::HostWidget(*FTabsHost);
  strip->setFixedHeight(AppUiOps.ui_tab_size_y);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (!ATabsAtBottom) layout->addWidget(strip);
  layout->addWidget(FStack, 1);
  if (ATabsAtBottom) layout->addWidget(strip);
}

// The host was created on FTabs and this widget, so it goes first, while both still exist.
TPanelArea::~TPanelArea() { FTabsHost.reset(); }

int64_t TPanelArea::AddPage(const std::string& ACaption, QWidget* APage, int AIndex) {
  // An index outside the present pages appends: with 3 pages, -1, 3 and 7 all give 3.
  const int index = AIndex >= 0 && AIndex < Count() ? AIndex : Count();
  // The page is recorded before its tab is added, so a handler run by the strip finds it.
  FPages.insert(FPages.begin() + index, TPage{FNextId, APage});
  FStack->addWidget(APage);
  // Adding a tab does not select it: the page shown stays.
  const int selected = FTabs.TabIndex();
  FTabs.AddTab(index, U16(ACaption));
  // Keeps the selection below from moving the focus to the new page.
  const bool focus = std::exchange(FFocusOnSelect, false);
  // The first page is selected. Later, a tab inserted at or before the selected one pushes it
  // along: with 1 selected, inserting at 0 makes it 2. Otherwise the index holds and only the
  // stack is set again.
  if (Count() == 1)
    FTabs.SetTabIndex(0);
  else if (selected >= index)
    FTabs.SetTabIndex(selected + 1);
  else
    FStack->setCurrentWidget(FPages[size_t(std::max(selected, 0))].Widget);
  FFocusOnSelect = focus;
  return FNextId++;
}

bool TPanelArea::DeletePage(int64_t AId) {
  auto it = std::find_if(FPages.begin(), FPages.end(), [AId](const TPage& P) { return P.Id == AId; });
  if (it == FPages.end()) return false;
  const int index = static_cast<int>(it - FPages.begin());
  // Read before the page is hidden, since hiding takes the focus away from it.
  const bool hadFocus = HasFocusInside(index);
  QWidget* page = it->Widget;
  // Erased before the tab is deleted, so the index the handler gets for the next tab already
  // matches FPages.
  FPages.erase(it);
  FStack->removeWidget(page);
  page->hide();
  // The page is detached, not deleted; without a parent, its lifetime is up to the caller.
  page->setParent(nullptr);
  // The strip selects its next tab, whose page shows (with the focus when
  // the removed page had it).
  const bool focus = std::exchange(FFocusOnSelect, hadFocus);
  FTabs.DeleteTab(index, false, false);
  FFocusOnSelect = focus;
  return true;
}

std::vector<std::string> TPanelArea::Captions() const {
  std::vector<std::string> captions;
  for (int i = 0; i < FTabs.TabCount(); ++i)
    captions.push_back(QString::fromStdU16String(FTabs.GetTabData(i)->TabCaption).toStdString());
  return captions;
}

int TPanelArea::IndexOfCaption(const std::string& ACaption) const {
  const std::vector<std::string> captions = Captions();
  // Captions are compared exactly, and of equal ones the first is returned.
  auto it = std::find(captions.begin(), captions.end(), ACaption);
  return it == captions.end() ? -1 : static_cast<int>(it - captions.begin());
}

QWidget* TPanelArea::Page(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FPages[size_t(AIndex)].Widget : nullptr;
}

int64_t TPanelArea::PageId(int AIndex) const { return AIndex >= 0 && AIndex < Count() ? FPages[size_t(AIndex)].Id : 0; }

void TPanelArea::Select(int AIndex, bool AFocus) {
  if (AIndex < 0 || AIndex >= Count()) return;
  const bool focus = std::exchange(FFocusOnSelect, AFocus);
  FTabs.SetTabIndex(AIndex);
  FFocusOnSelect = focus;
}

void TPanelArea::TakeColorsOf(const TKwTabs& AOther) {
  for (auto field : {&TKwTabs::ColorBg, &TKwTabs::ColorDrop, &TKwTabs::ColorBorderActive, &TKwTabs::ColorBorderPassive,
                     &TKwTabs::ColorTabActive, &TKwTabs::ColorTabPassive, &TKwTabs::ColorTabOver,
                     &TKwTabs::ColorFontModified, &TKwTabs::ColorArrow, &TKwTabs::ColorArrowOver})
    FTabs.*field = AOther.*field;
  FTabs.Font = AOther.Font;
  FTabs.Invalidate();
}

bool TPanelArea::HasFocusInside(int AIndex) const {
  const QWidget* focus = QApplication::focusWidget();
  // A negative index asks about the whole area, the tab strip included. An index past the last
  // page finds no page and gives false.
  if (AIndex < 0) return IsInside(focus, this);
  const QWidget* page = Page(AIndex);
  // isAncestorOf does not count a widget as its own ancestor, hence the separate test for the page
  // itself.
  return focus && page && (focus == page || IsInside(focus, page));
}

}  // namespace palimpa
