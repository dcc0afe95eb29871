// The main window's side of tabs beyond opening and closing: the strips'
// plus button and hover, the tab context menu with its close, save and move
// items, and the frame events about files (focus, saved, renamed).
#include <QCursor>
#include <QMenu>
#include <filesystem>

#include "app/documents/text_commands.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "app/window/app_commands.h"
#include "app/window/main_window.h"

namespace palimpa {

namespace {

// The move items' captions are the group numbers.
constexpr int kGroupItems = 6;

}  // namespace

// Strips are told apart by address, not by content. A strip that belongs to none of the six groups
// gives 0, and the plus button's handler passes that on to DoFileNew unchecked.
int TfmMain::GroupOfStrip(const TKwTabs* ATabs) {
  for (int g = 1; g <= 6; ++g)
    if (&FGroups->Pages(g).Tabs == ATabs) return g;
  return 0;
}

// Counts tabs over all groups, not frames, so an index below this count can still give null from
// GetFrame.
int TfmMain::FrameCount() const { return FGroups->GetTabTotalCount(); }

// Null when the index has no tab data, and also when the tab's object is not an editor frame.
TEditorFrame* TfmMain::GetFrame(int AIndex) {
  const TKwTabData* D = FGroups->GetTabDataOfTotalIndex(AIndex);
  return D ? dynamic_cast<TEditorFrame*>(D->TabObject) : nullptr;
}

// Null without a current frame and for a frame that shows no text, so callers test the result
// before use.
TKwSynEdit* TfmMain::CurrentEditor() {
  TEditorFrame* F = CurrentFrame();
  return F && F->IsText() ? &F->Editor() : nullptr;
}

TEditorFrame* TfmMain::FrameOfEditor(const TKwSynEdit& AEditor) {
  for (TEditorFrame* F : Frames())
    if (F->Ed1.get() == &AEditor || F->Ed2.get() == &AEditor) return F;
  return nullptr;
}

// FrameOfEditor has matched the editor to one of the frame's two, so whatever is not Ed1 here must
// be Ed2.
TKwSynEdit* TfmMain::BrotherEditor(const TKwSynEdit& AEditor) {
  TEditorFrame* F = FrameOfEditor(AEditor);
  if (!F) return nullptr;
  return F->Ed1.get() == &AEditor ? static_cast<TKwSynEdit*>(F->Ed2.get()) : static_cast<TKwSynEdit*>(F->Ed1.get());
}

// Returns false and changes nothing when the lookup finds no group for the frame.
bool TfmMain::SetFrame(TEditorFrame& AFrame) {
  int group = -1, index = -1;
  FGroups->PagesAndTabIndexOfControl(&AFrame, group, index);
  if (group < 1) return false;
  // The tab first: hiding the tab it replaces may move the focus elsewhere.
  FGroups->Pages(group).Tabs.SetTabIndex(index);
  // A frame without text gets no editor focus below, so its group becomes current through this
  // line alone.
  FGroups->PagesCurrent = &FGroups->Pages(group);
  if (AFrame.IsText()) EditorFocus(AFrame.Editor());
  return true;
}

void TfmMain::InitTabEvents() {
  FGroups->OnTabAdd = [this](TKwTabs* S) { DoFileNew(GroupOfStrip(S)); };
  FGroups->OnTabOver = [this](TKwTabs* S, int I) {
    // A negative index names no tab; the status bar then keeps its last message.
    if (I < 0) return;
    if (TEditorFrame* F = FrameOfTab(S, I)) SetStatusMessage(F->IsText() ? F->FileName : F->PictureFileName);
  };
  FGroups->OnTabPopup = [this](TKwGroups*) {
    if (FGroups->PopupPages && FGroups->PopupTabIndex >= 0) PopupTab()->popup(QCursor::pos());
  };
}

// These handlers are assigned outright, while InitFramePanelEvents wraps the OnFocusEditor it
// finds. This must therefore run first for a frame, or the tree's focus handler is lost.
void TfmMain::InitFrameFileEvents(TEditorFrame& AFrame) {
  AFrame.OnFocusEditor = [this, &AFrame](TKwSynEdit&) {
    // The group is looked up at each focus because the tab may have moved since the frame was set
    // up.
    FGroups->PagesCurrent = &FGroups->Pages(GroupOfFrame(AFrame));
    UpdateTabsActiveColor();
    UpdateCaption();
  };
  AFrame.OnAddRecent = [this](TEditorFrame& F) { FrameAddRecent(F); };
  AFrame.OnSaveFile = [this](TEditorFrame& F) {
    const std::filesystem::path p(F.FileName);
    // For /home/a/x.txt the text after the prefix is "x.txt (/home/a)".
    SetStatusMessage(txtStatusSaved + " " + p.filename().string() + " (" + p.parent_path().string() + ")");
    // The user's options file takes effect as soon as it is saved.
    if (F.FileName == GetAppPath(cPathUserJson)) F.Editor().DoCommand(cmd_SettingsReload_ApplyConfig, u"");
  };
}

// The tab the menu was opened on, which need not be the current one.
TEditorFrame* TfmMain::FrameOfPopupTab() {
  return FGroups->PopupPages ? FrameOfTab(&FGroups->PopupPages->Tabs, FGroups->PopupTabIndex) : nullptr;
}

void TfmMain::MoveTabToGroup(int AGroup) {
  if (!FGroups->PopupPages || AGroup < 1 || AGroup > 6) return;
  TKwPages* from = FGroups->PopupPages;
  // Must come before the visibility check below: with one group shown, 2 > 1 would refuse the
  // move. The split makes group 2 visible, and the source is then group 1.
  if (AGroup == 2 && FGroups->Mode() == gmOne) {
    FGroups->SetMode(gm2v);
    from = &FGroups->Pages(1);
  }
  TKwPages& to = FGroups->Pages(AGroup);
  if (from == &to || AGroup > FGroups->PagesVisibleCount()) return;
  // Without activation: the focus stays in the group that has it.
  TKwPages* current = FGroups->PagesCurrent;
  FGroups->MoveTab(*from, FGroups->PopupTabIndex, to, -1, false);
  FGroups->PagesCurrent = current;
  // Asked anew after the move, since the moved tab may have been the one shown in the current
  // group.
  if (TEditorFrame* F = CurrentFrame(); F && F->IsText()) EditorFocus(F->Editor());
  UpdateCaption();
  UpdateStatus();
}

// Built on first use, owned by the window and reused for every tab. The items' work must therefore
// read PopupPages and PopupTabIndex when triggered, not keep them from the time of building.
QMenu* TfmMain::PopupTab() {
  if (FPopupTab) return FPopupTab;
  FPopupTab = new QMenu(this);
  // Items are named for the translation, which finds them by name.
  auto item = [this](QMenu* M, const char* ACaption, std::function<void()> AWork) {
    QAction* A = M->addAction(ACaption);
    connect(A, &QAction::triggered, this, std::move(AWork));
    return A;
  };
  // Makes the work for one kind of closing; the id is copied into it, so it outlives this call.
  auto close = [this](TKwTabCloseId AId) { return [this, AId] { DoCloseTabs(AId, true); }; };
  item(FPopupTab, "Close tab", [this] {
    if (FGroups->PopupPages) FGroups->PopupPages->Tabs.DeleteTab(FGroups->PopupTabIndex, true, true);
    PruneFrames();
    UpdateCaption();
    UpdateStatus();
  })->setObjectName("mnuTabCloseThis");
  QMenu* closing = FPopupTab->addMenu("Close");
  closing->menuAction()->setObjectName("mnuTabCloseSub");
  item(closing, "Others (same group)", close(tabCloseOthersThisPage))->setObjectName("mnuTabCloseOtherSame");
  item(closing, "Others (all groups)", close(tabCloseOthersAllPages))->setObjectName("mnuTabCloseOtherAll");
  item(closing, "All (same group)", close(tabCloseAllThisPage))->setObjectName("mnuTabCloseAllSame");
  item(closing, "All (all groups)", close(tabCloseAll))->setObjectName("mnuTabCloseAllAll");
  item(closing, "Left tabs (same group)", close(tabCloseLefterThisPage))->setObjectName("mnuTabCloseLeft");
  item(closing, "Right tabs (same group)", close(tabCloseRighterThisPage))->setObjectName("mnuTabCloseRight");
  FPopupTab->addSeparator();
  item(FPopupTab, "Save", [this] {
    if (TEditorFrame* F = FrameOfPopupTab()) DoFileSave(*F, false);
  })->setObjectName("mnuTabSave");
  item(FPopupTab, "Save as", [this] {
    if (TEditorFrame* F = FrameOfPopupTab()) DoFileSave(*F, true);
  })->setObjectName("mnuTabSaveAs");
  FPopupTab->addSeparator();
  QMenu* moving = FPopupTab->addMenu("Move to group");
  moving->menuAction()->setObjectName("mnuTabMoveSub");
  // PopupTabPopup reads these captions back as numbers. They get no object name, unlike the other
  // items; a caption that is no number would be enabled like Next and Previous.
  for (int k = 1; k <= kGroupItems; ++k) item(moving, std::to_string(k).c_str(), [this, k] { MoveTabToGroup(k); });
  item(moving, "Next", [this] { FGroups->MovePopupTabToNext(true); })->setObjectName("mnuTabMoveNext");
  item(moving, "Previous", [this] { FGroups->MovePopupTabToNext(false); })->setObjectName("mnuTabMovePrev");
  FPopupTab->addSeparator();
  item(FPopupTab, "Set tab color...", [this] { mnuTabColorClick(); })->setObjectName("mnuTabColor");
  // Runs before each showing, so the enabled states follow the groups as they are then.
  connect(FPopupTab, &QMenu::aboutToShow, this, [this] { PopupTabPopup(); });
  return FPopupTab;
}

// Enables the move targets that make sense for the tab. With three groups and the tab in group 2,
// items 1 and 3 are on and 2, 4, 5 and 6 off. With one group only "2" is on, and Next and Previous
// are off.
void TfmMain::PopupTabPopup() {
  const int visible = FGroups->PagesVisibleCount();
  const int from = FGroups->PagesIndexOf(FGroups->PopupPages);
  for (QAction* A : PopupTab()->actions()) {
    QMenu* sub = A->menu();
    if (!sub || A->objectName() != "mnuTabMoveSub") continue;
    for (QAction* M : sub->actions()) {
      bool ok = false;
      const int k = M->text().toInt(&ok);
      if (!ok) {
        M->setEnabled(visible > 1);  // Next, Previous
        continue;
      }
      // "2" stays on with one group: moving there makes the second group.
      M->setEnabled(k == 2 ? from != 2 : !(visible < k || from == k));
    }
  }
}

}  // namespace palimpa
