/*
 * Builds the main window around up to six groups of tabs and owns the document frames shown in
 * them. FFrames holds the frames while the tabs carry plain pointers, so a frame is looked up by
 * walking the groups' strips, and tab and frame must be removed together. Editor commands enter
 * through EditorCommand and go at once or by a short timer to DoCommand, which tries a chain of
 * handlers and then refreshes caption and status. The first show loads plug-ins, history and
 * session; closing asks about unsaved texts, then writes history and session.
 */
#include "app/window/main_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <filesystem>

#include "app/dialogs/find_form.h"
#include "app/documents/file_history.h"
#include "app/documents/text_commands.h"
#include "app/picture_loader.h"
#include "app/settings/app_paths.h"
#include "app/settings/lexer_library.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/window/app_commands.h"
#include "app/window/frame_encoding.h"
#include "app/window/frame_save_dialog.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/plugin_hook.h"
#include "app/window/save_tabs.h"
#include "app/window/save_tabs_dialog.h"
#include "app/window/window_panels.h"
#include "lexer/syntax_manager.h"
#include "platform/base/message_box.h"
#include "platform/ui/qt_platform.h"
#include "widgets/completion_listbox.h"

namespace palimpa {

namespace {

constexpr int kCmdTimerMs = 150;
constexpr int kStatusHeight = 22;

std::u16string U16(const std::string& AText) { return QString::fromStdString(AText).toStdU16String(); }

}  // namespace

// FFrameSetup is filled before any frame is made from it. The groups' handlers are set before
// BuildUi, so they may run while parts are still missing, which is why UpdateStatus and the keymap
// line test for them.
TfmMain::TfmMain(TQtPlatform& APlatform, TMainWindowSetup ASetup) : FPlatform(APlatform), FSetup(std::move(ASetup)) {
  setWindowTitle("Palimpa");
  resize(872, 526);
  setMinimumSize(100, 100);
  SetPluginHook(nullptr);
  const TPlatformServices services = FPlatform.Services();
  FFrameSetup.Services = services;
  FFrameSetup.LoadPicture = PictureFileLoader();
  FFrameSetup.Terminating = [this] { return FClosing; };
  FLexers = LoadAppLexerLibrary();
  // Frames get a plain pointer, so FLexers must outlive them; the destructor clears FFrames while
  // the library still exists.
  FFrameSetup.Library = FLexers.get();
  InitLexerDialogs();

  FGroups = std::make_unique<TKwGroups>(services);
  FStatus = std::make_unique<TKwStatus>(services);
  // The status cells: caret, encoding, line ends, lexer, tab size, message.
  for (int w : {170, 105, 50, 140, 80}) FStatus->AddPanel(w, taCenter, u"?");
  // Far wider than the window, so the message cell runs to the right edge. The five cells before
  // it take 545 of the starting width of 872.
  FStatus->AddPanel(4000, taLeftJustify, u"");

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The editor area: the groups, and the find bar docked under them.
  FEditorArea = new QWidget(central);
  auto* areaLayout = new QVBoxLayout(FEditorArea);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(0);
  FGroupsHost = FPlatform.CreateHost(*FGroups, FEditorArea);
  areaLayout->addWidget(TQtPlatform::HostWidget(*FGroupsHost), 1);
  FStatusHost = FPlatform.CreateHost(*FStatus, central);
  QWidget* status = TQtPlatform::HostWidget(*FStatusHost);
  status->setFixedHeight(kStatusHeight);
  layout->addWidget(BuildPanels(FEditorArea), 1);
  layout->addWidget(status);
  setCentralWidget(central);
  FGroups->SetMode(gmOne);

  FGroups->OnTabClose = [this](TKwTabs* S, int I, bool& CanClose, bool& CanContinue) {
    DoOnTabClose(S, I, CanClose, CanContinue);
  };
  FGroups->OnTabFocus = [this](TKwTabs* S) {
    // The strip's group is the current one: hiding the tab it replaced may
    // have moved the keyboard focus into another group.
    if (const int g = GroupOfStrip(S); g > 0) FGroups->PagesCurrent = &FGroups->Pages(g);
    // These calls ask CurrentFrame, which reads PagesCurrent, so the group has to be set before
    // them.
    UpdateTabsActiveColor();
    if (TEditorFrame* F = CurrentFrame(); F && F->IsText() && isVisible()) EditorFocus(F->Editor());
    // The keys of the tab's lexer.
    if (TEditorFrame* F = CurrentFrame(); F && FMenus) FMenus->LoadKeymapFor(F->GetLexerName(), false);
    UpdateCaption();
    UpdateStatus();
    TreeFrameFocused();
  };
  FGroups->OnTabMove = [this](TKwTabs*, int, int ATo) {
    if (ATo < 0) FPlugins->TabClosed();
    FPlugins->DoPyEvent(CurrentEditor(), cEventOnTabMove, {});
  };
  FTimerCmd = new QTimer(this);
  FTimerCmd->setSingleShot(true);
  FTimerCmd->setInterval(kCmdTimerMs);
  connect(FTimerCmd, &QTimer::timeout, this, [this] {
    // Commands queued by the one run may follow, after this batch.
    std::deque<int> codes = std::exchange(FPendingCmds, {});
    for (int code : codes) DoCommand(code);
  });
  BuildUi(*central);
  layout->insertWidget(0, FToolbar->Widget());
  IsSidePanelShown = [this] { return FPanels->GetShowSidePanel(); };
  IsBottomShown = [this] { return FPanels->GetShowBottom(); };
  InitTabEvents();
  InitFinder();
  setAcceptDrops(true);
}

TfmMain::~TfmMain() {
  // Set first, so that DoFileNew refuses and no empty tab appears when the last one goes.
  FClosing = true;
  FCompletionForm.reset();
  // The toolbar refers to the menus and goes before them. Once FStatusBar is empty too,
  // UpdateStatus returns early if deleting the tabs below reports a change.
  FToolbar.reset();
  FMenus.reset();
  FStatusBar.reset();
  // Tabs and hosts go before the frames they show.
  for (int g = 1; g <= 6; ++g)
    while (FGroups->Pages(g).Tabs.TabCount() > 0) FGroups->Pages(g).Tabs.DeleteTab(0, false, false);
  FGroupsHost.reset();
  FStatusHost.reset();
  // The addresses are noted before the frames are freed. FrameGone gets them afterwards, when they
  // serve only to tell which frame went and must not be followed.
  std::vector<const TEditorFrame*> gone;
  for (auto& F : FFrames) gone.push_back(F.get());
  FFrames.clear();
  for (const TEditorFrame* F : gone) FPlugins->FrameGone(F);
}

void TfmMain::SetStatusMessage(const std::string& AText) {
  if (!AText.empty()) MsgStatus(AText);
}

void TfmMain::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  if (FHandledOnShow) return;
  // Set before the work, so a show event raised during start-up does not begin it again.
  FHandledOnShow = true;
  FPlugins->LoadPythonEngine();
  FPlugins->LoadPlugins();
  // history.json, and through it the session.
  LoadHistory();
  RestoreSideTab();
  // Plug-ins hear on_start in a tab; the first file takes it over.
  if (Frames().empty()) DoFileNew();
  FPlugins->UpdateMenuPlugins();
  RaiseStartEvents();
  OpenCommandLineFiles();
  // Asked a second time, because plug-in code has run and files were opened since, and the window
  // must still end up with a tab.
  if (Frames().empty()) DoFileNew();
  if (TEditorFrame* F = CurrentFrame(); F && F->IsText()) EditorFocus(F->Editor());
  UpdateCaption();
  UpdateStatus();
}

