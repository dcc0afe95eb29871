// The main window with Python running: the console in the bottom panel, a
// plug-in installed from an add-on archive into the Plugins menu, events
// from a frame reaching the sample plug-ins, the panel commands and Esc,
// and the console history kept in the history file.
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/dialogs/about_form.h"
#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/window/app_commands.h"
#include "app/window/main_menus.h"
#include "app/window/main_toolbar.h"
#include "app/window/panel_area.h"
#include "app/window/panel_tables.h"
#include "app/window/theme_apply.h"
#include "app/window/window_panels.h"
#include "lexer/syntax_manager.h"
#include "platform/base/json_config.h"
#include "platform/base/keys.h"
#include "platform/base/recording_canvas.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/app_menu_item.h"
#include "plugins/host/console_form.h"
#include "plugins/host/menu_api_dialog.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/utf_convert.h"
#include "widgets/buttons.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& AText, const std::string& AEnd) {
  return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

// The action of a menu path ("&Probe", "Run") in a Qt menu, null for none.
QAction* FindAction(QMenu* AMenu, const std::vector<QString>& APath) {
  for (size_t i = 0; AMenu && i < APath.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* a : AMenu->actions())
      if (a->text().section('\t', 0, 0) == APath[i]) found = a;
    if (!found || i + 1 == APath.size()) return found;
    AMenu = found->menu();
  }
  return nullptr;
}

// Answers the add-on report the next installation shows: its rows, read
// before OK closes it.
std::shared_ptr<std::vector<std::string>> AnswerAddonReport() {
  auto rows = std::make_shared<std::vector<std::string>>();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, rows] {
    auto* report = dynamic_cast<TfmAddonReport*>(QApplication::activeModalWidget());
    if (!report || !report->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    for (int i = 0; i < report->ListBox1->count(); ++i)
      rows->push_back(report->ListBox1->item(i)->text().toStdString());
    report->accept();
  });
  poll->start(0);
  return rows;
}

