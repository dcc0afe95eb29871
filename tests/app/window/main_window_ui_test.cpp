// The main window's bars and menus in-process on the offscreen platform:
// status cells laid out from the option and filled for the current tab,
// the caption, status messages, the toolbar's buttons and states, the menus
// with their bindings, checks and run-time submenus, the lexer menus, and
// options and fonts applied to the open tabs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <filesystem>

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/option_records.h"
#include "app/settings/settings_unit.h"
#include "app/window/app_commands.h"
#include "app/window/keymap_dynamic.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/main_window.h"
#include "app/window/status_cells.h"
#include "app/window/toolbar_images.h"
#include "editor/commands.h"
#include "editor/keymap.h"
#include "lexer/syntax_manager.h"
#include "platform/base/json_config.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/qt_test_app.h"
#include "tests/widgets/widget_rig.h"
#include "widgets/buttons.h"
#include "widgets/gauge.h"
#include "widgets/status.h"

namespace palimpa::test {
namespace {

// The cells as "width align" items and the kinds' indexes.
std::string CellsText(TKwStatus& S, const TStatusCellIndexes& C) {
  std::string r;
  for (int i = 0; i < S.PanelCount(); ++i) {
    const TKwStatusData* D = S.GetPanelData(i);
    r += (i ? "|" : "") + std::to_string(D->ItemWidth) + " " +
         (D->ItemAlign == taLeftJustify    ? "L"
          : D->ItemAlign == taRightJustify ? "R"
                                           : "C");
  }
  r += " /";
  for (int k = 0; k < cStatusCellKindCount; ++k) r += " " + std::to_string(C.Index[size_t(k)]);
  return r;
}

TEST(StatusCells, LaidOutFromTheLayoutText) {
  struct TCase {
    const char* Layout;
    const char* Cells;  // widths and alignments / caret enc ends lexer tabsize ins msg
  };
  const TCase cases[] = {
      // Unknown ids make no cell; widths have a minimum of 20; the message
      // cell takes what the others leave of the 1000 pixels.
      {"lexer,R,10|bogus,C,100|msg,L,x", "20 R|980 L / -1 -1 -1 0 -1 -1 1"},
      {"caret,C,170|enc,C,115|ends,C,50|lexer,C,140|tabsize,C,80|msg,L,4000",
       "170 C|115 C|50 C|140 C|80 C|445 L / 0 1 2 3 4 -1 5"},
      // Not a number: 200; an unknown alignment letter centres; a kind named
      // twice keeps its last cell; no message cell, nothing stretched.
      {"enc,L,5x|ins,X,30|enc,R,60", "200 L|30 C|60 R / -1 2 -1 -1 -1 1 -1"},
      // An empty item ends the layout.
      {"caret,C,100||msg,L,10", "100 C / 0 -1 -1 -1 -1 -1 -1"},
      {"", " / -1 -1 -1 -1 -1 -1 -1"},
  };
  for (const TCase& c : cases) {
    TManualPlatform platform;
    TKwStatus status(platform.Services());
    auto host = MakeHost(platform, status, 1000, 22);
    status.AddPanel(50, taCenter, u"old");
    const TStatusCellIndexes cells = UpdateStatusbarPanels(status, c.Layout);
    EXPECT_EQ(CellsText(status, cells), c.Cells) << c.Layout;
    // Captions of kinds without a cell go nowhere.
    FillStatusCells(status, cells, nullptr);
  }
}

class WindowUi : public WindowSettingsTest {
 protected:
  void SetUp() override {
    WindowSettingsTest::SetUp();
    // Two of the shipped lexers, so tabs get coloured and menus list them.
    for (const char* name : {"INI.lcf", "INI.plim-lexmap", "JSON.lcf", "JSON.plim-lexmap"})
      std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + name,
                                 Dir.Path(std::string("data/lexlib/") + name));
  }
  void TearDown() override {
    Form.reset();
    WindowSettingsTest::TearDown();
  }
  TfmMain& Open(std::vector<std::string> AFiles = {}, const std::string& ASession = "") {
    Form.reset();
    TMainWindowSetup setup;
    setup.Files = std::move(AFiles);
    setup.SessionFilename = ASession;
    setup.FontDialog = [this](std::string& AName, int& ASize) {
      if (FontAnswer.empty()) return false;
      AName = FontAnswer;
      ASize = FontSizeAnswer;
      return true;
    };
    setup.SaveDialog = [] { return std::unique_ptr<TFrameSaveDialog>(); };
    Form = std::make_unique<TfmMain>(Qt, setup);
    Form->resize(900, 600);
    Form->show();
    Pump();
    return *Form;
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The text of the status cell of a kind.
  std::string Cell(TStatusCellKind AKind) { return Form->StatusText(Form->StatusBar().Cells()[AKind]); }
  QAction* Item(const char* AName) {
    QAction* A = Form->Menus().Item(AName);
    EXPECT_NE(A, nullptr) << AName;
    return A;
  }
  // Captions of a menu's items, submenus in brackets, "-" for separators.
  static std::string Captions(QMenu& M) {
    std::string r;
    for (QAction* A : M.actions()) {
      if (!r.empty()) r += " ";
      const std::string c = A->isSeparator() ? "-" : A->text().toStdString();
      r += A->menu() ? "[" + c + "]" : c;
    }
    return r;
  }
  // Runs the commands waiting for the command timer.
  void RunDeferred() {
    auto* timer = Form->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    timer->setInterval(0);
    timer->start();
    for (int i = 0; i < 5 && timer->isActive(); ++i) QApplication::processEvents();
    Pump();
  }
  static void Type(TEditorFrame& F, const std::u16string& AText) { F.Editor().DoCommand(cCmdTyping, AText); }

  QApplication& App = TestApplication();
  TQtPlatform Qt;
  std::string FontAnswer;  // empty: the font dialog is cancelled
  int FontSizeAnswer = 0;
  std::unique_ptr<TfmMain> Form;
};

TEST_F(WindowUi, StatusCellsShowTheCurrentTab) {
  AppUiOps.ui_statusbar_panels = "lexer,L,100|ins,C,40|caret,C,170|enc,C,90|ends,C,60|tabsize,C,80|msg,L,100";
  TfmMain& W = Open({Dir.Write("a.ini", "[s]\nkey=1\n")});
  TEditorFrame& F = *W.CurrentFrame();
  EXPECT_EQ(W.Status().PanelCount(), 7);
  EXPECT_EQ(Cell(sckLexer), "INI");
  EXPECT_EQ(Cell(sckIns), "Ins");
  EXPECT_EQ(Cell(sckCaret), "Ln 1, Col 1");
  EXPECT_EQ(Cell(sckEnds), "Unix");
  EXPECT_EQ(Cell(sckTabSize), "Tab size 8");
  // Selection kinds choose the caret template.
  F.Editor().DoCommand(cCmdSelectionSelectAll, u"");
  EXPECT_EQ(Cell(sckCaret), "Ln 3, Col 1, 2 lines sel");
  F.Editor().DoCommand(cCmdToggleInsertOverwriteMode, u"");
  W.UpdateStatus();
  EXPECT_EQ(Cell(sckIns), "Ovr");
  // A tab without a lexer, and the Mac line ends.
  TEditorFrame& U = *W.DoFileNew();
  U.SetLineEnds(cEndMac);
  W.UpdateStatus();
  EXPECT_EQ(Cell(sckLexer), "(none)");
  EXPECT_EQ(Cell(sckEnds), "MacOS9");
  // Clicking the encoding cell opens the encodings menu, except for a
  // read-only tab.
  QMenu* enc = W.Menus().Popup("PopupEnc");
  U.SetReadOnly(true);
  W.StatusPanelClick(W.StatusBar().Cells()[sckEnc]);
  EXPECT_FALSE(enc->isVisible());
  U.SetReadOnly(false);
  W.StatusPanelClick(W.StatusBar().Cells()[sckEnc]);
  EXPECT_TRUE(enc->isVisible());
  enc->hide();
  // The message cell takes the width the other cells leave.
  W.resize(1100, 600);
  Pump();
  int others = 0;
  for (int i = 0; i < W.Status().PanelCount(); ++i)
    if (i != W.StatusBar().Cells()[sckMsg]) others += W.Status().GetPanelData(i)->ItemWidth;
  EXPECT_EQ(W.Status().GetPanelData(W.StatusBar().Cells()[sckMsg])->ItemWidth, W.Status().Width() - others);
  EXPECT_GT(W.Status().Width(), 1000);
  // The search gauge and its Cancel button wait hidden at the right edge.
  TGauge& gauge = W.StatusBar().Gauge();
  EXPECT_FALSE(gauge.Visible());
  EXPECT_FALSE(W.StatusBar().ButtonCancel().Visible());
  EXPECT_EQ(gauge.BoundsRect().Right, W.Status().Width() - 5);
  EXPECT_EQ(W.StatusBar().ButtonCancel().BoundsRect().Right, gauge.BoundsRect().Left - 5);
  // A picture tab: its size in the caret cell, the text cells empty.
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string png = Dir.Path("dot.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  TEditorFrame* P = W.DoFileOpen(png);
  ASSERT_TRUE(P && !P->IsText());
  EXPECT_EQ(Cell(sckCaret), "Image 7x5");
  EXPECT_EQ(Cell(sckEnc), "");
  EXPECT_EQ(Cell(sckLexer), "");
}

TEST_F(WindowUi, ListDialogsArePlacedOverTheEditor) {
  TfmMain& W = Open();
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  QWidget dialog;
  dialog.resize(300, 100);
  W.DoDialogPlaceNearEditor(dialog);
  const TPixelPoint origin = E.Host()->ClientToScreen({0, 0});
  EXPECT_EQ(dialog.geometry(), QRect(origin.X + (E.Host()->ClientWidth() - 300) / 2, origin.Y, 300, 300));
  // Wider than the screen's left part allows: kept at 0.
  dialog.resize(5000, 100);
  W.DoDialogPlaceNearEditor(dialog);
  EXPECT_EQ(dialog.x(), 0);
}

TEST_F(WindowUi, CaptionFollowsTheTabTheSessionAndTheOption) {
  const std::string a = Dir.Write("a.txt", "alpha\n");
  TfmMain& W = Open({a}, Dir.Path("settings/work.json"));
  EXPECT_EQ(W.windowTitle().toStdString(), "a.txt {work} - Palimpa");
  Type(*W.CurrentFrame(), u"x");
  EXPECT_EQ(W.windowTitle().toStdString(), "*a.txt {work} - Palimpa");
  AppUiOps.ui_title_path = true;
  W.UpdateCaption();
  EXPECT_EQ(W.windowTitle().toStdString(), "*" + a + " {work} - Palimpa");
  // The default session's name is left out; an untitled tab shows its caption.
  TEditorFrame& U = *W.DoFileNew();
  EXPECT_EQ(MainWindowCaption(U, Dir.Path("settings/history session.json"), true), U.TabCaption + " - Palimpa");
  W.Frames()[0]->Editor().SetModified(false);
}

TEST_F(WindowUi, StatusMessagesAndTheirTimes) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  TMainStatusBar& S = W.StatusBar();
  TEditorFrame& F = *W.CurrentFrame();
  W.MsgStatus("two\nlines\r!");
  EXPECT_EQ(S.MessageText(), "two lines !");
  EXPECT_EQ(S.StatusTimeMs(), 5000);
  // Prefixes: the macro one first, each followed by a blank; they stay when
  // the timer clears the message.
  F.SetReadOnly(true);
  F.MacroRecord = true;
  W.MsgStatus("saved");
  EXPECT_EQ(S.MessageText(), "[Macro Rec] [Read Only] saved");
  S.TimerStatusTimer();
  EXPECT_EQ(S.MessageText(), "[Macro Rec] [Read Only] ");
  EXPECT_EQ(S.StatusTimeMs(), 0);
  F.MacroRecord = false;
  F.SetReadOnly(false);
  // The popup bar: 1 to 30 seconds, hidden when its time is up.
  const std::pair<int, int> times[] = {{0, 1000}, {3, 3000}, {100, 30000}};
  for (auto [seconds, ms] : times) {
    W.MsgStatusAlt("Cannot find lexer files", seconds);
    EXPECT_TRUE(S.StatusAltVisible());
    EXPECT_EQ(S.StatusAltTimeMs(), ms) << seconds;
  }
  EXPECT_EQ(S.StatusAltText(), "Cannot find lexer files");
  S.TimerStatusAltTimer();
  EXPECT_FALSE(S.StatusAltVisible());
}

TEST_F(WindowUi, WithoutLexerFilesThePopupBarSaysSo) {
  std::filesystem::remove_all(Dir.Path("data/lexlib"));
  TfmMain& W = Open({Dir.Write("a.ini", "[s]\n")});
  EXPECT_TRUE(W.StatusBar().StatusAltVisible());
  EXPECT_EQ(W.StatusBar().StatusAltText(), "Cannot find lexer files: data/lexlib/*.lcf");
  EXPECT_EQ(W.StatusBar().StatusAltTimeMs(), 3000);
  EXPECT_EQ(Captions(*W.Menus().Menu("mnuLexers")), "(none)");
  EXPECT_EQ(Cell(sckLexer), "(none)");
}

TEST_F(WindowUi, ToolbarButtonsRunTheirCommandsAndShowTheEditorsState) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  TMainToolbar& T = W.Toolbar();
  TEditorFrame& F = *W.CurrentFrame();
  auto button = [&](const char16_t* AId) {
    TKwButton* B = T.ButtonById(AId);
    EXPECT_NE(B, nullptr);
    return B;
  };
  EXPECT_EQ(T.Toolbar().ButtonCount(), 20);
  EXPECT_EQ(button(u"find")->Hint(), u"Dialog \"Find\"");
  EXPECT_EQ(button(u"unpri")->Hint(), u"Toggle unprinted chars");
  // A hint from a menu caption leaves out the access-key marks.
  T.LocalizeToolbarHint(u"map", u"&Mini&map");
  EXPECT_EQ(button(u"map")->Hint(), u"Minimap");
  T.LocalizeToolbarHint(u"nothing", u"x");
  EXPECT_TRUE(W.GetShowToolbar());
  // Nothing to redo yet; pasting needs clipboard text.
  W.Clipboard()->Clear();
  W.UpdateStatus();
  EXPECT_FALSE(button(u"e_redo")->Enabled());
  // A disabled button shows the greyed copy of its picture.
  EXPECT_EQ(button(u"e_redo")->ImageIndex, tbiRedo + cToolbarImageCount);
  EXPECT_FALSE(button(u"e_paste")->Enabled());
  W.Clipboard()->SetText(u"pasted ");
  W.UpdateStatus();
  ASSERT_TRUE(button(u"e_paste")->Enabled());
  button(u"e_paste")->DoClick();
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"pasted alpha");
  EXPECT_TRUE(button(u"e_undo")->Enabled());
  button(u"e_undo")->DoClick();
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"alpha");
  EXPECT_TRUE(button(u"e_redo")->Enabled());
  EXPECT_EQ(button(u"e_redo")->ImageIndex, tbiRedo);
  // The toggles switch the editor's option and show it checked.
  const bool unprinted = F.Editor().OptUnprintedVisible;
  button(u"unpri")->DoClick();
  EXPECT_NE(F.Editor().OptUnprintedVisible, unprinted);
  EXPECT_EQ(button(u"unpri")->Checked(), F.Editor().OptUnprintedVisible);
  button(u"map")->DoClick();
  EXPECT_TRUE(F.Editor().OptMinimapVisible());
  EXPECT_TRUE(button(u"map")->Checked());
  // A read-only tab cannot be cut into.
  F.SetReadOnly(true);
  W.UpdateStatus();
  EXPECT_FALSE(button(u"e_cut")->Enabled());
  EXPECT_TRUE(button(u"e_copy")->Enabled());
  F.SetReadOnly(false);
  // New tab through the button, then through the deferred command path.
  button(u"f_new")->DoClick();
  RunDeferred();
  EXPECT_EQ(W.Frames().size(), 2u);
  // The toolbar command hides the toolbar.
  W.DoCommand(cmd_UiToggleToolbar);
  EXPECT_FALSE(W.GetShowToolbar());
  F.Editor().SetModified(false);
}