// FFrames owns the frame and the tab only points to it; the returned reference survives growth of
// the vector because the frame lives on the heap. An AGroup outside 1 to 6 means the current
// group. The handlers are set and the plug-ins told before AddTab, so that events raised by the
// new tab find the frame ready.
TEditorFrame& TfmMain::NewFrame(int AGroup) {
  auto F = std::make_unique<TEditorFrame>(FFrameSetup);
  TEditorFrame& R = *F;
  FFrames.push_back(std::move(F));
  R.Groups = FGroups.get();
  if (R.TabCaption.empty()) R.SetTabCaption(GetUntitledCaption());
  R.OnEditorCommand = [this](TKwSynEdit&, int ACmd, const std::string&, bool& AHandled) {
    EditorCommand(ACmd, AHandled);
  };
  R.OnChangeCaption = [this](TEditorFrame& AFrame) {
    SyncTab(AFrame);
    UpdateCaption();
  };
  R.OnUpdateStatus = [this](TEditorFrame&) { UpdateStatus(); };
  InitFrameFileEvents(R);
  R.OnLexerAssign = [this](TEditorFrame& AFrame, TvdSyntAnalyzer*) { FrameLexerChanged(AFrame); };
  R.OnChangeCaretPos = [this](TEditorFrame&) { UpdateStatus(); };
  R.OnPyEvent = [this](TKwSynEdit& E, TAppPyEvent V, const std::vector<std::string>& P) {
    return FPlugins->DoPyEvent(&E, V, P);
  };
  FPlugins->FrameCreated(R);
  TKwPages& P = AGroup >= 1 && AGroup <= 6 ? FGroups->Pages(AGroup) : CurrentPages();
  P.AddTab(&R, U16(R.TabCaption), TTabModified(false), TTabColor(clNone));
  P.Tabs.SetTabIndex(P.Tabs.TabCount() - 1);
  FGroups->PagesCurrent = &P;
  // The editors take the keyboard focus when clicked or tabbed into.
  for (TFrameEditor* E : {R.Ed1.get(), R.Ed2.get()}) {
    if (E->Host()) E->Host()->SetTabStop(true);
    E->PopupText = &FMenus->PopupText();
  }
  InitFramePanelEvents(R);
  return R;
}

