// The main window's toolbar: the row of flat picture buttons above the
// groups, each running one command in the current editor, with drop-downs
// for recent files, the find commands and the new-file plug-in. Buttons are
// found by their identifier (kept as the hidden caption); the toggles show
// the current editor's state and the editing buttons are enabled by it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/menu.h"

class QWidget;

namespace palimpa {

class TControlHost;
class TImageList;
class TKwButton;
class TKwButtonsToolbar;
class TMainMenus;
class TQtPlatform;
class TfmMain;

class TMainToolbar {
 public:
  TMainToolbar(TfmMain& AForm, TMainMenus& AMenus, TQtPlatform& APlatform, QWidget* AParent);
  ~TMainToolbar();

  TKwButtonsToolbar& Toolbar() { return *FToolbar; }
  // The buttons' pictures; plug-ins add theirs after the built-in ones.
  TImageList& Images() { return *FImages; }
  QWidget* Widget() const;
  // The button with that identifier ("f_open"); null for none.
  TKwButton* ButtonById(const std::u16string& AId) const;
  // The hint of the button with that identifier, every '&' left out (hints
  // taken from menu captions); nothing for an unknown identifier.
  void LocalizeToolbarHint(const std::u16string& AId, const std::u16string& AText);
  // Lays the buttons out again (after adding or removing some).
  void UpdateToolbar();
  // Checked and enabled states from the current tab.
  void UpdateStates();
  // The drop-down beside the new-tab button runs this plug-in method
  // ("plim_new_file", "menu"); nothing without a plug-in host.
  std::function<void(const std::string& AModule, const std::string& AMethod)> OnPyCommand;
  TPopupMenu& PopupFind() { return FPopupFind; }

 private:
  void RunCommand(int ACode, bool AUpdateFrame, bool ATextChanged, bool AUpdateStatus);

  TfmMain& FForm;
  TMainMenus& FMenus;
  std::unique_ptr<TImageList> FImages;
  std::unique_ptr<TKwButtonsToolbar> FToolbar;
  std::unique_ptr<TControlHost> FHost;
  TPopupMenu FPopupFind;
};

}  // namespace palimpa