// A zip archive of the files below a folder, at the archive's top.
void ZipFolder(const std::string& AFolder, const std::string& AZip) {
  int error = 0;
  zip_t* z = zip_open(AZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& entry : fs::directory_iterator(AFolder)) {
    if (!entry.is_regular_file()) continue;
    zip_source_t* source = zip_source_file(z, entry.path().c_str(), 0, -1);
    ASSERT_GE(zip_file_add(z, entry.path().filename().c_str(), source, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(z);
  }
  ASSERT_EQ(zip_close(z), 0);
}

TEST_F(PluginWindow, ConsoleInTheBottomPanelRunsWhatIsTyped) {
  Open();
  ASSERT_NE(Plugins->Host().RunningEngine(), nullptr) << ConsoleLog();
  EXPECT_FALSE(Form->Panels().GetShowBottom());
  Form->DoCommand(cmd_UiShowBottomPanelConsole);
  EXPECT_TRUE(Form->Panels().GetShowBottom());
  EXPECT_EQ(Form->Panels().Bottom().TabIndex(), TWindowPanels::cTabConsole);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Plugins->Console().edConsoleInput));

  EnterInConsole("=2+3");
  EXPECT_TRUE(EndsWith(ConsoleLog(), ">>> =2+3\n5")) << ConsoleLog();
  EnterInConsole("x = 40");
  EnterInConsole("=x+2");
  EXPECT_TRUE(EndsWith(ConsoleLog(), ">>> =x+2\n42")) << ConsoleLog();
  // Ending the interpreter from the console does not end the editor.
  EnterInConsole("exit(3)");
  EXPECT_TRUE(EndsWith(ConsoleLog(), "SystemExit: 3")) << ConsoleLog();
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(PluginWindow, EscapeGivesTheTextBackItsFocus) {
  struct Case {
    const char* Name;
    int ShowCommand;  // the panel shown and focused first
    bool EscClosesConsole;
    bool BottomShownAfter;
  };
  const Case cases[] = {
      {"console, closing it", cmd_UiShowBottomPanelConsole, true, false},
      {"console, keeping it", cmd_UiShowBottomPanelConsole, false, true},
      {"output list", cmd_UiShowBottomPanelOutput, true, true},
  };
  Open();
  for (const Case& c : cases) {
    AppUiOps.ui_esc_close_console = c.EscClosesConsole;
    Form->Panels().SetShowBottom(false);
    Form->DoCommand(c.ShowCommand);
    QWidget* page = Form->Panels().Bottom().Page(Form->Panels().Bottom().TabIndex());
    page->setFocus();
    ASSERT_TRUE(Form->Panels().Bottom().HasFocusInside()) << c.Name;
    Key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Form->Panels().GetShowBottom(), c.BottomShownAfter) << c.Name;
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form->CurrentEditor())) << c.Name;
    EXPECT_TRUE(Plugins->Host().EscapePressed) << c.Name;
  }
  // In the text Esc goes on to the editor; with ui_esc_close it closes the
  // window.
  Key(WidgetOf(*Form->CurrentEditor()), Qt::Key_Escape);
  Pump();
  EXPECT_TRUE(Form->isVisible());
  AppUiOps.ui_esc_close = true;
  Key(WidgetOf(*Form->CurrentEditor()), Qt::Key_Escape);
  Pump();
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(PluginWindow, EscapeWhileAPluginRunsIsOnlyNoted) {
  Open();
  AppUiOps.ui_esc_close = true;
  // The key arrives while the command prints (each console line lets
  // waiting events through): the plug-in may poll for it, nothing closes.
  QCoreApplication::postEvent(WidgetOf(*Form->CurrentEditor()),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Plugins->Host().DoPyCommand("plim_ev", "say", "");
  Pump();
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();
  EXPECT_TRUE(Plugins->Host().EscapePressed);
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(PluginWindow, AddonInstalledFromZipRunsFromThePluginsMenu) {
  const std::string installed = WindowProcess().PyFolder + "/plim_a";
  fs::remove_all(installed);
  Open();
  ASSERT_NE(Plugins->PluginsItem(), nullptr);
  EXPECT_EQ(DumpAppMenu(*Plugins->PluginsItem()), "&Probe\n  Nested #6400\n");

  const std::string zip = Dir / "plim_a.zip";
  ZipFolder(SourcePath("tests/plugins/samples/plim_a"), zip);
  Box.Answers = {cIdOk};  // install it
  const auto report = AnswerAddonReport();
  const size_t tabs = Form->Frames().size();
  EXPECT_EQ(Form->DoFileOpen(zip), nullptr);
  EXPECT_EQ(Form->Frames().size(), tabs) << "an archive is installed, not opened";
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_FALSE(report->empty());
  EXPECT_NE(Box.Shown[0].Text.find("Probe A"), std::string::npos) << Box.Shown[0].Text;
  EXPECT_TRUE(fs::exists(installed + "/__init__.py"));
  EXPECT_EQ(fs::path(AppLastAddonFolder()).lexically_normal(), fs::path(installed).lexically_normal());

  // The new commands are in the menu at once ("Hidden" is not shown).
  EXPECT_EQ(DumpAppMenu(*Plugins->PluginsItem()),
            "&Probe\n  Run #6400\n  Quit #6402\n  Close tab #6403\n  Nested #6404\n");
  QAction* run = FindAction(Plugins->PluginsMenu(), {"&Probe", "Run"});
  ASSERT_NE(run, nullptr);
  run->trigger();
  EXPECT_NE(Calls().find("('a.run', ())"), std::string::npos) << Calls() << "\n" << ConsoleLog();
  EXPECT_EQ(Plugins->Host().LastPluginCommand().Module, "plim_a");
}

TEST_F(PluginWindow, HotkeyOfAnInstalledPluginWorksAtOnce) {
  const std::string installed = WindowProcess().PyFolder + "/plim_hk";
  fs::remove_all(installed);
  Open();
  const std::string folder = Dir / "hk";
  WriteTextFile(folder + "/install.inf",
                "[info]\ntitle=Hotkey\ntype=palimpa-plugin\nsubdir=plim_hk\n"
                "[item1]\nsection=commands\ncaption=Hk\\Go\nmethod=go\nhotkey=Ctrl+Alt+H\n");
  WriteTextFile(folder + "/__init__.py",
                "import plim_calls\nclass Command:\n    def go(self):\n        plim_calls.CALLS.append('hk.go')\n");
  const std::string zip = Dir / "hk.zip";
  ZipFolder(folder, zip);
  Box.Answers = {cIdOk};
  const auto report = AnswerAddonReport();
  EXPECT_EQ(Form->DoFileOpen(zip), nullptr);
  EXPECT_FALSE(report->empty());

  // The key files were read again: the key map gives the new command its
  // hotkey, and the key runs it in the editor.
  int index = -1;
  for (int i = 0; i < AppKeymap.Count(); ++i)
    if (AppKeymap.Items(i)->Name == "plugin: Hk: Go") index = i;
  ASSERT_GE(index, 0);
  EXPECT_EQ(ShortCutToText(AppKeymap.Items(index)->Keys1[0]), "Ctrl+Alt+H");
  TKwSynEdit* E = Form->CurrentEditor();
  ASSERT_NE(E, nullptr);
  // Plug-in commands wait for the window's command timer: it fires at once
  // here, on the next pass of the event loop.
  for (QTimer* timer : Form->findChildren<QTimer*>())
    if (timer->isSingleShot() && timer->interval() == 150) timer->setInterval(0);
  // As X11 sends it: the key's code (43, the H key) names the key.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, 43, 0, 0, QString());
  QApplication::sendEvent(WidgetOf(*E), &press);
  Pump();
  EXPECT_NE(Calls().find("hk.go"), std::string::npos) << Calls() << "\n" << ConsoleLog();
  fs::remove_all(installed);
}

// The bar's menu of that caption, null for none.
QMenu* BarMenu(QMainWindow& AForm, const QString& ACaption) {
  for (QAction* a : AForm.menuBar()->actions())
    if (a->menu() && a->text() == ACaption) return a->menu();
  return nullptr;
}

TEST_F(PluginWindow, MenusPluginsAddToTheBar) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  // A menu of the bar made as the Plugins menu takes the plug-in commands,
  // now and after a rescan; the old one keeps what it had.
  ASSERT_NE(ui.MenuAdd("top;plugins;&Tools"), "");
  QMenu* tools = BarMenu(*Form, "&Tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_NE(FindAction(tools, {"&Probe", "Nested"}), nullptr);
  Form->DoCommand(cmd_PluginsRescanPythonPluginsInfFiles);
  tools = BarMenu(*Form, "&Tools");
  ASSERT_NE(tools, nullptr);
  QAction* nested = FindAction(tools, {"&Probe", "Nested"});
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(Form->StatusText(TfmMain::cStatusMessageCell), "Rescanned plugins");

  // An item with a plug-in command runs it; the File menu and the others
  // of the window stay.
  const std::string id = ui.MenuAdd("top;0;&Mine");
  ASSERT_NE(ui.MenuAdd(id + ";plim_ev,say;Say"), "");
  QAction* say = FindAction(BarMenu(*Form, "&Mine"), {"Say"});
  ASSERT_NE(say, nullptr);
  say->trigger();
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();
  EXPECT_NE(BarMenu(*Form, "&File"), nullptr);
  // Clearing the bar takes the window's own menus too, and forgets the
  // submenus it fills.
  ui.MenuClear("top");
  EXPECT_TRUE(Form->menuBar()->actions().isEmpty());
  EXPECT_EQ(ui.Slot(TAppMenuSlot::mnuFileOpenSub), nullptr);
  EXPECT_EQ(ui.MenuEnum("top"), "");
  ASSERT_NE(ui.MenuAdd("top;0;&Again"), "");
  EXPECT_NE(BarMenu(*Form, "&Again"), nullptr);
}

// A tab of a small file of its own: opened, added to the recent files.
TEditorFrame* OpenRecent(TfmMain& AForm, const std::string& APath) {
  WriteTextFile(APath, "text\n");
  TEditorFrame* F = AForm.DoFileOpen(APath);
  if (F) AForm.FrameAddRecent(*F, false);
  return F;
}

// The captions of a Qt menu's actions, shortcut texts left out.
std::vector<std::string> Captions(const QMenu* AMenu) {
  std::vector<std::string> captions;
  if (AMenu)
    for (QAction* a : AMenu->actions())
      captions.push_back(a->isSeparator() ? "-" : a->text().section('\t', 0, 0).toStdString());
  return captions;
}

TEST_F(PluginWindow, PluginItemsInTheWindowsOwnMenusRun) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  QMenu* file = Form->Menus().Menu("mnuFile");
  ASSERT_NE(file, nullptr);
  // Put first in the File menu; the window's items follow and are listed
  // with their command codes.
  const std::string id = ui.MenuAdd("top-file;plim_ev,say;Say it;0");
  ASSERT_NE(id, "");
  ASSERT_FALSE(file->actions().isEmpty());
  EXPECT_EQ(Captions(file).front(), "Say it");
  EXPECT_EQ(Captions(file)[1], "&New");
  const std::string listed = ui.MenuEnum("top-file");
  EXPECT_EQ(listed.substr(0, listed.find('\n')), "Say it|plim_ev,say|" + id);
  EXPECT_NE(listed.find("\n&New|2500|"), std::string::npos) << listed;
  file->actions().front()->trigger();
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();
  // A line after it: a separator without a text of its own.
  ASSERT_NE(ui.MenuAdd("top-file;0;-;1"), "");
  ASSERT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_TRUE(file->actions()[1]->text().isEmpty());

  // An item of a window's submenu, reached by its handle.
  const std::string edit = ui.MenuEnum("top-edit");
  ASSERT_NE(ui.MenuAdd("top-edit;0;&Mine"), "");
  const std::string mine = ui.MenuEnum("top-edit");
  const std::string mineId = mine.substr(mine.rfind('|') + 1, mine.size() - mine.rfind('|') - 2);
  ASSERT_NE(ui.MenuAdd(mineId + ";plim_ev,say;Deep"), "");
  QAction* deep = FindAction(Form->Menus().Menu("mnuEdit"), {"&Mine", "Deep"});
  ASSERT_NE(deep, nullptr);
  // Cleared again: the window's Edit items stay as they were.
  ui.MenuClear(mineId);
  EXPECT_EQ(FindAction(Form->Menus().Menu("mnuEdit"), {"&Mine", "Deep"}), nullptr);
  EXPECT_EQ(ui.MenuEnum("top-edit").substr(0, edit.size()), edit);
}

TEST_F(PluginWindow, TextMenuOfTheEditorsReshaped) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  TMainMenus& menus = Form->Menus();
  TAppMenuItem* cut = ui.Slot(TAppMenuSlot::mnuTextCut);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Tag, 1008);
  EXPECT_NE(ui.MenuEnum("text").find("|1008|" + std::to_string(cut->Handle()) + "\n"), std::string::npos);

  // A plug-in's item at the end: shown by the editors' menu and run from
  // it; the window still finds its own items by name.
  ASSERT_NE(ui.MenuAdd("text;plim_ev,say;Say"), "");
  ASSERT_FALSE(menus.PopupText().Items.empty());
  const TMenuItem said = menus.PopupText().Items.back();
  EXPECT_EQ(said.Caption, u"Say");
  ASSERT_TRUE(said.OnClick);
  said.OnClick(menus.PopupText(), said);
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();
  ASSERT_NE(menus.TextItem("mnuTextCut"), nullptr);
  EXPECT_EQ(menus.TextItem("mnuTextCut")->Tag, 1008);

  // Cleared: the window's fields are gone and opening the menu is harmless.
  ui.MenuClear("text");
  EXPECT_TRUE(menus.PopupText().Items.empty());
  EXPECT_EQ(menus.TextItem("mnuTextCut"), nullptr);
  EXPECT_EQ(ui.Slot(TAppMenuSlot::mnuTextCut), nullptr);
  menus.PopupTextPopup();
  EXPECT_EQ(ui.MenuEnum("text"), "");
}