// Copies caption and modified mark into the frame's tab. The fields are written directly, so the
// strip has to be told to repaint. A frame without a tab changes nothing.
void TfmMain::SyncTab(TEditorFrame& AFrame) {
  for (int g = 1; g <= 6; ++g) {
    TKwTabs& T = FGroups->Pages(g).Tabs;
    for (int i = 0; i < T.TabCount(); ++i) {
      if (FrameOfTab(&T, i) != &AFrame) continue;
      TKwTabData* D = T.GetTabData(i);
      D->TabCaption = U16(AFrame.TabCaption);
      D->TabModified = AFrame.Modified;
      T.Invalidate();
      return;
    }
  }
}

TEditorFrame* TfmMain::FrameOfTab(TKwTabs* ATabs, int AIndex) {
  const TKwTabData* D = ATabs->GetTabData(AIndex);
  return D ? dynamic_cast<TEditorFrame*>(D->TabObject) : nullptr;
}

TKwPages& TfmMain::CurrentPages() { return FGroups->PagesCurrent ? *FGroups->PagesCurrent : FGroups->Pages(1); }

// Not a plain query: it may select a strip's first tab, and so set off whatever a tab change sets
// off. Null means that neither the current group nor group 1 has a usable tab.
TEditorFrame* TfmMain::CurrentFrame() {
  // A focused group without tabs: group 1's tab; a strip without an active
  // tab gets its first one.
  TKwTabs* T = &CurrentPages().Tabs;
  if (T->TabCount() == 0) T = &FGroups->Pages(1).Tabs;
  if (T->TabCount() == 0) return nullptr;
  if (!T->IsIndexOk(T->TabIndex())) T->SetTabIndex(0);
  return FrameOfTab(T, T->TabIndex());
}