TEST_F(WindowUi, MenusBindCommandsWithTheirKeysAsText) {
  // A command bound to Esc shows no key.
  const int i = AppKeymap.IndexOf(cmd_DialogCommandList);
  ASSERT_GE(i, 0);
  AppKeymap.Items(i)->Keys1 = {VK_ESCAPE, 0, 0};
  // The user's key file is read over the built-in keys.
  WriteSetting("keys.json", R"({"2501": {"s1": ["F2"]}})");
  TfmMain& W = Open();
  EXPECT_EQ(Item("mnuFileNew")->text().toStdString(), "&New\tCtrl+N");
  EXPECT_EQ(Item("mnuFileOpen")->text().toStdString(), "&Open...\tF2");
  EXPECT_EQ(Item("mnuHelpCmd")->text().toStdString(), "&Commands...");
  // Shortcuts are text only: the key map dispatches the keys.
  EXPECT_TRUE(Item("mnuFileNew")->shortcut().isEmpty());
  // Bound items run their command.
  Item("mnuFileNew")->trigger();
  Item("mnuGr2V")->trigger();
  RunDeferred();
  EXPECT_EQ(W.Frames().size(), 2u);
  EXPECT_EQ(W.Groups().Mode(), gm2v);
  // The encoding submenus: seven encodings, a separator and three groups.
  QMenu& enc = *W.Menus().Menu("mnuFileEnc");
  EXPECT_EQ(Captions(enc), "[Reload as] [Convert to]");
  QMenu& convert = *enc.actions()[1]->menu();
  EXPECT_EQ(Captions(convert),
            "UTF-8 UTF-8 with BOM UTF-16 LE UTF-16 LE with BOM UTF-16 BE UTF-16 BE with BOM ANSI - [European] "
            "[Misc] [Asian]");
  EXPECT_EQ(Captions(*convert.actions()[9]->menu()), "CP1254 CP1255 CP1256");
  // Choosing one converts the current tab without reloading.
  convert.actions()[2]->trigger();
  EXPECT_EQ(W.CurrentFrame()->GetEncodingName(), "UTF-16 LE");
  EXPECT_TRUE(W.CurrentFrame()->Modified);
  EXPECT_EQ(W.StatusBar().MessageText(), "Encoding changed");
  W.CurrentFrame()->Editor().SetModified(false);
}