TEST_F(PluginWindow, PanelMenusByCaptionFollowTheWindowsOwnItems) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  TPanelTables& tables = Form->Panels().Tables();
  TPopupMenu* tree = tables.PanelMenu(true, "Tree");
  ASSERT_NE(tree, nullptr);
  const size_t own = tree->Items.size();
  // "side:Tree" is the code tree's menu: a plug-in's item comes after the
  // fold items and runs its command.
  ASSERT_NE(ui.MenuAdd("side:Tree;plim_ev,say;Say"), "");
  ASSERT_EQ(tree->Items.size(), own + 1);
  EXPECT_EQ(tree->Items[0].Caption, u"Fold all");
  const TMenuItem said = tree->Items.back();
  EXPECT_EQ(said.Caption, u"Say");
  said.OnClick(*tree, said);
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();
  ui.MenuClear("side:Tree");
  EXPECT_EQ(tree->Items.size(), own);
  // A bottom panel's menu; unknown captions name none.
  ASSERT_TRUE(tables.BottomPanelAdd("Hits", "listbox", -1));
  ASSERT_NE(ui.MenuAdd("btm:Hits;0;Sub"), "");
  EXPECT_EQ(tables.PanelMenu(false, "Hits")->Items.size(), 1u);
  EXPECT_EQ(ui.MenuAdd("side:Hits;0;Sub"), "");
  EXPECT_EQ(ui.MenuAdd("btm:Nothing;0;Sub"), "");
}