// Walks the tabs, group by group, and not FFrames, so a frame whose tab is gone is missing from
// the answer; PruneFrames relies on that. The list is a copy that callers may loop over while
// closing tabs.
std::vector<TEditorFrame*> TfmMain::Frames() {
  std::vector<TEditorFrame*> r;
  for (int g = 1; g <= 6; ++g) {
    TKwTabs& T = FGroups->Pages(g).Tabs;
    for (int i = 0; i < T.TabCount(); ++i) {
      TEditorFrame* F = FrameOfTab(&T, i);
      // The closing session leaves out untitled texts the user dropped.
      if (F && FWritingSession && F->FileName.empty() &&
          std::find(FDropUnsaved.begin(), FDropUnsaved.end(), F) != FDropUnsaved.end())
        continue;
      if (F) r.push_back(F);
    }
  }
  return r;
}

int TfmMain::GroupOfFrame(const TEditorFrame& AFrame) {
  for (int g = 1; g <= 6; ++g) {
    TKwTabs& T = FGroups->Pages(g).Tabs;
    for (int i = 0; i < T.TabCount(); ++i)
      if (FrameOfTab(&T, i) == &AFrame) return g;
  }
  // A frame without a tab also answers 1. DoFileClose then searches group 1 in vain and returns
  // false.
  return 1;
}

void TfmMain::GetLayout(TSessionData& AData) {
  AData.Groups.Mode = FGroups->Mode();
  // Groups count from 1 and the stored array from 0: group 3 goes to slot 2.
  for (int g = 1; g <= 6; ++g) AData.TabIndex[size_t(g - 1)] = FGroups->Pages(g).Tabs.TabIndex();
  AData.GroupActive = FGroups->PagesIndexOf(&CurrentPages());
  AData.SideShow = FPanels->GetShowSidePanel();
  AData.SideSize = FPanels->SideSize();
  AData.BottomShow = FPanels->GetShowBottom();
  AData.BottomSize = FPanels->BottomSize();
}

void TfmMain::SetGroupsLayout(const TGroupsLayout& ALayout) {
  if (ALayout.Mode > gmNone && ALayout.Mode <= gm6grid) FGroups->SetMode(TKwGroupsMode(ALayout.Mode));
}

// Belongs after the groups' mode is set and the files are open, since it accepts only what exists
// by then. A stored index 4 in a strip of three tabs is ignored, and so is an active group beyond
// the visible ones.
void TfmMain::SetTabsAndPanels(const TSessionData& AData) {
  for (int g = 1; g <= 6; ++g) {
    TKwTabs& T = FGroups->Pages(g).Tabs;
    if (T.IsIndexOk(AData.TabIndex[size_t(g - 1)])) T.SetTabIndex(AData.TabIndex[size_t(g - 1)]);
  }
  if (AData.GroupActive >= 1 && AData.GroupActive <= FGroups->PagesVisibleCount())
    FGroups->PagesCurrent = &FGroups->Pages(AData.GroupActive);
  FPanels->SetSizes(AData.SideSize, AData.BottomSize);
  FPanels->SetShowSidePanel(AData.SideShow);
  FPanels->SetShowBottom(AData.BottomShow);
}

// Stops at the first tab that is kept; those closed before it stay closed. Closing the last one
// makes DoFileClose open an empty tab, which is not in the list being walked, so success leaves
// one new tab unless the window is closing.
bool TfmMain::CloseAllTabs() {
  for (TEditorFrame* F : Frames())
    if (!DoFileClose(*F)) return false;
  return true;
}

TEditorFrame* TfmMain::OpenFile(const std::string& AFileName, int AGroup) {
  if (AFileName.empty()) return DoFileNew(AGroup);
  return DoFileOpen(AFileName, AGroup);
}

// Null once the window is closing, so callers have to allow for it.
TEditorFrame* TfmMain::DoFileNew(int AGroup) {
  if (FClosing) return nullptr;
  TEditorFrame& F = NewFrame(AGroup);
  EditorFocus(F.Editor());
  UpdateCaption();
  return &F;
}

