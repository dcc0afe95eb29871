// The lexer dialogs in the main window: each opens from its command and
// closes with its buttons, the style map dialog comes by itself for a lexer
// without a mapping, and what the dialogs change reaches the documents, the
// lexer menus and the files of the next start.
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <typeinfo>

#include "app/dialogs/lexer_lib_form.h"
#include "app/dialogs/lexer_map_form.h"
#include "app/dialogs/lexer_prop_form.h"
#include "app/dialogs/lexer_restore_form.h"
#include "app/settings/lexer_library.h"
#include "app/settings/lexer_map_files.h"
#include "app/settings/lexer_styles.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

// Tests the lexer dialogs by driving a real main window and checking documents, the lexer library
// and the files on disk afterwards. SetUp writes the lexers to the temporary folder before Open,
// inherited from MainWindow, builds the window in Form. A modal dialog blocks the command that
// opened it, so its handling has to be arranged first: OnNextModal works on one dialog, while
// CancelEveryModal records and rejects them until StopPoll. The two don't mix, since a running
// poll would also reject the dialog that OnNextModal is meant to work on.
class LexerDialogsWindow : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    // Two lexers on disk: Alpha fully mapped, Beta without a map file.
    TvdSyntaxManager lib;
    for (const char* name : {"Alpha", "Beta"}) {
      TLibSyntAnalyzer* a = lib.AddAnalyzer();
      a->SetLexerName(name);
      // Chosen by first letter: Alpha takes "alp", Beta takes "bet", so a test picks the lexer
      // through the name of the file it opens.
      a->SetExtentions(name[0] == 'A' ? "alp" : "bet");
      a->Formats().Clear();
      for (const char* s : {"Id", "Cmt"}) a->Formats().Add()->SetDisplayName(s);
      SaveLexerToFile(a);
    }
    Dir.Write("data/lexlib/Alpha.plim-lexmap", "[map]\nId=-\nCmt=Comment\n");
  }
  void TearDown() override {
    // The timer's lambda holds this and pushes into Modals, so it is stopped before the window and
    // the fixture go.
    StopPoll();
    MainWindow::TearDown();
    DoClearLexerStylesMapCache();
  }
  // Runs AWork on the next modal dialog once its loop runs.
  static void OnNextModal(std::function<void(QDialog&)> AWork) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // fixture header's function taking a QWidget*.
    test::OnNextModal([AWork](QWidget* AModal) {
      auto* dialog = qobject_cast<QDialog*>(AModal);
      // A failed ASSERT returns from this lambda only, which keeps the null pointer from being
      // dereferenced below.
      ASSERT_NE(dialog, nullptr);
      AWork(*dialog);
    });
  }
  // Every modal dialog that comes while it runs is named and cancelled.
  void CancelEveryModal() {
    FPoll = std::make_unique<QTimer>();
    QObject::connect(FPoll.get(), &QTimer::timeout, [this] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A dialog that is active but not yet shown is left for a later tick.
      if (!modal || !modal->isVisible()) return;
      // Recorded before the reject, as "objectName: title", the form the tests compare with.
      Modals.push_back(modal->objectName().toStdString() + ": " + modal->windowTitle().toStdString());
      modal->reject();
    });
    FPoll->start(0);
  }
  void StopPoll() { FPoll.reset(); }
  TvdSyntAnalyzer* Lexer(const std::string& AName) { return Form->LexerLibrary()->FindAnalyzer(AName); }
  std::vector<std::string> LexlibFiles() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(Dir.Path("data/lexlib"))) r.push_back(e.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted to compare with fixed
    // lists.
    std::sort(r.begin(), r.end());
    return r;
  }

  std::vector<std::string> Modals;

 private:
  std::unique_ptr<QTimer> FPoll;
};

TEST_F(LexerDialogsWindow, EachCommandOpensItsDialogAndCancelChangesNothing) {
  TfmMain& W = Open({Dir.Write("a.alp", "text\n")});
  ASSERT_EQ(W.CurrentFrame()->GetLexerName(), "Alpha");
  WriteSetting("lexer styles backup.ini", "[Alpha]\nNum=0\n");
  // Taken after Open, so that only what the dialogs do can make a difference.
  const std::vector<std::string> before = LexlibFiles();
  const struct {
    int Code;
    const char* Form;
  } cases[] = {{cmd_DialogLexerProperties, "fmLexerProp: Lexer properties"},
               {cmd_DialogLexerLibrary, "fmLexerLib: Lexer library"},
               {cmd_DialogLexerStylesMap, "fmLexerStyleMap: Lexer styles mapping - Alpha"},
               {cmd_DialogRestoreLexerStyles, "fmLexerStylesRestore: Restore lexer styles"}};
  CancelEveryModal();
  for (const auto& c : cases) {
    // Emptied for each command, so the comparison fails on a missing dialog as well as on a second
    // one.
    Modals.clear();
    EXPECT_TRUE(W.DoCommand(c.Code));
    EXPECT_EQ(Modals, std::vector<std::string>{c.Form}) << c.Code;
  }
  EXPECT_EQ(LexlibFiles(), before);
  // The list of names would not show a map file rewritten in place, so its content is compared
  // too.
  EXPECT_EQ(TTempFolder::Read(Dir.Path("data/lexlib/Alpha.plim-lexmap")), "[map]\nId=-\nCmt=Comment\n");

  // Without a lexer, the lexer's own dialogs have nothing to show.
  Modals.clear();
  W.DoFileNew();
  EXPECT_TRUE(W.DoCommand(cmd_DialogLexerProperties));
  EXPECT_TRUE(W.DoCommand(cmd_DialogLexerStylesMap));
  EXPECT_TRUE(Modals.empty());
}