TEST_F(WindowUi, MenusShowTheStateWhenTheyOpen) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  TEditorFrame& F = *W.CurrentFrame();
  QMenu& edit = *W.Menus().Menu("mnuEdit");
  QMenu& view = *W.Menus().Menu("mnuView");
  emit edit.aboutToShow();
  EXPECT_FALSE(Item("mnuEditRedo")->isEnabled());
  EXPECT_FALSE(Item("mnuEditDel")->isEnabled());
  EXPECT_TRUE(Item("mnuEditCut")->isEnabled());
  Type(F, u"x");
  F.Editor().DoCommand(cCmdSelectionSelectAll, u"");
  emit edit.aboutToShow();
  EXPECT_TRUE(Item("mnuEditUndo")->isEnabled());
  EXPECT_TRUE(Item("mnuEditDel")->isEnabled());
  // The editors' text menu follows the same rules each time it opens.
  TMainMenus& M = W.Menus();
  ASSERT_EQ(F.Ed2->PopupText, &M.PopupText());
  M.PopupTextPopup();
  EXPECT_TRUE(M.TextItem("mnuTextDelete")->Enabled);
  EXPECT_FALSE(M.TextItem("mnuTextOpenUrl")->Enabled);
  EXPECT_EQ(M.TextItem("mnuTextSel")->ShortCutText, u"Ctrl+A");
  // An untitled tab cannot be reopened; a read-only one keeps its line ends.
  QMenu& file = *W.Menus().Menu("mnuFile");
  emit file.aboutToShow();
  EXPECT_TRUE(Item("mnuFileReopen")->isEnabled());
  EXPECT_TRUE(Item("mnuFileEnds")->isEnabled());
  F.SetReadOnly(true);
  emit file.aboutToShow();
  EXPECT_FALSE(Item("mnuFileEnds")->isEnabled());
  EXPECT_FALSE(Item("mnuEditLineOp")->isEnabled());
  EXPECT_TRUE(Item("mnuFileEnc")->isEnabled());
  emit edit.aboutToShow();
  EXPECT_FALSE(Item("mnuEditCut")->isEnabled());
  EXPECT_FALSE(Item("mnuEditUndo")->isEnabled());
  M.PopupTextPopup();
  EXPECT_FALSE(M.TextItem("mnuTextCut")->Enabled);
  EXPECT_FALSE(M.TextItem("mnuTextDelete")->Enabled);
  EXPECT_TRUE(M.TextItem("mnuTextCopy")->Enabled);
  F.SetReadOnly(false);
  W.DoFileNew();
  emit file.aboutToShow();
  EXPECT_FALSE(Item("mnuFileReopen")->isEnabled());
  W.DoCommand(cmd_UiSwitchActiveTabToPrevious);

  const bool wrap = F.Editor().OptWrapMode() != cWrapOff;
  F.Editor().DoCommand(cCmdToggleWordWrapMode, u"");
  W.DoCommand(cmd_Groups4GroupsGrid);
  W.DoCommand(cmd_UiToggleStatusbar);
  emit view.aboutToShow();
  EXPECT_EQ(Item("mnuViewWrap")->isChecked(), !wrap);
  EXPECT_EQ(Item("mnuViewMinimap")->isChecked(), F.Editor().OptMinimapVisible());
  EXPECT_TRUE(Item("mnuGr4G")->isChecked());
  EXPECT_FALSE(Item("mnuGr1")->isChecked());
  EXPECT_FALSE(Item("mnuViewStatus")->isChecked());
  EXPECT_TRUE(Item("mnuViewToolbar")->isChecked());
  F.Editor().SetModified(false);
}

