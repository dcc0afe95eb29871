// A panel area of the main window: the side panel left of the groups or the
// bottom panel below them. It shows one page at a time, chosen by a strip of
// tabs (our TKwTabs, at the area's top or bottom); each page is a Qt widget
// the area holds. Pages are named by the caption of their tab and by an id
// the area gives each page, never reused, so a page that is gone is never
// mistaken for a later one.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/tabs.h"

class QStackedWidget;

namespace palimpa {

class TControlHost;
class TQtPlatform;

class TPanelArea final : public QWidget {
 public:
  TPanelArea(TQtPlatform& APlatform, bool ATabsAtBottom, QWidget* AParent = nullptr);
  ~TPanelArea() override;

  // Adds a tab with the caption before tab AIndex (at the end when AIndex
  // is not a tab) showing APage, which the area takes as its child (freed
  // with the area unless deleted from it first). The page's id.
  int64_t AddPage(const std::string& ACaption, QWidget* APage, int AIndex = -1);
  // Removes the page's tab without asking and hands the page back to its
  // owner, hidden and without a parent; false for an id the area does not
  // hold.
  bool DeletePage(int64_t AId);
  int Count() const { return static_cast<int>(FPages.size()); }
  std::vector<std::string> Captions() const;
  // The index of the first tab of exactly that caption, -1 for none.
  int IndexOfCaption(const std::string& ACaption) const;
  QWidget* Page(int AIndex) const;
  // The id of the page at the tab; 0 for none.
  int64_t PageId(int AIndex) const;
  int TabIndex() const { return FTabs.TabIndex(); }
  // Selects the tab and shows its page; with AFocus the page takes the
  // keyboard focus when the area is visible.
  void Select(int AIndex, bool AFocus);
  // Whether the keyboard focus is in the area (with AIndex >= 0: in that
  // page).
  bool HasFocusInside(int AIndex = -1) const;

  TKwTabs& Tabs() { return FTabs; }
  // The strip drawn in the colours of another (the groups' strips, until
  // themes colour every strip).
  void TakeColorsOf(const TKwTabs& AOther);
  // Told after a tab was selected (by a click or by Select).
  std::function<void(int AIndex)> OnSelect;

 private:
  struct TPage {
    int64_t Id;
    QWidget* Widget;
  };
  TKwTabs FTabs;
  std::unique_ptr<TControlHost> FTabsHost;
  QStackedWidget* FStack;
  // In the order of the tabs.
  std::vector<TPage> FPages;
  int64_t FNextId = 1;
  // Whether the next selection focuses its page (a click does).
  bool FFocusOnSelect = true;
};

}  // namespace palimpa