TEST_F(PluginWindow, LogPanelLinesOpenTheFilesTheirRecordNames) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  const std::string file = Dir / "found.txt";
  WriteTextFile(file, "one\ntwo\nthree\n");
  ASSERT_TRUE(ui.LogPanelAdd("Hits"));
  TPluginLogPanel* panel = ui.FindLogPanel("Hits");
  ASSERT_NE(panel, nullptr);
  TKwListbox& list = *panel->ListBox;
  ASSERT_NE(Form->Panels().OutputListOf(&list), nullptr);
  panel->Props.Regex = "(.+)@(\\d+)";
  panel->Props.FileGroup = 1;
  panel->Props.LineGroup = 2;
  list.Items = {{QString::fromStdString(file + "@3").toStdU16String()}};
  list.SetItemCount(1);
  list.SetItemIndex(0);
  list.OnDblClick(&list);
  ASSERT_NE(Form->CurrentFrame(), nullptr);
  EXPECT_EQ(Form->CurrentFrame()->FileName, file);
  EXPECT_EQ(Form->CurrentEditor()->Carets.GetCaretPosByEdge(0), (TPoint{0, 2}));
  // Gone with its panel.
  ASSERT_TRUE(ui.LogPanelDelete("Hits"));
  EXPECT_EQ(Form->Panels().OutputListOf(&list), nullptr);
}

TEST_F(PluginWindow, RecentFilesClearedAndPlacedAgain) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  ASSERT_NE(OpenRecent(*Form, Dir / "one.txt"), nullptr);
  ui.MenuClear("top-file");
  EXPECT_TRUE(Form->Menus().Menu("mnuFile")->actions().isEmpty());
  EXPECT_EQ(ui.Slot(TAppMenuSlot::mnuFileOpenSub), nullptr);
  EXPECT_EQ(ui.Slot(TAppMenuSlot::mnuFileEnc), nullptr);

  ASSERT_NE(ui.MenuAdd("top-file;_recents;&Recent"), "");
  QAction* placed = FindAction(Form->Menus().Menu("mnuFile"), {"&Recent"});
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(placed->menu(), nullptr);
  std::vector<std::string> shown = Captions(placed->menu());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("one.txt"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1], "-");

  // A later recent file shows in the placed menu, not only in the window's own.
  ASSERT_NE(OpenRecent(*Form, Dir / "two.txt"), nullptr);
  shown = Captions(placed->menu());
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].find("two.txt"), std::string::npos) << shown[0];

  // Choosing one brings its file up as the window's own item does.
  placed->menu()->actions()[1]->trigger();
  Pump();
  ASSERT_NE(Form->CurrentFrame(), nullptr);
  EXPECT_EQ(fs::path(Form->CurrentFrame()->FileName).filename(), "one.txt");
}

// Whether a menu or one of its submenus has an item of that caption.
bool HasItem(const QMenu* AMenu, const QString& ACaption) {
  if (!AMenu) return false;
  for (QAction* a : AMenu->actions())
    if (a->text().section('\t', 0, 0) == ACaption || HasItem(a->menu(), ACaption)) return true;
  return false;
}

