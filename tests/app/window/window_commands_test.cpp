// The editing and dialog commands the main window runs itself, through its
// command entry as keys, menus and plug-ins reach it: the current line and
// links to the clipboard or the browser, the Tab key's spaces, the plug-in
// queries and the completion chooser, the HTML export, the help commands,
// the character map and the about dialog.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <map>

#include "app/dialogs/about_form.h"
#include "app/dialogs/charmap_form.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/window/frame_save_dialog.h"
#include "app/window/main_status_bar.h"
#include "app/window/plugin_hook.h"
#include "editor/completion_popup.h"
#include "platform/base/ansi_code_page.h"
#include "tests/app/window/main_window_fixture.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

// Plug-ins as far as the window sees them: scripted answers per event, and
// what was asked of them.
class TFakePlugins final : public TWindowPluginHook {
 public:
  std::map<TAppPyEvent, std::string> Answers;
  std::vector<std::pair<TAppPyEvent, std::vector<std::string>>> Events;
  std::vector<std::string> Calls;
  std::string FunctionAnswer = "None";
  std::string DoPyEvent(TKwSynEdit*, TAppPyEvent AEvent, const std::vector<std::string>& AParams) override {
    Events.emplace_back(AEvent, AParams);
    const auto it = Answers.find(AEvent);
    return it == Answers.end() ? std::string() : it->second;
  }
  void DoPyCommand(const std::string& AModule, const std::string& AMethod, const std::string& AParam) override {
    Calls.push_back(AModule + "." + AMethod + "(" + AParam + ")");
  }
  std::string DoPyModuleFunction(const std::string& AModule, const std::string& AFunction,
                                 const std::vector<std::string>& AParams) override {
    std::string call = AModule + "." + AFunction + "(";
    for (size_t i = 0; i < AParams.size(); ++i) call += (i ? ", " : "") + AParams[i];
    Calls.push_back(call + ")");
    return FunctionAnswer;
  }
  std::vector<std::string> ParamsOf(TAppPyEvent AEvent) const {
    for (const auto& [e, p] : Events)
      if (e == AEvent) return p;
    return {"<not raised>"};
  }
};