TEST_F(WindowUi, TabSizeMenuAndEditorCommandsNeedAFocusedEditor) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n")});
  TEditorFrame& F = *W.CurrentFrame();
  QMenu& tabs = *W.Menus().Popup("PopupTabSize");
  EXPECT_EQ(Captions(tabs), "Tab size: 1 Tab size: 2 Tab size: 4 Tab size: 8 - Use spaces");
  tabs.actions()[2]->trigger();
  EXPECT_EQ(F.Editor().OptTabSize(), 4);
  EXPECT_EQ(Cell(sckTabSize), "Tab size 4");
  tabs.actions()[5]->trigger();
  EXPECT_TRUE(F.Editor().OptTabSpaces);
  EXPECT_EQ(Cell(sckTabSize), "Tab size 4_");
  // Select all from the menu: nothing while no editor has the focus.
  W.menuBar()->setFocus();
  Item("mnuSelAll")->trigger();
  EXPECT_FALSE(F.Editor().Carets.IsSelection());
  W.activateWindow();
  F.Editor().Host()->SetFocus();
  Pump();
  if (!F.Editor().Host()->Focused()) GTEST_SKIP() << "no keyboard focus on this platform";
  Item("mnuSelAll")->trigger();
  EXPECT_TRUE(F.Editor().Carets.IsSelection());
}