TEST_F(PluginWindow, TranslationAddonIsOfferedAtOnce) {
  Open();
  const std::string folder = Dir / "addon";
  WriteTextFile(folder + "/install.inf", "[info]\ntitle=Esperanto\ntype=palimpa-data\nsubdir=lang\n");
  WriteTextFile(folder + "/Esperanto.ini", "[m_f]\n_=&Dosiero\n");
  const std::string zip = Dir / "eo.zip";
  ZipFolder(folder, zip);
  Box.Answers = {cIdOk};  // install it
  const auto report = AnswerAddonReport();
  EXPECT_EQ(Form->DoFileOpen(zip), nullptr);
  ASSERT_FALSE(report->empty());
  EXPECT_TRUE(fs::exists(Dir / "data/lang/Esperanto.ini"));
  QAction* item = FindAction(Form->Menus().Menu("mnuLang"), {"Esperanto"});
  ASSERT_NE(item, nullptr);
  item->trigger();
  Pump();
  EXPECT_EQ(TMainMenus::CaptionOf(*Form->Menus().Item("mnuFile")).toStdString(), "&Dosiero");
  AppLanguageName().clear();
}

TEST_F(PluginWindow, LexerAddonIsUsableAtOnce) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  // The lexer menu placed by a plug-in, as well as the window's own.
  ui.MenuClear("top-view");
  ASSERT_NE(ui.MenuAdd("top-view;lexers;&Lexers"), "");
  QAction* placed = FindAction(Form->Menus().Menu("mnuView"), {"&Lexers"});
  ASSERT_NE(placed, nullptr);
  ASSERT_NE(placed->menu(), nullptr);
  EXPECT_FALSE(HasItem(placed->menu(), "Bash"));
  ASSERT_EQ(Form->Lexers()->AnalyzerCount(), 0);

  const std::string folder = Dir / "addon";
  WriteTextFile(folder + "/install.inf", "[info]\ntitle=Bash lexer\ntype=lexer\n[lexer1]\nfile=Bash\n");
  // With its map file: a lexer without one would ask for a mapping first.
  for (const char* ext : {".lcf", ".plim-lexmap"})
    fs::copy_file(SourcePath(std::string("data/lexlib/Bash") + ext), folder + "/Bash" + ext);
  const std::string zip = Dir / "bash.zip";
  ZipFolder(folder, zip);
  Box.Answers = {cIdOk};  // install it
  const auto report = AnswerAddonReport();
  EXPECT_EQ(Form->DoFileOpen(zip), nullptr);
  ASSERT_EQ(Box.Shown.size(), 1u);
  ASSERT_FALSE(report->empty());
  EXPECT_EQ(report->front(), "lexer: Bash");

  // In the running library, the menus and the key map, without a restart.
  ASSERT_NE(Form->Lexers()->FindAnalyzer("Bash"), nullptr);
  EXPECT_TRUE(fs::exists(Dir / "data/lexlib/Bash.lcf"));
  EXPECT_TRUE(HasItem(Form->Menus().Menu("mnuLexers"), "Bash"));
  EXPECT_TRUE(HasItem(placed->menu(), "Bash"));
  bool inKeymap = false;
  for (int i = 0; i < AppKeymap.Count(); ++i) inKeymap |= AppKeymap.Items(i)->Name == "lexer: Bash";
  EXPECT_TRUE(inKeymap);
  // A script opened now is coloured by it.
  const std::string script = Dir / "run.sh";
  WriteTextFile(script, "echo hi\n");
  TEditorFrame* F = Form->DoFileOpen(script);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->GetLexerName(), "Bash");
}

TEST_F(PluginWindow, LexerAddonWithABrokenLexerFileLeavesTheWindowWorking) {
  Open();
  const std::string folder = Dir / "broken";
  WriteTextFile(folder + "/install.inf", "[info]\ntitle=Broken\ntype=lexer\n[lexer1]\nfile=Broken\n");
  WriteTextFile(folder + "/Broken.lcf", "object SyntAnal: TLibSyntAnalyzer\n  Formats = <\n\xff\xfe garbage");
  const std::string zip = Dir / "broken.zip";
  ZipFolder(folder, zip);
  Box.Answers = {cIdOk};
  const auto report = AnswerAddonReport();
  EXPECT_EQ(Form->DoFileOpen(zip), nullptr);
  EXPECT_EQ(Box.Shown.size(), 1u);
  // The editor still takes text; the lexer menus were rebuilt.
  TKwSynEdit* E = Form->CurrentEditor();
  ASSERT_NE(E, nullptr);
  Key(WidgetOf(*E), Qt::Key_A, "a");
  EXPECT_EQ(Utf16ToUtf8(E->GetStrings().GetLine(0)), "a");
  E->SetModified(false);
  EXPECT_NE(Form->Menus().Menu("mnuLexers"), nullptr);
}