TEST_F(LexerDialogsWindow, TheMapDialogComesByItselfOncePerLexerAndTheme) {
  // Started before Open, because the dialog comes while the files are being opened and would
  // otherwise hold up the test.
  CancelEveryModal();
  TfmMain& W = Open({Dir.Write("b1.bet", "x\n"), Dir.Write("a.alp", "x\n"), Dir.Write("b2.bet", "y\n")});
  // Three files give one dialog: Alpha has its map, and b2.bet does not ask again although the
  // dialog for b1.bet was cancelled.
  EXPECT_EQ(Modals, std::vector<std::string>{"fmLexerStyleMap: Lexer styles mapping - Beta"});
  EXPECT_EQ(W.CurrentFrame()->GetLexerName(), "Beta") << "the document keeps its lexer";

  // The command confirmed: the map file is written and the colours applied.
  StopPoll();
  OnNextModal([](QDialog& D) {
    auto& map = dynamic_cast<TfmLexerStyleMap&>(D);
    map.btnSetNoneClick();
    // btnSetNoneClick changes the selected style only; the first call took Id, and row 1 is Cmt.
    map.ListLex->setCurrentRow(1);
    map.btnSetNoneClick();
    map.accept();
  });
  W.DoCommand(cmd_DialogLexerStylesMap);
  EXPECT_EQ(TTempFolder::Read(GetLexmapFilename("Beta")), "[map]\nId=-\nCmt=-\n");
  EXPECT_EQ(Form->CurrentFrame()->Adapter->GetLexer(), Lexer("Beta"));
}

TEST_F(LexerDialogsWindow, DeletingALexerDetachesTheDocumentsUsingIt) {
  // With a map for Beta, opening b.bet brings up no map dialog, which nothing here would close.
  Dir.Write("data/lexlib/Beta.plim-lexmap", "[map]\nId=-\nCmt=-\n");
  TfmMain& W = Open({Dir.Write("a.alp", "one\n"), Dir.Write("b.bet", "two\n")});
  TEditorFrame* alpha = W.Frames()[0];
  ASSERT_EQ(alpha->GetLexer(), Lexer("Alpha"));
  OnNextModal([this](QDialog& D) {
    auto& lib = dynamic_cast<TfmLexerLib&>(D);
    lib.List->setCurrentRow(0);
    // Deleting asks for confirmation, so the answer is queued before the click.
    Box.Answers = {cIdOk};
    lib.bDelClick();
    // The deletion has already happened by now; leaving by reject does not take it back.
    lib.reject();
  });
  W.DoCommand(cmd_DialogLexerLibrary);
  EXPECT_EQ(Lexer("Alpha"), nullptr);
  EXPECT_EQ(alpha->GetLexer(), nullptr);
  EXPECT_EQ(alpha->Adapter->GetLexer(), nullptr);
  EXPECT_EQ(W.Frames()[1]->GetLexerName(), "Beta");
  // Only Alpha.lcf is gone; Alpha's map file stays behind.
  EXPECT_EQ(LexlibFiles(), (std::vector<std::string>{"Alpha.plim-lexmap", "Beta.lcf", "Beta.plim-lexmap"}));
  // The document is edited and painted as plain text.
  W.SetFrame(*alpha);
  Type(*alpha, u"more ");
  W.UpdateFrame(*alpha, true);
  Pump();
  EXPECT_EQ(alpha->Editor().Text(), u"more one\n");
}