// Reloading in another encoding reads the file again: unsaved edits go only
// when the user agrees.
TEST_F(WindowUi, ReloadInAnEncodingAsksBeforeDroppingEdits) {
  const std::string a = Dir.Write("a.txt", "\xdf\n");
  TfmMain& W = Open({a});
  TEditorFrame& F = *W.CurrentFrame();
  Type(F, u"mine ");
  QMenu& reload = *W.Menus().Menu("mnuFileEnc")->actions()[0]->menu();
  QAction* cp1251 = reload.actions()[8]->menu()->actions()[1];
  ASSERT_EQ(cp1251->text(), "CP1251");
  Box.Answers = {cIdCancel, cIdOk};
  cp1251->trigger();
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Tab is modified:\r" + a + "\r\rReload it?");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"mine \u00DF");
  EXPECT_NE(F.GetEncodingName(), "CP1251");
  EXPECT_TRUE(F.Modified);
  cp1251->trigger();
  EXPECT_EQ(F.GetEncodingName(), "CP1251");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"\u042F");
  EXPECT_FALSE(F.Modified);
}

TEST_F(WindowUi, RecentFilesMenus) {
  AppUiOps.ui_max_history_menu = 2;
  const std::string a = Dir.Write("a.txt", "a\n"), b = Dir.Write("sub/b.txt", "b\n"), c = Dir.Write("c.txt", "c\n");
  TfmMain& W = Open({a, b, c});
  TMainMenus& M = W.Menus();
  // Closing a tab lists its file; an untitled tab is not listed.
  W.DoFileClose(*W.Frames()[0]);
  M.UpdateMenuRecents(W.Frames()[0]);
  M.UpdateMenuRecents(W.Frames()[1]);
  M.UpdateMenuRecents(W.DoFileNew());
  EXPECT_EQ(M.ListRecents(), (std::vector<std::string>{c, b}));
  const std::string dir = std::filesystem::path(a).parent_path().string();
  QMenu& sub = *M.Menu("mnuFileOpenSub");
  EXPECT_EQ(Captions(sub), "1.  c.txt  (" + dir + ") 2.  b.txt  (" + dir + "/sub) - Clear list");
  ASSERT_EQ(M.PopupRecents().Items.size(), 4u);
  EXPECT_EQ(M.PopupRecents().Items[1].Caption, sub.actions()[1]->text().toStdU16String());
  // A listed file that went away: said, and left out.
  std::filesystem::remove(b);
  Box.Answers = {cIdOk};
  sub.actions()[1]->trigger();
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot find file:\r" + b);
  EXPECT_EQ(M.ListRecents(), (std::vector<std::string>{c}));
  // Clear list, from the toolbar's copy.
  TMenuItem clear = M.PopupRecents().Items.back();
  clear.OnClick(M.PopupRecents(), clear);
  EXPECT_EQ(Captions(sub), "- Clear list");
  EXPECT_TRUE(M.ListRecents().empty());
}