TEST_F(PluginWindow, ToolbarButtonsOfPlugins) {
  Open();
  TPluginUi& ui = Plugins->Ui();
  TKwButtonsToolbar& bar = Form->Toolbar().Toolbar();
  const int before = bar.ButtonCount();
  ui.ToolbarAdd("Say it;3;plim_ev,say;");
  ui.ToolbarAdd("");
  ui.ToolbarAdd("More;-1;toolmenu:more;More");
  ASSERT_EQ(bar.ButtonCount(), before + 3);
  TKwButton* say = bar.GetButton(before);
  EXPECT_EQ(say->Kind(), abuNormal);
  EXPECT_EQ(say->Hint(), u"Say it");
  EXPECT_EQ(say->ImageIndex, 3) << "a picture of the toolbar's image list";
  EXPECT_FALSE(say->ShowCaption());
  EXPECT_EQ(bar.GetButton(before + 1)->Kind(), abuSeparator);
  say->DoClick();
  EXPECT_TRUE(EndsWith(ConsoleLog(), "busy")) << ConsoleLog();

  // The drop-down's menu: its placeholder first, then what the plug-in put in.
  TKwButton* more = bar.GetButton(before + 2);
  EXPECT_EQ(more->Kind(), abuDropdown);
  EXPECT_TRUE(more->ShowCaption());
  ASSERT_NE(more->PopupMenu, nullptr);
  EXPECT_EQ(ui.MenuEnum("toolmenu:more").substr(0, 16), "(toolmenu:more)|");
  ui.MenuClear("toolmenu:more");
  ASSERT_NE(ui.MenuAdd("toolmenu:more;plim_calls,echo,'from menu';Echo"), "");
  PopupMenuAt(nullptr, *more->PopupMenu, {});
  ASSERT_EQ(more->PopupMenu->Items.size(), 1u);
  EXPECT_EQ(more->PopupMenu->Items[0].Caption, u"Echo");
  EXPECT_EQ(Plugins->ToolbarButtons().size(), 3u);

  // Removed by index: the separator, then the button whose menu it was.
  Plugins->ToolbarDelete(before + 1);
  EXPECT_EQ(bar.ButtonCount(), before + 2);
  EXPECT_EQ(bar.GetButton(before + 1), more);
  Plugins->ToolbarDelete(before + 1);
  Plugins->ToolbarDelete(before + 5);  // none such: nothing
  EXPECT_EQ(bar.ButtonCount(), before + 1);
  ASSERT_EQ(Plugins->ToolbarButtons().size(), 1u);
  EXPECT_EQ(Plugins->ToolbarButtons()[0].DataString, "plim_ev,say");
}

TEST_F(PluginWindow, NewFileDropDownAndKeyMapEntriesReachThePlugins) {
  Open();
  // The new-tab drop-down runs its plug-in method through the host: the
  // module is absent here, so Python says so in the console.
  ASSERT_TRUE(Form->Toolbar().OnPyCommand);
  Form->Toolbar().OnPyCommand("plim_new_file", "menu");
  EXPECT_NE(ConsoleLog().find("plim_new_file"), std::string::npos) << ConsoleLog();

  // The plug-in commands are entries of the key map; their code, as a key
  // bound to it gives it to the editor, runs the plug-in command.
  const int index = AppKeymap.IndexOf(6400);
  ASSERT_GE(index, 0);
  EXPECT_EQ(AppKeymap.Items(index)->Name.rfind("plugin: ", 0), 0u) << AppKeymap.Items(index)->Name;
  TKwSynEdit* E = Form->CurrentEditor();
  ASSERT_NE(E, nullptr);
  E->DoCommand(6400, u"");
  Pump();
  EXPECT_FALSE(Plugins->Host().LastPluginCommand().Module.empty()) << ConsoleLog();
}

TEST_F(PluginWindow, EventsOfAFrameReachThePlugins) {
  Open();
  const std::string file = Dir / "a.txt";
  std::ofstream(file) << "alpha\n";
  TEditorFrame* F = Form->DoFileOpen(file);
  ASSERT_NE(F, nullptr);
  EXPECT_NE(Calls().find("('b.on_open',)"), std::string::npos) << Calls();
  const int64_t editor = Plugins->EditorHandle(&F->Editor());
  EXPECT_NE(editor, 0);
  EXPECT_EQ(Plugins->CurrentEditor(), editor);

  // A key typed in the editor: plim_b hears it (every key), and the text
  // takes it.
  Key(WidgetOf(F->Editor()), Qt::Key_Q, "q");
  EXPECT_NE(Calls().find("('b.on_key', 81)"), std::string::npos) << Calls();
  EXPECT_EQ(Utf16ToUtf8(F->Editor().GetStrings().GetLine(0)), "qalpha");

  // The tab closed (another one stays current): on_close still names its
  // editor; afterwards its editors name nothing, and a command that was
  // running learns that its tab may be gone.
  F->Editor().SetModified(false);
  F->Modified = false;
  Form->DoFileNew();
  ClearCalls();
  ASSERT_TRUE(Form->DoFileClose(*F));
  EXPECT_NE(Calls().find("('on_close', " + std::to_string(editor) + ")"), std::string::npos)
      << "on_close names the editor of the tab that closes: " << Calls();
  EXPECT_FALSE(Plugins->Handles().IsLive(editor, THandleKind::Editor));
  EXPECT_TRUE(Plugins->Host().PluginTabClosed);
}

TEST_F(PluginWindow, PluginsMayRefuseAnOpening) {
  Open();
  const std::string ok = Dir / "ok.txt", vetoed = Dir / "veto.txt";
  std::ofstream(ok) << "ok\n";
  std::ofstream(vetoed) << "no\n";
  EXPECT_EQ(Form->DoFileOpen(vetoed), nullptr);
  EXPECT_NE(Form->DoFileOpen(ok), nullptr);
  EXPECT_NE(Calls().find("('on_open_pre', '" + ok + "')"), std::string::npos) << Calls();
  // "Open file, ignore plugins" does not ask them.
  ClearCalls();
  OpenNames = {vetoed};
  Form->DoCommand(cmd_FileOpenFileIgnorePlugins);
  EXPECT_EQ(Form->CurrentFrame()->FileName, vetoed);
  EXPECT_EQ(Calls().find("on_open_pre"), std::string::npos) << Calls();
  // The plain command asks again.
  OpenNames = {Dir / "veto2.txt"};
  std::ofstream(OpenNames[0]) << "no\n";
  Form->DoCommand(cmd_FileOpenFile);
  EXPECT_NE(Form->CurrentFrame()->FileName, OpenNames[0]);
}