class WindowCommands : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    BeforeShow = [this](TfmMain& W) {
      W.SetPluginHook(&Plugins);
      W.OpenUrl = [this](const std::u16string& ALink) {
        Opened.push_back(QString::fromStdU16String(ALink).toStdString());
        return OpenerWorks;
      };
    };
  }
  void TearDown() override {
    if (Form) Form->SetPluginHook(nullptr);
    MainWindow::TearDown();
  }
  // Links are found as the text is painted.
  static void Paint(TKwSynEdit& AEditor) {
    AEditor.Update(true);
    TQtPlatform::HostWidget(*AEditor.Host())->repaint();
  }
  std::string Message() const { return Form->StatusText(TfmMain::cStatusMessageCell); }
  static std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }
  // Copies a shipped file of data/ into the test's program folder.
  void CopyData(const std::string& AFrom, const std::string& ATo) {
    std::filesystem::create_directories(std::filesystem::path(Dir.Path(ATo)).parent_path());
    std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/" + AFrom, Dir.Path(ATo),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The shipped C++ lexer under another name, the only lexer of the program.
  void WriteCppLexerNamed(const std::string& AName) {
    std::filesystem::create_directories(Dir.Path("data/lexlib"));
    std::string lexer = TTempFolder::Read(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++.lcf");
    const size_t at = lexer.find("LexerName = 'C++'");
    ASSERT_NE(at, std::string::npos);
    lexer.replace(at, 17, "LexerName = '" + AName + "'");
    Dir.Write("data/lexlib/Renamed.lcf", lexer);
    // With its style map, so no mapping question stops the test.
    CopyData("lexlib/C++.plim-lexmap", "data/lexlib/" + LexerFileStem(AName) + ".plim-lexmap");
  }

  TFakePlugins Plugins;
  std::vector<std::string> Opened;
  bool OpenerWorks = true;
};

TEST_F(WindowCommands, CopyLineAndTabSpaces) {
  TfmMain& W = Open({Dir.Write("a.txt", "zero\none\ntwo\n")});
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  // Two carets: the line of the first one only.
  E.DoCaretSingle(1, 2);
  E.Carets.Add(0, 1);
  E.Carets.Sort();
  QGuiApplication::clipboard()->setText("before");
  EXPECT_TRUE(W.DoCommand(cmd_ClipboardCopyCurrentLine));
  EXPECT_EQ(ClipboardText(), "one");

  // An untitled tab's names are empty text.
  W.DoCommand(cmd_FileNewFile);
  RunDeferredCommands(W);
  ASSERT_TRUE(W.CurrentFrame()->FileName.empty());
  for (int code : {cmd_ClipboardCopyFullFilepath, cmd_ClipboardCopyFilepathOnly, cmd_ClipboardCopyFilenameOnly}) {
    QGuiApplication::clipboard()->setText("before");
    W.DoCommand(code);
    EXPECT_EQ(ClipboardText(), "") << code;
  }
  W.SetFrame(*W.FrameOfEditor(E));

  const bool spaces = E.OptTabSpaces;
  W.DoCommand(cmd_ToggleTabulationKeyUsesSpaces);
  EXPECT_EQ(E.OptTabSpaces, !spaces);
  W.DoCommand(cmd_ToggleTabulationKeyUsesSpaces);
  EXPECT_EQ(E.OptTabSpaces, spaces);
}

TEST_F(WindowCommands, LinksAtTheCaretOpenOnlyForSafeSchemes) {
  TfmMain& W = Open({Dir.Write("a.txt", "x\n")});
  TEditorFrame& F = *W.CurrentFrame();
  // The link pattern is an option: one that also takes other schemes still
  // opens only web, mail and file links.
  F.Editor().SetOptShowURLsRegex(u"\\b(https?://|ftp://|mailto:|javascript:|smb://|www\\.)[^\\s]+");
  struct TCase {
    const char* Line;
    bool OpenerWorks;
    const char* Opened;   // what reached the opener, "" when nothing
    const char* Message;  // the status afterwards
  };
  const TCase cases[] = {
      {"see https://example.org/a here", true, "https://example.org/a", "Opened browser"},
      {"see ftp://example.org/f", true, "ftp://example.org/f", "Opened browser"},
      {"see www.example.org", true, "http://www.example.org", "Opened browser"},
      {"mail mailto:me@example.org", true, "mailto:me@example.org", "Opened browser"},
      {"run javascript:alert(1)", true, "", ""},
      {"share smb://host/share", true, "", ""},
      // The browser did not start: no claim that it did.
      {"see https://example.org/b", false, "https://example.org/b", ""},
      {"no link at all", true, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    F.Editor().SetText(Utf8ToUtf16(c.Line));
    F.Editor().DoCaretSingle(int(std::string_view(c.Line).find(' ')) + 2, 0);
    Paint(F.Editor());
    Opened.clear();
    OpenerWorks = c.OpenerWorks;
    W.MsgStatus("");
    W.DoCommand(cmd_UrlOpenUrlAt1StCaret);
    EXPECT_EQ(Opened.empty() ? "" : Opened.front(), c.Opened);
    EXPECT_EQ(Message(), c.Message);
  }
  F.Editor().SetText(u"go to https://example.org/c now");
  F.Editor().DoCaretSingle(10, 0);
  Paint(F.Editor());
  QGuiApplication::clipboard()->setText("before");
  W.DoCommand(cmd_UrlCopyUrlAt1StCaret);
  EXPECT_EQ(ClipboardText(), "https://example.org/c");
  EXPECT_EQ(Message(), txtStatusCopiedLink);
  // The text menu was never opened: nothing under it.
  Opened.clear();
  W.DoCommand(cmd_UrlOpenUrlOfRightClick);
  EXPECT_TRUE(Opened.empty());
}

TEST_F(WindowCommands, PluginQueriesAndEvents) {
  TfmMain& W = Open({Dir.Write("a.txt", "x\n")});
  // Go to definition: only a plug-in's "True" keeps the status quiet.
  W.MsgStatus("");
  W.DoCommand(cmd_CodeGoToDefinition);
  EXPECT_EQ(Message(), txtStatusNoGotoDefinition);
  Plugins.Answers[cEventOnGotoDef] = "True";
  W.MsgStatus("");
  W.DoCommand(cmd_CodeGoToDefinition);
  EXPECT_EQ(Message(), "");

  // The function hint: "None" and nothing show nothing; a text shows.
  struct THint {
    const char* Answer;
    bool Shown;
  };
  for (const THint& h : {THint{"None", false}, THint{"", false}, THint{"f(a, b)", true}}) {
    W.StatusBar().TimerStatusAltTimer();  // the last hint has timed out
    Plugins.Answers[cEventOnFuncHint] = h.Answer;
    W.DoCommand(cmd_CodeShowFunctionHint);
    EXPECT_EQ(W.StatusBar().StatusAltVisible(), h.Shown) << h.Answer;
    if (h.Shown) {
      EXPECT_EQ(W.StatusBar().StatusAltText(), h.Answer);
      EXPECT_EQ(W.StatusBar().StatusAltTimeMs(), 7000);
    }
  }

  // Console and macro texts reach the plug-ins as Python literals; only
  // "False" vetoes.
  EXPECT_TRUE(W.DoOnConsole("print('a\\b')"));
  EXPECT_EQ(Plugins.ParamsOf(cEventOnConsole), std::vector<std::string>{"\"print('a\\\\b')\""});
  Plugins.Answers[cEventOnConsoleNav] = "False";
  EXPECT_FALSE(W.DoOnConsoleNav("line"));

  // Stopping the recorder hands the macro to on_macro and clears the status.
  TEditorFrame& F = *W.CurrentFrame();
  W.DoCommand(cmd_MacrosStartRecording);
  EXPECT_TRUE(F.MacroRecord);
  F.MacroString = "150,x\n";
  W.MsgStatus("busy");
  W.DoCommand(cmd_MacrosStopRecording);
  EXPECT_FALSE(F.MacroRecord);
  EXPECT_EQ(Plugins.ParamsOf(cEventOnMacro), std::vector<std::string>{"\"150,x\\n\""});
  EXPECT_EQ(Message(), "");

  // The advanced duplication is the helper plug-in's command.
  W.DoCommand(cmd_DuplicateLineAdvanced);
  EXPECT_EQ(Plugins.Calls, std::vector<std::string>{"plimx_lib.duplicate()"});
}

TEST_F(WindowCommands, GroupAndTabOfAnEditor) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n"), Dir.Write("b.txt", "b\n")});
  W.DoCommand(cmd_Groups2GroupsVert);
  TEditorFrame& b = *W.CurrentFrame();
  W.Groups().MoveTab(W.Groups().Pages(1), 1, W.Groups().Pages(2), -1, false);
  int group = 9, tab = 9;
  EXPECT_EQ(W.GetEditorGroupAndTab(*b.Ed2, group, tab), 1);
  EXPECT_EQ(tab, 0);
  TKwSynEdit loose(Qt.Services());
  EXPECT_EQ(W.GetEditorGroupAndTab(loose, group, tab), -2);
  EXPECT_EQ(tab, -1);
}

TEST_F(WindowCommands, TabColourFromThePalettePlugin) {
  TfmMain& W = Open({Dir.Write("a.txt", "a\n")});
  TEditorFrame& F = *W.CurrentFrame();
  W.Groups().PopupPages = &W.Groups().Pages(1);
  W.Groups().PopupTabIndex = 0;
  struct TCase {
    const char* Answer;
    uint32_t Colour;  // the tab's colour afterwards
  };
  const uint32_t none = F.TabColor;
  for (const TCase& c : {TCase{"None", none}, TCase{"12345", 12345}, TCase{"red", 12345}, TCase{"255", 255}}) {
    Plugins.Calls.clear();
    Plugins.FunctionAnswer = c.Answer;
    W.mnuTabColorClick();
    EXPECT_EQ(F.TabColor, c.Colour) << c.Answer;
  }
  // The caption goes as a Python literal, the colour in decimal.
  EXPECT_EQ(Plugins.Calls, std::vector<std::string>{"plim_palette.dlg_color_palette(\"Colors\", 12345)"});
  bool listed = false;
  for (QAction* A : W.PopupTab()->actions()) listed |= A->text() == "Set tab color...";
  EXPECT_TRUE(listed);
}

TEST_F(WindowCommands, CompletionOnCtrlSpaceUsesTheListWithoutTheTrailingUnderscore) {
  // A lexer named with a trailing underscore: its list is "C++.acp".
  WriteCppLexerNamed("C++_");
  CopyData("autocomplete/C++.acp", "data/autocomplete/C++.acp");
  TfmMain& W = Open({Dir.Write("a.cpp", "int main() {\n  s\n}\n")});
  TEditorFrame& F = *W.CurrentFrame();
  ASSERT_EQ(F.GetLexerName(), "C++_");
  F.Editor().DoCaretSingle(3, 1);

  // A plug-in that answers "True" takes the completion over: no status.
  Plugins.Answers[cEventOnComplete] = "True";
  W.MsgStatus("");
  W.DoCommand(cmd_CodeAutoCompletionMenu);
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(CompletionPopup().Shown());

  // Ctrl+Space as the user presses it (the command waits for the key).
  Plugins.Answers.erase(cEventOnComplete);
  QApplication::setActiveWindow(&W);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
  QApplication::sendEvent(TQtPlatform::HostWidget(*F.Editor().Host()), &press);
  RunDeferredCommands(W);
  EXPECT_EQ(Message(), txtStatusTryingAutoComplete + " C++_");
  ASSERT_TRUE(CompletionPopup().Shown());
  EXPECT_GE(CompletionPopup().ItemCount(), 2);
  for (const std::string& entry : CompletionPopup().SList)
    EXPECT_EQ(CompletionColumn(entry, '|', 1).substr(0, 1), "s") << entry;
  CompletionPopup().FormClose();

  // Two carets: no completion.
  F.Editor().Carets.Add(0, 0);
  F.Editor().Carets.Sort();
  W.MsgStatus("");
  W.DoCommand(cmd_CodeAutoCompletionMenu);
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(CompletionPopup().Shown());
}

// A lexer's name becomes a file name in the completion folder: one that
// climbs out of it reads no list from elsewhere.
TEST_F(WindowCommands, CompletionRefusesALexerNameThatLeavesTheListFolder) {
  WriteCppLexerNamed("../C++");
  CopyData("autocomplete/C++.acp", "data/C++.acp");
  std::filesystem::create_directories(Dir.Path("data/autocomplete"));
  TfmMain& W = Open({Dir.Write("a.cpp", "int main() {\n  s\n}\n")});
  TEditorFrame& F = *W.CurrentFrame();
  ASSERT_EQ(F.GetLexerName(), "../C++");
  F.Editor().DoCaretSingle(3, 1);
  W.DoCommand(cmd_CodeAutoCompletionMenu);
  EXPECT_EQ(Message(), txtStatusTryingAutoComplete + " ../C++");
  EXPECT_FALSE(CompletionPopup().Shown());
  CompletionPopup().FormClose();
}

TEST_F(WindowCommands, HtmlExportProposesTheNameAndAsksToOpenThePage) {
  // The window's own save dialog, which tells what it was asked to propose.
  struct TDialog final : TFrameSaveDialog {
    std::vector<std::string>* Seen = nullptr;
    std::string Answer;
    bool Execute() override {
      Seen->push_back(FileName + "|" + Filter + "|" + InitialDir);
      FileName = Answer;
      return !Answer.empty();
    }
  };
  std::vector<std::string> proposed;
  std::string answer;
  TMainWindowSetup setup;
  setup.SaveTabs = &SaveTabs;
  setup.SaveDialog = [&] {
    auto D = std::make_unique<TDialog>();
    D->Seen = &proposed;
    D->Answer = answer;
    return D;
  };
  Form = std::make_unique<TfmMain>(Qt, setup);
  BeforeShow(*Form);
  Form->show();
  Pump();
  TfmMain& W = *Form;
  Type(*W.CurrentFrame(), u"a < b");
  const std::string target = Dir.Write("out.html", "old page");

  // Cancel writes nothing.
  W.DoCommand(cmd_FileExportToHtml);
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_EQ(proposed[0], "untitled.html|HTML files|*.htm;*.html|" + QDir::tempPath().toStdString());
  EXPECT_EQ(TTempFolder::Read(target), "old page");

  // A chosen name gets the page (the untitled tab's title); Cancel on the
  // question opens nothing, OK opens the page.
  answer = target;
  for (int reply : {cIdCancel, cIdOk}) {
    Box.Answers = {reply};
    W.DoCommand(cmd_FileExportToHtml);
    ASSERT_FALSE(Box.Shown.empty());
    EXPECT_EQ(Box.Shown.back().Text, txtAskOpenCreatedDocument);
    const std::string page = TTempFolder::Read(target);
    EXPECT_NE(page.find("<title>untitled</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("a &lt; b"), std::string::npos) << page;
  }
  EXPECT_EQ(Opened, std::vector<std::string>{target});

  // A page that cannot be written is said, and nothing offers to open it.
  answer = Dir.Path("no such folder/out.html");
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_FileExportToHtml);
  EXPECT_EQ(Box.Shown.back().Flags, cMbOk | cMbIconError);
  EXPECT_NE(Box.Shown.back().Text.find(answer), std::string::npos) << Box.Shown.back().Text;
  EXPECT_EQ(Opened.size(), 1u);
  W.CurrentFrame()->Editor().SetModified(false);
}

// The export's dialog asks before it replaces an existing file.
TEST_F(WindowCommands, TheSaveDialogKeepsTheOverwriteQuestion) {
  QWidget parent;
  std::unique_ptr<TFrameSaveDialog> D = MakeQtFrameSaveDialog(&parent);
  bool asks = false;
  OnNextModal([&](QWidget* M) {
    auto* dialog = qobject_cast<QFileDialog*>(M);
    ASSERT_NE(dialog, nullptr);
    asks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    dialog->reject();
  });
  D->FileName = "untitled.html";
  D->Filter = "HTML files|*.htm;*.html";
  EXPECT_FALSE(D->Execute());
  EXPECT_TRUE(asks);
}

TEST_F(WindowCommands, HelpCommands) {
  TfmMain& W = Open();
  W.DoCommand(cmd_HelpWiki);
  W.DoCommand(cmd_HelpIssues);
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0], std::string(cAppWebSite) + "/wiki");
  EXPECT_EQ(Opened[1], std::string(cAppWebSite) + "/issues");
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_HelpHotkeys);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, txtKeysHelp);
  EXPECT_EQ(Box.Shown[0].Flags, cMbOk | cMbIconInfo);
  Dir.Write("readme/help lexers install.txt", "how to add lexers\n");
  W.DoCommand(cmd_HelpLexers);
  EXPECT_EQ(W.CurrentFrame()->FileName, Dir.Path("readme/help lexers install.txt"));
}