TEST_F(WindowUi, LexerMenusAndCommandsSetTheTabsLexer) {
  TfmMain& W = Open({Dir.Write("a.txt", "[s]\n")});
  TEditorFrame& F = *W.CurrentFrame();
  QMenu& menu = *W.Menus().Menu("mnuLexers");
  EXPECT_EQ(Captions(menu), "(none) [I] [J]");
  EXPECT_EQ(Captions(*W.Menus().Popup("PopupLex")), "(none) [I] [J]");
  menu.actions()[2]->menu()->actions()[0]->trigger();
  EXPECT_EQ(F.GetLexerName(), "JSON");
  EXPECT_EQ(Cell(sckLexer), "JSON");
  menu.actions()[0]->trigger();
  EXPECT_EQ(F.GetLexerName(), "");
  EXPECT_EQ(Cell(sckLexer), "(none)");
  // Commands 6000 + N; 6399 and numbers past the library clear it.
  const int ini = W.Lexers()->Analyzers(0)->LexerName() == "INI" ? 0 : 1;
  W.DoCommand(cmd_FirstLexerCommand + ini);
  EXPECT_EQ(F.GetLexerName(), "INI");
  W.DoCommand(cmd_LexerNone);
  EXPECT_EQ(F.GetLexerName(), "");
  W.DoCommand(cmd_FirstLexerCommand + ini);
  W.DoCommand(cmd_FirstLexerCommand + 2);
  EXPECT_EQ(F.GetLexerName(), "");
  // The popup command opens the lexer menu at the editor's top-left corner.
  W.DoCommand(cmd_MenuLexers);
  QMenu& popup = *W.Menus().Popup("PopupLex");
  EXPECT_TRUE(popup.isVisible());
  const TPixelPoint corner = F.Editor().Host()->ClientToScreen({0, 0});
  EXPECT_EQ(popup.pos(), QPoint(corner.X, corner.Y));
  popup.hide();
  // The key map lists the lexers after "(none)", sorted by name.
  const int none = AppKeymap.IndexOf(cmd_LexerNone);
  ASSERT_GE(none, 0);
  EXPECT_EQ(AppKeymap.Items(none)->Name, "lexer: (none)");
  EXPECT_EQ(AppKeymap.Items(none + 1)->Name, "lexer: INI");
  EXPECT_EQ(AppKeymap.Items(none + 2)->Name, "lexer: JSON");
  EXPECT_EQ(AppKeymap.Count(), none + 3);
}