TEST_F(PluginWindow, EditorEventsNameTheirEditor) {
  Open();
  const std::string file = Dir / "b.txt";
  std::ofstream(file) << "beta\n";
  TEditorFrame* F = nullptr;
  // The editor's handle as the plug-ins get it, after the action.
  auto h = [&] { return std::to_string(F ? Plugins->EditorHandle(&F->Editor()) : 0); };
  struct Step {
    const char* Name;
    std::function<void()> Action;
    std::vector<std::string> Heard;  // records of the handle's editor, "%h" for it
  };
  const Step steps[] = {
      {"open", [&] { F = Form->DoFileOpen(file); }, {"('on_open', %h)"}},
      {"caret", [&] { Key(WidgetOf(F->Editor()), Qt::Key_Right); }, {"('on_caret', %h)"}},
      {"typing",
       [&] { Key(WidgetOf(F->Editor()), Qt::Key_Z, "z"); },
       {"('on_change', %h)", "('on_state', %h, 3)", "('on_caret', %h)"}},
      {"quiet after the change", [&] { F->TimerChange().OnTimer(); }, {"('on_change_slow', %h)"}},
      {"save", [&] { Form->DoFileSave(*F, false); }, {"('on_save', %h)"}},
      {"new tab", [&] { Form->DoFileNew(); }, {"('on_tab_move', "}},
  };
  for (const Step& s : steps) {
    ClearCalls();
    s.Action();
    Pump();
    ASSERT_NE(F, nullptr);
    const std::string heard = Calls();
    for (std::string expected : s.Heard) {
      if (const size_t at = expected.find("%h"); at != std::string::npos) expected.replace(at, 2, h());
      EXPECT_NE(heard.find(expected), std::string::npos) << s.Name << ": " << expected << " in " << heard;
    }
  }
  EXPECT_EQ(Utf16ToUtf8(F->Editor().GetStrings().GetLine(0)), "bzeta");
}

TEST_F(PluginWindow, PanelCommands) {
  struct Step {
    int Command;
    bool Side, Bottom;
    int BottomTab;
  };
  // Fresh history: the side panel shown, the bottom one hidden.
  const Step steps[] = {
      {cmd_UiToggleBottomPanel, true, true, 0},       {cmd_UiToggleBottomPanel, true, false, 0},
      {cmd_UiShowBottomPanelOutput, true, true, 1},   {cmd_UiHideSidePanel, false, true, 1},
      {cmd_UiHideSidePanel, false, true, 1},          {cmd_UiShowSidePanelSyntaxTree, true, true, 1},
      {cmd_UiToggleSidePanel, false, true, 1},        {cmd_UiShowBottomPanelValidate, false, true, 2},
      {cmd_UiShowBottomPanelConsole, false, true, 0},
  };
  Open();
  TWindowPanels& P = Form->Panels();
  EXPECT_TRUE(P.GetShowSidePanel());
  EXPECT_FALSE(P.GetShowBottom());
  for (const Step& s : steps) {
    Form->DoCommand(s.Command);
    EXPECT_EQ(P.GetShowSidePanel(), s.Side) << s.Command;
    EXPECT_EQ(P.GetShowBottom(), s.Bottom) << s.Command;
    EXPECT_EQ(P.Bottom().TabIndex(), s.BottomTab) << s.Command;
  }
  // Hiding the bottom panel while the console has the focus hands it to the text.
  ASSERT_TRUE(P.Bottom().HasFocusInside(TWindowPanels::cTabConsole));
  Form->DoCommand(cmd_UiToggleBottomPanel);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*Form->CurrentEditor()));

  // A plug-in's log panel is the fourth tab; deleting it by another case
  // of its caption removes its own tab, never a built-in one.
  ASSERT_TRUE(Plugins->Ui().LogPanelAdd("Lint;x"));
  EXPECT_FALSE(Plugins->Ui().LogPanelAdd("lint"));
  EXPECT_EQ(P.Bottom().Captions(), (std::vector<std::string>{"Console", "Output", "Validate", "Lint"}));
  Form->DoCommand(cmd_UiShowBottomPanelSearchResults);
  EXPECT_EQ(P.Bottom().TabIndex(), 3);
  // Its lines are drawn as the Output list's are, the selected one highlighted.
  TKwListbox& lint = *Plugins->Ui().FindLogPanel("Lint")->ListBox;
  lint.Items = {{u"a.cpp:3: unused", 0}, {u"done", 0}};
  lint.SetItemCount(2);
  lint.SetItemIndex(1);
  TRecordingCanvas canvas(400, 200);
  lint.PaintTo(canvas);
  std::vector<std::u16string> drawn;
  for (const TCanvasCall& call : canvas.Calls)
    if (call.Kind == ccTextOut) drawn.push_back(call.Text);
  EXPECT_EQ(drawn, (std::vector<std::u16string>{u"a.cpp:3: unused", u"done"}));
  ASSERT_TRUE(Plugins->Ui().LogPanelAdd("console"));
  EXPECT_TRUE(Plugins->Ui().LogPanelDelete("Console"));
  EXPECT_TRUE(Plugins->Ui().LogPanelDelete("LINT"));
  EXPECT_EQ(P.Bottom().Captions(), (std::vector<std::string>{"Console", "Output", "Validate"}));
  EXPECT_TRUE(P.Bottom().Tabs().IsIndexOk(P.Bottom().TabIndex())) << "a tab stays selected";

  // The splitters as plug-ins move them: positions are the panels' sizes.
  Form->DoCommand(cmd_UiShowSidePanel);
  Form->DoCommand(cmd_UiShowBottomPanelConsole);
  Plugins->Ui().SplitterSetPos("L", 150);
  Plugins->Ui().SplitterSetPos("B", 120);
  Plugins->Ui().SplitterSetPos("B", -5);  // ignored
  Pump();
  const TAppSplitterInfo side = Plugins->Ui().SplitterGetInfo("L"), bottom = Plugins->Ui().SplitterGetInfo("B");
  EXPECT_TRUE(side.Vertical && side.Visible);
  EXPECT_EQ(side.Position, 150);
  EXPECT_EQ(side.Size, P.SplitterVert()->width());
  EXPECT_FALSE(bottom.Vertical);
  EXPECT_EQ(bottom.Position, 120);
  EXPECT_EQ(P.Bottom().height(), 120);
}