bool TfmMain::IsOpenElsewhere(const TEditorFrame& AFrame, const std::string& AName) {
  for (TEditorFrame* F : Frames())
    if (F != &AFrame && F->FileName == AName) return true;
  return false;
}

// The setup's dialog factory is used if there is one, otherwise the Qt dialog. The predicate
// leaves AFrame itself out, so saving under its own name is no clash.
bool TfmMain::DoFileSave(TEditorFrame& AFrame, bool ASaveAs) {
  std::unique_ptr<TFrameSaveDialog> dialog = FSetup.SaveDialog ? FSetup.SaveDialog() : MakeQtFrameSaveDialog(this);
  const bool ok = AFrame.DoFileSave(ASaveAs, dialog.get(),
                                    [this, &AFrame](const std::string& N) { return IsOpenElsewhere(AFrame, N); });
  UpdateCaption();
  return ok;
}

// Frees the frames that no tab shows any more. It must not run while FWritingSession is set:
// Frames then leaves out the dropped untitled texts, and they would be freed while their tabs
// still point to them.
void TfmMain::PruneFrames() {
  const std::vector<TEditorFrame*> shown = Frames();
  std::vector<const TEditorFrame*> gone;
  std::erase_if(FFrames, [&](const auto& P) {
    if (std::find(shown.begin(), shown.end(), P.get()) != shown.end()) return false;
    gone.push_back(P.get());
    return true;
  });
  for (const TEditorFrame* F : gone) FPlugins->FrameGone(F);
  if (shown.empty() && !FClosing) DoFileNew();
}

// Does nothing for a frame already freed, as the pointer is only compared.
void TfmMain::RemoveFrame(TEditorFrame* AFrame) {
  auto it = std::find_if(FFrames.begin(), FFrames.end(), [&](const auto& P) { return P.get() == AFrame; });
  if (it == FFrames.end()) return;
  FFrames.erase(it);
  FPlugins->FrameGone(AFrame);
}

// False means the tab was kept or not found. After a deletion the next tab slides into index i, so
// the frame at i is compared with this one; a valid index alone would not prove that the tab
// stayed.
bool TfmMain::DoFileClose(TEditorFrame& AFrame) {
  const int g = GroupOfFrame(AFrame);
  TKwTabs& T = FGroups->Pages(g).Tabs;
  for (int i = 0; i < T.TabCount(); ++i) {
    if (FrameOfTab(&T, i) != &AFrame) continue;
    // The strip answers false only for Cancel; a kept tab is still there.
    if (!T.DeleteTab(i, true, true) || (T.IsIndexOk(i) && FrameOfTab(&T, i) == &AFrame)) return false;
    // AFrame is freed here, and neither this method nor its caller may use the reference
    // afterwards.
    RemoveFrame(&AFrame);
    if (Frames().empty() && !FClosing) DoFileNew();
    UpdateCaption();
    UpdateStatus();
    return true;
  }
  return false;
}

int TfmMain::CountModifiedFrames() {
  const auto frames = Frames();
  return int(std::count_if(frames.begin(), frames.end(), [](TEditorFrame* F) { return F->Modified; }));
}

void TfmMain::EditorCommand(int ACode, bool& AHandled) {
  // Left unhandled, the editor's own codes are carried out by the editor itself.
  if (IsEditorCommandCode(ACode)) return;
  AHandled = true;
  // A command arriving while others wait runs after them, in order.
  if (!IsCommandNeedTimer(ACode) && FPendingCmds.empty()) {
    DoCommand(ACode);
    return;
  }
  // Queued, not replacing a waiting one: a quick second key loses nothing,
  // and nothing runs inside the editor's own key handling (a close would
  // free the editor under it).
  FPendingCmds.push_back(ACode);
  // Starting again restarts the wait: commands queued at 0 and 100 ms run together at about 250
  // ms.
  FTimerCmd->start();
}

