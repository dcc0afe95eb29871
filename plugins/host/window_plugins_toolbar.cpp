// The toolbar buttons plug-ins add to the window's toolbar: normal buttons
// run their command through the plug-in host's click handler, drop-down
// buttons show their menu tree, pictures come from the toolbar's image list.
#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "platform/base/image_list.h"
#include "platform/ui/qt_canvas.h"
#include "plugins/host/popup_menu_items.h"
#include "plugins/host/window_plugins.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

namespace palimpa {

// Each button or separator added here goes onto the window's toolbar and gets a record in
// FToolbar, tied to it by the button's address. A drop-down's record also owns the popup its
// button points at, so deletion removes the button first and the record second. The toolbar is
// laid out again after each change, except when ToolbarDeleteAll is told not to.
void TWindowPlugins::ToolbarAddSeparator() {
  TToolbarRecord record;
  record.Shown = &FForm.Toolbar().Toolbar().AddSeparator();
  FToolbar.push_back(std::move(record));
  FForm.Toolbar().UpdateToolbar();
}

void TWindowPlugins::ToolbarAddButton(const TPluginToolbarButton& button) {
  TKwButtonsToolbar& bar = FForm.Toolbar().Toolbar();
  TToolbarRecord record;
  record.Button = button;
  const std::u16string caption = Utf8ToUtf16(button.Caption);
  const std::u16string hint = Utf8ToUtf16(button.Hint);
  const std::u16string data = Utf8ToUtf16(button.DataString);
  if (button.DropDownMenu) {
    record.Menu = std::make_unique<TPopupMenu>();
    // The click handler keeps the tree's handle and not its pointer: the tree may be gone while
    // the button stays, and the lookup then gives null and the menu opens empty.
    const int64_t tree = button.DropDownMenu->Handle();
    record.Menu->OnPopup = [this, tree](TPopupMenu& AMenu) {
      const auto* menu = FHandles.Find<TAppMenuItem>(tree, THandleKind::MenuItem);
      AMenu.Items = menu ? PopupItemsOf(*menu, FHandles, [this](const TAppMenuItem& I) { MenuClick(I); })
                         : std::vector<TMenuItem>{};
    };
    // The button gets a plain pointer to the popup. It stays valid when the record moves into
    // FToolbar or the vector grows, because only the unique_ptr moves, not the popup.
    TKwButton& shown = bar.AddDropdown(record.Menu.get(), nullptr, caption, hint, data);
    shown.SetShowCaption(!caption.empty());
    record.Shown = &shown;
  } else {
    // Copied for the click handler, which runs long after the button parameter has ended.
    const std::string command = button.DataString;
    TKwButton& shown = bar.AddButton(
        button.ImageIndex, [this, command](TKwButton*) { FUi.ToolbarButtonClick(command); }, caption, hint, data,
        !caption.empty());
    record.Shown = &shown;
  }
  FToolbar.push_back(std::move(record));
  FForm.Toolbar().UpdateToolbar();
}

std::vector<TPluginToolbarButton> TWindowPlugins::ToolbarButtons() const {
  std::vector<TPluginToolbarButton> buttons;
  for (const TToolbarRecord& record : FToolbar) buttons.push_back(record.Button);
  return buttons;
}

void TWindowPlugins::ToolbarDelete(int AIndex) {
  TKwButtonsToolbar& bar = FForm.Toolbar().Toolbar();
  if (AIndex < 0 || AIndex >= bar.ButtonCount()) return;
  // Taken before the delete and afterwards only compared, not followed. AIndex cannot serve for
  // FToolbar, since the bar holds the window's buttons too: with five of those in front, bar index
  // 6 is record 1.
  const TKwButton* button = bar.GetButton(AIndex);
  bar.DeleteButton(AIndex);
  // The button is gone before the menu it pointed at.
  std::erase_if(FToolbar, [button](const TToolbarRecord& R) { return R.Shown == button; });
  FForm.Toolbar().UpdateToolbar();
}

void TWindowPlugins::ToolbarDeleteAll(bool ALayOut) {
  TKwButtonsToolbar& bar = FForm.Toolbar().Toolbar();
  if (!ALayOut) {
    // The window goes: only the buttons that point at menus of ours.
    for (int i = bar.ButtonCount() - 1; i >= 0; --i) {
      const TKwButton* button = bar.GetButton(i);
      if (std::any_of(FToolbar.begin(), FToolbar.end(),
                      [button](const TToolbarRecord& R) { return R.Shown == button; }))
        bar.DeleteButton(i);
    }
    FToolbar.clear();
    return;
  }
  // From the last to the first, so that a deletion does not shift the indexes still to be visited.
  for (int i = bar.ButtonCount() - 1; i >= 0; --i) bar.DeleteButton(i);
  FToolbar.clear();
  FForm.Toolbar().UpdateToolbar();
}

int TWindowPlugins::ToolbarIconAdd(const std::string& AFileName) {
  const QString name = QString::fromStdString(AFileName);
  const QString suffix = QFileInfo(name).suffix().toLower();
  // The suffix is lower-cased first, so "RUN.PNG" passes, while "run.png.bak" has the suffix "bak"
  // and is refused before the file is read.
  if (suffix != "png" && suffix != "bmp") return -1;
  QImage image;
  if (!image.load(name)) return -1;
  return FForm.Toolbar().Images().Add(std::make_shared<TQtImage>(image));
}

}  // namespace palimpa