TEST(KeymapDynamicItems, RebuiltAtTheEndKeepingTheBoundCommands) {
  TKwKeymap keymap;
  keymap.Add(cmd_FileNewFile, "file: new file", {"Ctrl+N"});
  keymap.Add(cmd_FirstLexerCommand + 5, "lexer: stale", {});
  keymap.Add(cmd_FirstPluginCommand, "plugin: stale", {});
  TvdSyntaxManager lib;
  for (const char* name : {"Rust", "Ada"}) lib.AddAnalyzer()->SetLexerName(name);
  UpdateKeymapDynamicItems(
      keymap, &lib,
      {{cmd_FirstPluginCommand, "plugin: Sort: lines"}, {cmd_LastPluginCommand + 1, "plugin: one too many"}});
  std::string names;
  for (int i = 0; i < keymap.Count(); ++i)
    names += std::to_string(keymap.Items(i)->Command) + " " + keymap.Items(i)->Name + "|";
  EXPECT_EQ(names, "2500 file: new file|6399 lexer: (none)|6001 lexer: Ada|6000 lexer: Rust|6400 plugin: Sort: lines|");
  EXPECT_NE(keymap.GetShortcutFromCommand(cmd_FileNewFile), scNone);
}

TEST(LexerMenu, GroupedByTheFirstLetterWithoutCase) {
  QApplication& app = TestApplication();
  (void)app;
  TvdSyntaxManager lib;
  for (const char* name : {"css", "Bash", "C", "hidden"}) lib.AddAnalyzer()->SetLexerName(name);
  lib.Analyzers(3)->SetInternal(true);
  QMenu menu;
  TvdSyntAnalyzer* chosen = nullptr;
  auto click = [&](TvdSyntAnalyzer* L) { chosen = L; };
  TMainMenus::FillLexerMenu(menu, &lib, true, click);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_EQ(menu.actions()[1]->text(), "B");
  EXPECT_EQ(menu.actions()[2]->text(), "C");
  QMenu& c = *menu.actions()[2]->menu();
  ASSERT_EQ(c.actions().size(), 2);
  EXPECT_EQ(c.actions()[0]->text(), "C");
  EXPECT_EQ(c.actions()[1]->text(), "css");
  c.actions()[1]->trigger();
  EXPECT_EQ(chosen, lib.Analyzers(0));
  TMainMenus::FillLexerMenu(menu, &lib, false, click);
  EXPECT_EQ(menu.actions().size(), 4);
}

TEST_F(WindowUi, OptionsReloadReachesTheOpenTabs) {
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n"), Dir.Write("b.ini", "[s]\n")});
  TEditorFrame& txt = *W.Frames()[0];
  TEditorFrame& ini = *W.Frames()[1];
  const TKwSynWrapMode wrap = txt.Editor().OptWrapMode();
  WriteSetting("user.json",
               "{\n  // by hand\n  \"tab_size\": 3,\n  \"font_size\": 14,\n  \"wrap_mode\": 2,\n"
               "  \"ui_font_size\": 11, \"ui_tab_size_y\": 30, \"ui_statusbar_height\": 28,\n  "
               "\"ui_statusbar_panels\": \"caret,C,170|msg,L,300\"\n}\n");
  WriteSetting("lexer INI.json", "{\"tab_size\": 5}");
  W.DoCommand(cmd_SettingsReload_ApplyConfig);
  for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(txt.Ed1.get()), static_cast<TKwSynEdit*>(txt.Ed2.get())}) {
    EXPECT_EQ(E->OptTabSize(), 3);
    EXPECT_EQ(E->Font.Size, 14);
    // Wrapping chosen per document stays on reload.
    EXPECT_EQ(E->OptWrapMode(), wrap);
  }
  // The lexer's own file wins for its tabs.
  EXPECT_EQ(ini.Editor().OptTabSize(), 5);
  EXPECT_EQ(ini.Editor().Font.Size, 14);
  // New tabs take every option.
  EXPECT_EQ(int(W.DoFileNew()->Editor().OptWrapMode()), 2);
  EXPECT_EQ(W.Status().PanelCount(), 2);
  EXPECT_EQ(W.StatusBar().MessageText(), "Reading options");
  EXPECT_EQ(W.Groups().Pages(3).Tabs.Font.Size, 11);
  Pump();
  EXPECT_EQ(W.Groups().Pages(1).Tabs.Height(), 30);
  EXPECT_EQ(W.Groups().Pages(1).Tabs.TabHeight, 29);
  EXPECT_EQ(W.Status().Height(), 28);
  EXPECT_EQ(ButtonTheme.FontSize, 11);
  // A file that does not parse is reported and changes nothing.
  WriteSetting("user.json", "{\"tab_size\": 6,");
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_SettingsReload_ApplyConfig);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text.rfind("Error in config file", 0), 0u);
  EXPECT_EQ(txt.Editor().OptTabSize(), 3);
}

