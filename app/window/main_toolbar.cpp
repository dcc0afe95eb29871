// The main window's toolbar.
#include "app/window/main_toolbar.h"

#include <QAction>
#include <QWidget>

#include "app/documents/editor_frame.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_window.h"
#include "app/window/toolbar_images.h"
#include "editor/commands.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

namespace palimpa {

namespace {

// These codes go to the current editor's own DoCommand by way of kEditing, so they must stay equal
// to the numbers the editor uses for the same commands.
constexpr int kCmdCut = 1008;
constexpr int kCmdCopy = 1006;
constexpr int kCmdPaste = 1000;
constexpr int kCmdUndo = 131307;
constexpr int kCmdRedo = 131308;

// What a button does after its command: repaint the tab first (telling
// the lexer the text changed or not), then refresh the status bar.
enum TAfter : uint8_t { aNothing, aStatus, aRepaint, aRepaintText };

// One button as data. The click handler keeps a copy of it, and the pointers in the copy stay
// valid because they point to string literals.
struct TButtonDef {
  int Image;
  const char16_t* Id;
  const char16_t* Hint;
  int Code;
  TAfter After;
};

constexpr TButtonDef kNew{tbiNew, u"f_new", u"Create new tab", cmd_FileNewFile, aStatus};
constexpr TButtonDef kOpen{tbiOpen, u"f_open", u"Open file", cmd_FileOpenFile, aStatus};
constexpr TButtonDef kSave{tbiSave, u"f_save", u"Save file", cmd_FileSaveFile, aStatus};
constexpr TButtonDef kFind{tbiFind, u"find", u"Dialog \"Find\"", cmd_DialogFind, aStatus};
constexpr TButtonDef kGoto{tbiGoto, u"goto", u"Dialog \"Go to\"", cmd_DialogGoToLine, aStatus};
constexpr TButtonDef kEditing[] = {
    {tbiCut, u"e_cut", u"Cut", kCmdCut, aRepaintText},         {tbiCopy, u"e_copy", u"Copy", kCmdCopy, aRepaint},
    {tbiPaste, u"e_paste", u"Paste", kCmdPaste, aRepaintText}, {tbiUndo, u"e_undo", u"Undo", kCmdUndo, aRepaintText},
    {tbiRedo, u"e_redo", u"Redo", kCmdRedo, aRepaintText},
};
constexpr TButtonDef kToggles[] = {
    {tbiUnprinted, u"unpri", u"Toggle unprinted chars", cCmdToggleUnprintedCharsEnableAll, aNothing},
    {tbiSidePanel, u"p_side", u"Toggle side panel", cmd_UiToggleSidePanel, aNothing},
    {tbiBottomPanel, u"p_btm", u"Toggle bottom panel", cmd_UiToggleBottomPanel, aNothing},
    {tbiMinimap, u"map", u"Toggle minimap", cCmdToggleShowMiniMap, aNothing},
};

}  // namespace

TMainToolbar::TMainToolbar(TfmMain& AForm, TMainMenus& AMenus, TQtPlatform& APlatform, QWidget* AParent)
    : FForm(AForm), FMenus(AMenus) {
  FImages = MakeToolbarImages();
  FToolbar = std::make_unique<TKwButtonsToolbar>(APlatform.Services());
  FToolbar->Images = FImages.get();
  FHost = APlatform.CreateHost(*FToolbar, AParent);
  TKwButtonsToolbar& T = *FToolbar;
  auto add = [this](const TButtonDef& D) {
    FToolbar->AddButton(
        D.Image,
        [this, D](TKwButton*) {
          // After is spread over RunCommand's three flags: aNothing sets none, aStatus only the
          // status refresh, aRepaint adds the repaint, and aRepaintText sets all three. The >=
          // test needs the two repaint values to stay last in TAfter.
          RunCommand(D.Code, D.After >= aRepaint, D.After == aRepaintText, D.After != aNothing);
        },
        D.Id, D.Hint, u"", false);
  };
  add(kNew);
  T.AddDropdown(
      nullptr,
      [this](TKwButton*) {
        if (OnPyCommand) OnPyCommand("plim_new_file", "menu");
      },
      u"", u"", u"");
  add(kOpen);
  // The toolbar is handed the address of a popup that belongs to FMenus, so the menus must outlive
  // the toolbar.
  T.AddDropdown(&FMenus.PopupRecents(), nullptr, u"", u"", u"");
  add(kSave);
  T.AddSeparator();
  add(kFind);
  // The find drop-down's items take their captions from the Search menu.
  for (const char* name : {"mnuFindNext", "mnuFindPrev", "mnuFindWordNext", "mnuFindWordPrev"}) {
    // Each name must be an item of the menus, since its action is read at once. The action's data
    // carries the command code, which travels in Tag to RunCommand on a click.
    const QAction* A = FMenus.Item(name);
    TMenuItem item;
    item.Caption = TMainMenus::CaptionOf(*A).remove('&').toStdU16String();
    item.Tag = A->data().toInt();
    item.OnClick = [this](TPopupMenu&, const TMenuItem& AItem) { RunCommand(AItem.Tag, false, false, true); };
    FPopupFind.Items.push_back(std::move(item));
  }
  T.AddDropdown(&FPopupFind, nullptr, u"", u"", u"");
  add(kGoto);
  T.AddSeparator();
  for (const TButtonDef& D : kEditing) add(D);
  T.AddSeparator();
  for (const TButtonDef& D : kToggles) add(D);
  UpdateToolbar();
}

TMainToolbar::~TMainToolbar() {
  // The host shows the toolbar control, so it goes first. FImages, to which the toolbar holds a
  // plain pointer, goes last, with the members.
  FHost.reset();
  FToolbar.reset();
}

QWidget* TMainToolbar::Widget() const { return TQtPlatform::HostWidget(*FHost); }

TKwButton* TMainToolbar::ButtonById(const std::u16string& AId) const {
  for (int i = 0; i < FToolbar->ButtonCount(); ++i)
    if (TKwButton* B = FToolbar->GetButton(i); B->Kind() == abuNormal && B->Caption() == AId) return B;
  return nullptr;
}

void TMainToolbar::LocalizeToolbarHint(const std::u16string& AId, const std::u16string& AText) {
  TKwButton* B = ButtonById(AId);
  if (!B) return;
  std::u16string hint = AText;
  std::erase(hint, u'&');
  B->SetHint(hint);
}

void TMainToolbar::UpdateToolbar() {
  FToolbar->UpdateButtons();
  Widget()->setFixedHeight(FToolbar->Height());
}

void TMainToolbar::RunCommand(int ACode, bool AUpdateFrame, bool ATextChanged, bool AUpdateStatus) {
  TEditorFrame* F = FForm.CurrentFrame();
  if (!F) return;
  // The window may queue an application command on its timer instead of running it here. The
  // refreshes below then come before its effect, and the window's DoCommand refreshes caption and
  // states again when it runs.
  F->Editor().DoCommand(ACode, u"");
  // The command may have closed or replaced the tab.
  F = FForm.CurrentFrame();
  if (F && AUpdateFrame) FForm.UpdateFrame(*F, ATextChanged);
  if (AUpdateStatus) FForm.UpdateStatus();
  // Buttons marked aNothing skip UpdateStatus, so without this call a toggle would not show its
  // new state.
  UpdateStates();
}

void TMainToolbar::UpdateStates() {
  TEditorFrame* F = FForm.CurrentFrame();
  const TKwSynEdit* E = F && F->IsText() ? &F->Editor() : nullptr;
  const TEditItemStates on = EditItemStates(F, FForm.Clipboard());
  // The window's UpdateStatus leads here on caret moves too, so a button is touched only where its
  // state differs.
  auto set = [this](const char16_t* AId, bool AEnabled, bool AChecked) {
    TKwButton* B = ButtonById(AId);
    if (!B) return;
    // The greyed pictures lie cToolbarImageCount places after the normal ones. Taking the
    // remainder first keeps the shift from adding up: with a count of, say, 12, picture 3 becomes
    // 15 when disabled, and 15 % 12 = 3 when enabled again.
    if (B->Enabled() != AEnabled) {
      B->SetEnabled(AEnabled);
      // A disabled button shows its greyed picture.
      if (B->ImageIndex >= 0) B->ImageIndex = B->ImageIndex % cToolbarImageCount + (AEnabled ? 0 : cToolbarImageCount);
      B->Invalidate();
    }
    if (B->Checked() != AChecked) B->SetChecked(AChecked);
  };
  set(u"e_cut", on.Cut, false);
  set(u"e_copy", on.Text, false);
  set(u"e_paste", on.Paste, false);
  set(u"e_undo", on.Undo, false);
  set(u"e_redo", on.Redo, false);
  set(u"unpri", on.Text, E && E->OptUnprintedVisible);
  set(u"map", on.Text, E && E->OptMinimapVisible());
  set(u"p_side", true, FForm.GetShowSidePanel());
  set(u"p_btm", true, FForm.GetShowBottom());
}

}  // namespace palimpa