// Passes the code along the handlers until one answers true, then refreshes caption and status. A
// code that no handler takes still gives true if the application's command table has it; false
// means an unknown code.
bool TfmMain::DoCommand(int ACode) {
  TEditorFrame* F = CurrentFrame();
  auto groups = [this](TKwGroupsMode M) {
    FGroups->SetMode(M);
    // Fewer groups may hide the current one: going from six groups to two with group 5 current
    // makes group 1 current.
    if (FGroups->PagesIndexOf(&CurrentPages()) > FGroups->PagesVisibleCount())
      FGroups->PagesCurrent = &FGroups->Pages(1);
  };
  if (DoFileCommand(ACode) || DoUiCommand(ACode) || DoListDialogCommand(ACode) || DoEditingCommand(ACode) ||
      DoDialogCommand(ACode) || DoLexerDialogCommand(ACode)) {
    UpdateCaption();
    UpdateStatus();
    return true;
  }
  switch (ACode) {
    case cmd_Groups1Group:
      groups(gmOne);
      break;
    case cmd_Groups2GroupsVert:
      groups(gm2v);
      break;
    case cmd_Groups2GroupsHorz:
      groups(gm2h);
      break;
    case cmd_Groups3GroupsVert:
      groups(gm3v);
      break;
    case cmd_Groups4GroupsGrid:
      groups(gm4grid);
      break;
    case cmd_Groups6GroupsGrid:
      groups(gm6grid);
      break;
    case cmd_GroupsFocusNextGroup:
      FGroups->FocusNextGroup(true);
      break;
    case cmd_GroupsMoveTabToNextGroup:
      FGroups->MoveCurrentTabToNext(true);
      break;
    case cmd_UiSwitchActiveTabToNext:
    case cmd_UiSwitchActiveTabToPrevious: {
      TKwTabs& T = CurrentPages().Tabs;
      if (T.TabCount() > 1) {
        // Going back is a step of count minus one, which keeps the remainder from turning
        // negative: with 4 tabs, index 0 goes to (0 + 3) % 4 = 3, and next from there to (3 + 1) %
        // 4 = 0.
        const int step = ACode == cmd_UiSwitchActiveTabToNext ? 1 : T.TabCount() - 1;
        T.SetTabIndex((T.TabIndex() + step) % T.TabCount());
      }
      break;
    }
    case cmd_UiToggleStatusbar:
      TQtPlatform::HostWidget(*FStatusHost)->setVisible(!TQtPlatform::HostWidget(*FStatusHost)->isVisible());
      break;
    case cmd_ChangeLineEndsWin:
    case cmd_ChangeLineEndsUnix:
    case cmd_ChangeLineEndsMac:
      if (F && F->IsText()) {
        F->SetLineEnds(ACode == cmd_ChangeLineEndsWin ? cEndWin : ACode == cmd_ChangeLineEndsUnix ? cEndUnix : cEndMac);
        SetStatusMessage(txtStatusEndsChanged);
      }
      break;
    default:
      if (DoPanelCommand(ACode) || DoTreeCommand(ACode) || DoFindCommand(ACode, "") || DoThemeCommand(ACode) ||
          FPlugins->DoCommand(ACode))
        break;
      if (const std::string enc = EncodingNameOfCommand(ACode); !enc.empty()) {
        if (F) SetStatusMessage(SetFrameEncoding(*F, enc, IsEncodingReloadCommand(ACode)));
        break;
      }
      return FindAppCommand(ACode) != nullptr;
  }
  UpdateCaption();
  UpdateStatus();
  return true;
}

void TfmMain::UpdateCaption() {
  TEditorFrame* F = CurrentFrame();
  setWindowTitle(QString::fromStdString(F ? MainWindowCaption(*F, FSetup.SessionFilename, AppUiOps.ui_title_path)
                                          : std::string("Palimpa")));
}