TEST_F(WindowUi, ALexersOwnOptionsFollowTheTabsLexer) {
  WriteSetting("lexer INI.json", "{\"tab_size\": 5, \"minimap_show\": true}");
  WriteSetting("keys lexer INI.json", R"({"2501": {"s1": ["F5"]}})");
  TfmMain& W = Open({Dir.Write("b.ini", "[s]\n"), Dir.Write("c.json", "{}\n")});
  // The JSON tab is current: no key file of its own.
  EXPECT_EQ(Item("mnuFileOpen")->text().toStdString(), "&Open...\tCtrl+O");
  // Switching to the INI tab takes its keys.
  W.DoCommand(cmd_UiSwitchActiveTabToPrevious);
  TEditorFrame& F = *W.CurrentFrame();
  EXPECT_EQ(Item("mnuFileOpen")->text().toStdString(), "&Open...\tF5");
  ASSERT_EQ(F.GetLexerName(), "INI");
  EXPECT_EQ(F.Ed1->OptTabSize(), 5);
  EXPECT_TRUE(F.Ed2->OptMinimapVisible());
  EXPECT_EQ(Cell(sckTabSize), "Tab size 5");
  // Back to no lexer: the global options again.
  W.DoCommand(cmd_LexerNone);
  EXPECT_EQ(F.Ed1->OptTabSize(), 8);
  EXPECT_FALSE(F.Ed1->OptMinimapVisible());
  EXPECT_EQ(Cell(sckTabSize), "Tab size 8");
  EXPECT_EQ(Item("mnuFileOpen")->text().toStdString(), "&Open...\tCtrl+O");
}

TEST_F(WindowUi, TextFontCommandWritesUserJson) {
  const std::string user = GetAppPath(cPathUserJson);
  TfmMain& W = Open({Dir.Write("a.txt", "alpha\n"), Dir.Write("b.ini", "[s]\n")});
  TEditorFrame& txt = *W.Frames()[0];
  TEditorFrame& ini = *W.Frames()[1];
  // Missing file: created, holding the two font keys only.
  std::filesystem::remove(user);
  FontAnswer = "DejaVu Serif";
  FontSizeAnswer = 13;
  W.DoCommand(cmd_SettingsSelectFontText);
  TJsonConfig created;
  created.LoadFile(user);
  EXPECT_EQ(created.MemberNames(""), (std::vector<std::string>{"font_name", "font_size"}));
  EXPECT_EQ(created.GetString("font_name"), "DejaVu Serif");
  EXPECT_EQ(created.GetInt("font_size", 0), 13);
  EXPECT_EQ(txt.Ed2->Font.Size, 13);
  EXPECT_EQ(txt.Editor().Font.Name, u"DejaVu Serif");
  // Cancelled: the file stays byte for byte, comments included.
  const std::string by_hand = "{\n  // mine\n  \"font_size\": 11, \"tab_size\": 2\n}\n";
  WriteSetting("user.json", by_hand);
  FontAnswer.clear();
  W.DoCommand(cmd_SettingsSelectFontText);
  EXPECT_EQ(TTempFolder::Read(user), by_hand);
  // Chosen: the two keys change, the rest of the file stays; a lexer's
  // own font size keeps winning in its tabs.
  WriteSetting("lexer INI.json", "{\"font_size\": 20}");
  FontAnswer = "DejaVu Sans Mono";
  FontSizeAnswer = 12;
  W.DoCommand(cmd_SettingsSelectFontText);
  const std::string now = TTempFolder::Read(user);
  EXPECT_NE(now.find("// mine"), std::string::npos);
  EXPECT_NE(now.find("\"tab_size\": 2"), std::string::npos);
  EXPECT_NE(now.find("\"font_size\": 12"), std::string::npos);
  EXPECT_EQ(txt.Editor().Font.Size, 12);
  EXPECT_EQ(ini.Editor().Font.Size, 20);
  // A file that does not parse is not overwritten: said, and the font is
  // still used for this run.
  const std::string broken = "{\"font_size\": 11,";
  WriteSetting("user.json", broken);
  FontSizeAnswer = 15;
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_SettingsSelectFontText);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot save user config (read only?)");
  EXPECT_EQ(TTempFolder::Read(user), broken);
  EXPECT_EQ(txt.Editor().Font.Size, 15);
}

}  // namespace
}  // namespace palimpa::test