TEST_F(WindowCommands, CharMapInsertsAtEveryCaret) {
  SetAnsiCodePage(1252);
  TfmMain& W = Open();
  TKwSynEdit& E = W.CurrentFrame()->Editor();
  E.SetText(u"\u00E9t\u00E9\nab\n");
  E.DoCaretSingle(0, 0);
  W.DoCommand(cmd_DialogCharMap);
  TfmCharmaps* map = W.CharMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isVisible());
  EXPECT_FALSE(map->isModal());
  // It opened at the caret's character.
  const QModelIndex current = map->Grid->currentIndex();
  EXPECT_EQ(map->GridData().CodeAt(current.row(), current.column()), 233);

  // Two carets, Enter in the grid: the character at both.
  E.DoCaretSingle(0, 1);
  E.Carets.Add(2, 1);
  E.Carets.Sort();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(map->Grid, &enter);
  EXPECT_EQ(E.GetStrings().GetLine(1), u"\u00E9ab\u00E9");
  EXPECT_TRUE(W.CurrentFrame()->Modified);

  // Hidden, kept, and shown again as it was left.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(map->Grid, &esc);
  EXPECT_FALSE(map->isVisible());
  W.DoCommand(cmd_DialogCharMap);
  EXPECT_EQ(W.CharMap(), map);
  EXPECT_TRUE(map->isVisible());
  E.SetModified(false);
  SetAnsiCodePage(0);
}