TEST_F(PluginWindow, ConsoleHistoryKeptInTheHistoryFile) {
  std::ofstream(HistoryPath()) << R"({"list_console": ["old"], "list_find": ["needle"]})";
  Open();
  EXPECT_EQ(Plugins->Console().History(), std::vector<std::string>{"old"});
  EnterInConsole("x=1");
  EnterInConsole("=x+1");
  EnterInConsole("y=2;");  // a trailing ";": run, not kept
  Form->DoCommand(cmd_UiShowBottomPanelOutput);
  Close();

  TJsonConfig saved;
  saved.LoadFile(HistoryPath());
  EXPECT_EQ(saved.GetStringList("/list_console"), (std::vector<std::string>{"=x+1", "x=1", "old"}));
  EXPECT_EQ(saved.GetStringList("/list_find"), std::vector<std::string>{"needle"}) << "other keys stay";

  Open();
  EXPECT_EQ(Plugins->Console().History(), (std::vector<std::string>{"=x+1", "x=1", "old"}));
  EXPECT_TRUE(Form->Panels().GetShowBottom());
  // Up in the input line brings back the newest entry.
  Key(WidgetOf(Plugins->Console().edConsoleInput), Qt::Key_Up);
  EXPECT_EQ(Utf16ToUtf8(Plugins->Console().edConsoleInput.Text()), "=x+1");
}

TEST_F(PluginWindow, MenuDialogOpensOverTheCurrentEditor) {
  Open();
  QWidget* editor = WidgetOf(*Form->CurrentEditor());
  const QPoint origin = editor->mapToGlobal(QPoint(0, 0));
  QRect shown;
  // Answered from the dialog's own loop: the second entry chosen with Enter.
  QTimer::singleShot(0, [&shown] {
    TfmMenuApi* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<TfmMenuApi*>(w); d && d->isVisible()) dialog = d;
    ASSERT_NE(dialog, nullptr) << "no menu dialog shown";
    shown = dialog->geometry();
    Key(dialog->focusProxy(), Qt::Key_Down);
    Key(dialog->focusProxy(), Qt::Key_Return, "\r");
  });
  EXPECT_EQ(Eval("__import__('palimpa_api').dlg_menu(0, 'Open\\tCtrl+O\\nClose\\nQuit', 0)"), "1");
  EXPECT_EQ(shown.top(), origin.y());
  const int screen = Form->screen()->geometry().width();
  const int centred = origin.x() + (editor->width() - shown.width()) / 2;
  EXPECT_EQ(shown.left(), std::clamp(centred, 0, screen - shown.width()));
}

TEST_F(PluginWindow, ConsoleEditorsAndLogPanelsTakeTheTheme) {
  Open();
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements(
      "import palimpa_api\nfrom palimpa import *\npalimpa_api.app_log(APPLOG_PANEL_ADD, 'Probe log', 0)"));
  ASSERT_EQ(Plugins->Ui().LogPanels().size(), 1u);
  TAppTheme theme = CopyTheme(AppTheme);
  for (TAppColor& c : theme.Colors) {
    if (c.Name == "EdTextBg") c.Color = 0x123456;
    if (c.Name == "EdTextFont") c.Color = 0x654321;
    if (c.Name == "ListBg") c.Color = 0x224466;
  }
  Form->FormColorsApply(theme);
  EXPECT_EQ(Plugins->Ui().LogPanels()[0]->ListBox->Color, TColor(0x224466));
  for (TKwSynEdit* E : {static_cast<TKwSynEdit*>(&Plugins->Console().edConsoleLog),
                        static_cast<TKwSynEdit*>(&Plugins->Console().edConsoleInput)}) {
    EXPECT_EQ(E->Colors.TextBG, TColor(0x123456));
    EXPECT_EQ(E->Colors.TextFont, TColor(0x654321));
  }
}

}  // namespace
}  // namespace palimpa::test