std::string TfmMain::StatusText(int ACell) const {
  const std::u16string& s = FStatus->GetPanelData(ACell)->ItemCaption;
  return QString::fromStdU16String(s).toStdString();
}

void TfmMain::UpdateStatus() {
  // Tabs report before the bars are built.
  if (!FStatusBar) return;
  FStatusBar->UpdateStatus();
  FToolbar->UpdateStates();
}

// True lets the window close, also when there is no session to write.
bool TfmMain::WriteSessionOrAsk() {
  if (FSetup.SessionFilename.empty() || !AppUiOps.ui_reopen_session) return true;
  // Another window's session is left as that window writes it.
  if (!FSessionOwner.MayWrite(FSetup.SessionFilename)) return true;
  // Texts the user chose not to keep are left out: their tabs come back
  // from the files on disk, untitled ones not at all (see Frames).
  std::vector<std::pair<TEditorFrame*, bool>> restore;
  // The old marks are kept so that a failed write can put them back; after a good one the window
  // closes and they no longer matter.
  for (TEditorFrame* F : FDropUnsaved) {
    restore.emplace_back(F, F->Editor().Modified());
    F->Editor().SetModified(false);
  }
  // Set around the writing alone, because it changes what Frames answers to everyone.
  FWritingSession = true;
  const std::string error = SaveSession(*this, FSetup.SessionFilename);
  FWritingSession = false;
  if (error.empty()) return true;
  for (auto& [F, m] : restore) F->Editor().SetModified(m);
  return MsgBox("Cannot save session:\r" + FSetup.SessionFilename + "\r\r" + error +
                    "\r\rClose anyway? (Cancel keeps the window open.)",
                cMbOkCancel | cMbIconError) == cIdOk;
}

void TfmMain::closeEvent(QCloseEvent* AEvent) {
  // A new attempt to close starts with no choices left from an earlier one.
  FDropUnsaved.clear();
  if (CountModifiedFrames() > 0) {
    std::unique_ptr<TSaveTabsDialog> own;
    TSaveTabsDialog* dialog = FSetup.SaveTabs;
    if (!dialog) dialog = (own = MakeQtSaveTabsDialog(this)).get();
    // Unsaved texts can be kept only in a session this window writes.
    const bool canKeep = AppUiOps.ui_reopen_session &&
                         (FSetup.SessionFilename.empty() || FSessionOwner.MayWrite(FSetup.SessionFilename));
    const TSaveTabsResult r =
        DoDialogSaveTabs(Frames(), *dialog, canKeep, [this](TEditorFrame& F) { return DoFileSave(F, false); });
    if (!r.Close) {
      AEvent->ignore();
      return;
    }
    // Texts saved in the dialog are no longer modified, so only those the user let go are noted
    // here.
    if (!r.KeepUnsaved)
      for (TEditorFrame* F : Frames())
        if (F->Modified) FDropUnsaved.push_back(F);
  }
  // Every open file joins the recent files with its per-file history (one
  // read and one write of that file for all tabs), then history.json.
  const std::vector<TEditorFrame*> frames = Frames();
  if (const std::string error = SaveHistoryOfFrames(frames); !error.empty())
    MsgBox(txtErrCannotSaveFile + "\r" + GetAppPath(cPathHistoryFilesJson) + "\r\r" + error, cMbOk | cMbIconError);
  for (TEditorFrame* F : frames) FrameAddRecent(*F, false);
  // Comes after the loop, so that history.json includes the recent files just added.
  SaveHistory();
  if (!WriteSessionOrAsk()) {
    // The window stays open and its tabs may be closed later, so plain pointers to their frames
    // must not remain in the list.
    FDropUnsaved.clear();
    AEvent->ignore();
    return;
  }
  // Set only when nothing can cancel the closing any more, since from here on DoFileNew refuses.
  FClosing = true;
  AEvent->accept();
}

}  // namespace palimpa