TEST_F(WindowCommands, AboutShowsTheVersionAndCreditsOnce) {
  TfmMain& W = Open();
  bool checked = false;
  OnNextModal([&](QWidget* M) {
    auto* about = dynamic_cast<TfmAbout*>(M);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->LabelName->text(), "Palimpa");
    EXPECT_EQ(about->labelVer->text(), "1.6.5.0");
    EXPECT_NE(about->labelInf->text().indexOf(", "), -1);
    EXPECT_FALSE(about->CreditsShown());
    about->bCredits->click();
    EXPECT_TRUE(about->CreditsShown());
    EXPECT_FALSE(about->bCredits->isEnabled());
    EXPECT_TRUE(about->memo.ReadOnly());
    // "Open URL" where there is no link does nothing.
    about->PopupPoint = {-5000, -5000};
    about->mnuTextOpenUrlClick();
    checked = true;
    about->bOk->click();
  });
  W.DoCommand(cmd_HelpAbout);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Opened.empty());
}

TEST(AddonReport, RowsStopAtTheFirstEmptyLineAndAnEmptyInfoHidesItsPanel) {
  QApplication& app = TestApplication();
  (void)app;
  EXPECT_EQ(AddonReportRows("lexer: A\n\nlexer: B\n"), std::vector<std::string>{"lexer: A"});
  EXPECT_EQ(AddonReportRows("command: Run\nevents: on_open\n"),
            (std::vector<std::string>{"command: Run", "events: on_open"}));
  EXPECT_TRUE(AddonReportRows("").empty());
  TfmAddonReport form(nullptr);
  form.SetReport("lexer: A\n\nlexer: B\n", "");
  EXPECT_EQ(form.ListBox1->count(), 1);
  EXPECT_TRUE(form.PanelInfo->isHidden());
  form.SetReport("a\n", "Program should be restarted");
  EXPECT_FALSE(form.PanelInfo->isHidden());
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), txtStatusAddonInstalled);
}

}  // namespace
}  // namespace palimpa::test