TEST_F(LexerDialogsWindow, DeletingASubLexerKeepsTheDocumentsOfLexersLinkingIt) {
  // HTML needs its linked lexers, so the real ones are copied in before Open loads the library.
  // Their map files come along to keep the map dialog away.
  for (const char* name : {"HTML", "CSS", "JavaScript"})
    for (const char* ext : {".lcf", ".plim-lexmap"})
      fs::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + name + ext,
                    Dir.Path(std::string("data/lexlib/") + name + ext));
  TfmMain& W = Open({Dir.Write("a.html", "<p>x</p>\n<style>\np { color: red }\n</style>\n<b>y</b>\n")});
  TEditorFrame* html = W.CurrentFrame();
  ASSERT_EQ(html->GetLexerName(), "HTML");
  // Parsed and painted while CSS still exists, so the deletion meets a document that has already
  // used it.
  html->Adapter->ParseUpToLine(0, true);
  W.UpdateFrame(*html, false);
  Pump();
  OnNextModal([this](QDialog& D) {
    auto& lib = dynamic_cast<TfmLexerLib&>(D);
    // Found by its text, since the row depends on the other lexers in the list.
    for (int i = 0; i < lib.List->count(); ++i)
      if (lib.List->item(i)->text() == "CSS") lib.List->setCurrentRow(i);
    Box.Answers = {cIdOk};
    lib.bDelClick();
    lib.reject();
  });
  W.DoCommand(cmd_DialogLexerLibrary);
  ASSERT_EQ(Lexer("CSS"), nullptr);
  EXPECT_EQ(html->GetLexerName(), "HTML");
  EXPECT_EQ(html->Adapter->GetLexer(), Lexer("HTML"));
  // Parsed and painted again without the sub-lexer, then edited.
  html->Adapter->ParseUpToLine(0, true);
  W.UpdateFrame(*html, true);
  Pump();
  Type(*html, u"<i>");
  html->Adapter->ParseUpToLine(0, true);
  Pump();
  // The first 11 characters are the typed "<i>" (3) followed by the untouched "<p>x</p>" (8).
  EXPECT_EQ(html->Editor().Text().substr(0, 11), u"<i><p>x</p>");
}

TEST_F(LexerDialogsWindow, ARenamedLexerIsFoundOnceAtTheNextStart) {
  TfmMain& W = Open({Dir.Write("a.alp", "x\n")});
  OnNextModal([](QDialog& D) {
    auto& prop = dynamic_cast<TfmLexerProp&>(D);
    prop.edName->setText("Gamma");
    prop.accept();
  });
  W.DoCommand(cmd_DialogLexerProperties);
  EXPECT_EQ(W.CurrentFrame()->GetLexerName(), "Gamma");
  // Both of Alpha's files moved to the new name; Beta still has no map.
  EXPECT_EQ(LexlibFiles(), (std::vector<std::string>{"Beta.lcf", "Gamma.lcf", "Gamma.plim-lexmap"}));

  Form.reset();
  // The new window reads the lexers from the folder again, so an Alpha.lcf left behind would show
  // up as a third name.
  Open();
  std::vector<std::string> names;
  GetLexerNames(*Form->Lexers(), names, true);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Beta", "Gamma"}));
}

TEST_F(LexerDialogsWindow, RestoreCopiesBackedUpStylesAndNamesLexersNotInTheLibrary) {
  // The backup of an earlier run: Alpha's "Cmt" bold on yellow, and a lexer
  // this installation does not have.
  WriteSetting("lexer styles backup.ini",
               "[Gone]\nExt=g\nNum=1\n0_Name=\"Id\"\n"
               "[Alpha]\nExt=alp\nNum=1\n0_Name=\"Cmt\"\n0_FontColor=clBlack\n0_FontStyles=b\n"
               "0_BgColor=$0000FFFF\n0_FormatType=1\n");
  TfmMain& W = Open({Dir.Write("a.alp", "x\n")});
  OnNextModal([](QDialog& D) {
    auto& restore = dynamic_cast<TfmLexerStylesRestore&>(D);
    // Both lexers start out checked, and Alpha comes first although the backup lists Gone before
    // it.
    EXPECT_EQ(restore.CheckedNames(), (std::vector<std::string>{"Alpha", "Gone"}));
    restore.accept();
  });
  // For the message about Gone; a box without a queued answer fails the test.
  Box.Answers = {cIdOk};
  W.DoCommand(cmd_DialogRestoreLexerStyles);
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot find lexer in library: Gone");

  // A separate manager reads the folder afresh, so these checks see what was saved and not the
  // window's own copy.
  TvdSyntaxManager next;
  next.LoadLexerFolder(GetAppPath(cPathLexlib));
  const TvdSyntaxFormat* cmt = next.FindAnalyzer("Alpha")->Formats().ItemByName("Cmt");
  ASSERT_NE(cmt, nullptr);
  EXPECT_EQ(cmt->Font().Style, fsBold) << "saved to the lexer file";
  EXPECT_EQ(cmt->BgColor(), 0x00FFFFu);
  // The running window's library has the new style too, without a restart.
  EXPECT_EQ(Lexer("Alpha")->Formats().ItemByName("Cmt")->BgColor(), 0x00FFFFu);
}

}  // namespace
}  // namespace palimpa::test
