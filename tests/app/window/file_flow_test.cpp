// Files reaching the main window: the command line (line and column, flags,
// folders, missing names), later starts and drops (with a modal dialog in
// the way), and what a file remembers through a close and a reopen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <chrono>

#include "app/documents/file_history.h"
#include "lexer/adapter/adapter_vandor.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

class FileFlow : public MainWindow {
 protected:
  // "x,y" of the first caret, from 0.
  static std::string Caret(TEditorFrame& F) {
    const TKwCaretItem* C = F.Editor().Carets.Items(0);
    return C ? std::to_string(C->PosX) + "," + std::to_string(C->PosY) : "-";
  }
  // The carets of all tabs, and which tabs are read-only ("r").
  std::string Carets() {
    std::string r;
    for (TEditorFrame* F : Form->Frames()) r += (r.empty() ? "" : " ") + Caret(*F) + (F->GetReadOnly() ? "r" : "");
    return r;
  }
  static std::string Numbered(int ACount) {
    std::string r;
    for (int i = 1; i <= ACount; ++i) r += "line " + std::to_string(i) + (i < ACount ? "\n" : "");
    return r;
  }
  // Files dropped at a point of the screen, as the window gets them.
  static void Drop(TfmMain& W, const std::vector<std::string>& ANames, QPoint AScreen) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& N : ANames) urls << QUrl::fromLocalFile(QString::fromStdString(N));
    data.setUrls(urls);
    const QPoint at = W.mapFromGlobal(AScreen);
    // The drag enters first: it makes the window the drop's target.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&W, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&W, &drop);
  }
  static QPoint CentreOfGroup(TfmMain& W, int AGroup) {
    TControlHost* H = W.Groups().Pages(AGroup).Host();
    const TPixelPoint P = H->ClientToScreen({H->ClientWidth() / 2, H->ClientHeight() / 2});
    return {P.X, P.Y};
  }
  // The shipped C++ lexer, the only one the window's library finds.
  void CopyCppLexer() {
    for (const char* ext : {".lcf", ".plim-lexmap"})
      std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++" + ext,
                                 Dir.Path(std::string("data/lexlib/C++") + ext));
  }
  void Forget() {
    for (TEditorFrame* F : Form->Frames()) F->Editor().SetModified(false);
    Form.reset();
  }
};

TEST_F(FileFlow, CommandLineFilesGetTheirLineColumnAndFlags) {
  Dir.Write("a.txt", Numbered(200));
  Dir.Write("b.txt", Numbered(3));
  Dir.Write("c.txt", Numbered(2) + "\n");
  Dir.Write("log-12:30", Numbered(5));
  std::filesystem::create_directories(Dir.Path("sub"));
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    std::vector<int> Answers;  // to the questions asked, in order
    const char* Tabs;
    const char* Carets;  // per tab; "r": read-only
  };
  const TCase cases[] = {
      {"line and column", {"a.txt:10:5"}, {}, "1:a.txt", "4,9"},
      {"line only", {"a.txt:3"}, {}, "1:a.txt", "0,2"},
      {"past the end of the text and of the line", {"b.txt:99:99"}, {}, "1:b.txt", "6,2"},
      {"past the end, after a final line end", {"c.txt:5"}, {}, "1:c.txt", "0,1"},
      {"a colon in an existing name", {"log-12:30"}, {}, "1:log-12:30", "0,0"},
      {"a colon in the name, then a line", {"log-12:30:4"}, {}, "1:log-12:30", "0,3"},
      {"a folder is skipped", {"sub", "b.txt"}, {}, "1:b.txt", "0,0"},
      {"read-only, for every file", {"--ro", "a.txt", "b.txt:2"}, {}, "1:a.txt 1:b.txt", "0,0r 0,1r"},
      {"missing, Cancel", {"new.txt"}, {cIdCancel}, "1:Untitled", "0,0"},
      {"missing, OK creates it", {"new.txt:3", "b.txt"}, {cIdOk}, "1:new.txt 1:b.txt", "0,0 0,0"},
      {"missing folder: said, nothing opened", {"nodir/x.txt"}, {cIdOk, cIdOk}, "1:Untitled", "0,0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(Dir.Path("new.txt"));
    Box.Shown.clear();
    Box.Answers.assign(c.Answers.begin(), c.Answers.end());
    std::vector<std::string> args;
    for (const std::string& a : c.Args) args.push_back(a.rfind("--", 0) == 0 ? a : Dir.Path(a));
    TfmMain& W = Open(args);
    EXPECT_EQ(Tabs(), c.Tabs);
    EXPECT_EQ(Carets(), c.Carets);
    EXPECT_EQ(Box.Shown.size(), c.Answers.size());
    if (!Box.Shown.empty()) {
      EXPECT_EQ(Box.Shown[0].Text.rfind("File not found:\r", 0), 0u) << Box.Shown[0].Text;
    }
    // The caret's line is on the screen.
    TKwSynEdit& E = W.CurrentFrame()->Editor();
    const int y = E.Carets.Items(0)->PosY;
    EXPECT_LE(E.LineTop(), y);
    EXPECT_GE(E.LineBottom, y);
    Forget();
  }
  EXPECT_EQ(TTempFolder::Read(Dir.Path("new.txt")), "");
  EXPECT_FALSE(std::filesystem::exists(Dir.Path("nodir")));
}

TEST_F(FileFlow, DropsOpenInTheGroupUnderThePoint) {
  const std::string a = Dir.Write("a.txt", "a"), b = Dir.Write("b.txt", "b"), c = Dir.Write("c.txt", "c");
  std::filesystem::create_directories(Dir.Path("folder"));
  // Dropped before the window first shows: opened after the command line's
  // own flags took effect, never read-only.
  BeforeShow = [&](TfmMain& W) { W.FormDropFiles({c}, {}); };
  TfmMain& W = Open({"--ro"});
  EXPECT_EQ(Tabs(), "1:c.txt");
  W.DoCommand(cmd_Groups2GroupsVert);
  Pump();
  Drop(W, {a, Dir.Path("folder"), b, Dir.Path("gone.txt")}, CentreOfGroup(W, 2));
  EXPECT_EQ(Tabs(), "1:c.txt 2:a.txt 2:b.txt");
  EXPECT_EQ(Carets(), "0,0 0,0 0,0");
  // Onto the first group; an open file is activated, not loaded twice.
  Drop(W, {a}, CentreOfGroup(W, 1));
  EXPECT_EQ(Tabs(), "1:c.txt 2:a.txt 2:b.txt");
  EXPECT_EQ(W.CurrentFrame()->TabCaption, "a.txt");
  // A later start without "--ro" hands over writable files.
  THandOverMessage m;
  m.Files = ParseCommandLine({Dir.Write("d.txt", "d")}, Dir.Path()).Files;
  W.HandOverFiles(m);
  EXPECT_FALSE(W.CurrentFrame()->GetReadOnly());
  // Shown again, the window runs no step of its start again.
  W.hide();
  W.show();
  Pump();
  EXPECT_EQ(Tabs(), "1:c.txt 2:a.txt 2:b.txt 2:d.txt");
  EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(FileFlow, HandOversAndDropsWaitForAModalDialog) {
  const std::string a = Dir.Write("a.txt", Numbered(5)), b = Dir.Write("b.txt", "b"), c = Dir.Write("c.txt", "c");
  TfmMain& W = Open();
  QDialog dialog(&W);
  dialog.setModal(true);
  dialog.show();
  Pump();
  ASSERT_TRUE(W.OutsideFilesWait());
  THandOverMessage m;
  m.Files = ParseCommandLine({a + ":2", Dir.Path("gone.txt")}, Dir.Path()).Files;
  m.ReadOnly = true;
  W.HandOverFiles(m);
  W.FormDropFiles({b}, CentreOfGroup(W, 1));
  Pump();
  // Nothing opened or asked behind the dialog.
  EXPECT_EQ(Tabs(), "1:Untitled");
  EXPECT_TRUE(Box.Shown.empty());
  Box.Answers = {cIdCancel};  // "File not found" for gone.txt, once the dialog is gone
  dialog.hide();
  Pump();
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");
  // The later start's "--ro" and line are its files'; the drop is writable.
  EXPECT_EQ(Carets(), "0,1r 0,0");
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "File not found:\r" + Dir.Path("gone.txt") + "\r\rCreate it?");
  // Without a dialog they open at once.
  THandOverMessage later;
  later.Files = ParseCommandLine({c}, Dir.Path()).Files;
  W.HandOverFiles(later);
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt 1:c.txt");
}

// A start that hands its files over while the window asks about an earlier
// start's missing file waits until that earlier start's files are all open.
TEST_F(FileFlow, AHandOverDuringAQuestionRunsAfterTheOneAsking) {
  const std::string a = Dir.Write("a.txt", "a"), b = Dir.Write("b.txt", "b");
  TfmMain& W = Open();
  class TBoxWithAHandOver final : public TMessageBox {
   public:
    std::function<void()> During;
    int Show(const std::string&, const std::string&, int) override {
      if (auto f = std::exchange(During, nullptr)) f();
      return cIdCancel;
    }
  } box;
  THandOverMessage first, second;
  first.Files = ParseCommandLine({Dir.Path("gone.txt"), a}, Dir.Path()).Files;
  second.Files = ParseCommandLine({b}, Dir.Path()).Files;
  box.During = [&] { W.HandOverFiles(second); };
  SetAppMessageBox(&box);
  W.HandOverFiles(first);
  SetAppMessageBox(&Box);
  EXPECT_EQ(Tabs(), "1:a.txt 1:b.txt");
}

// Reopening keeps the lexer the user chose and the read-only mode.
TEST_F(FileFlow, ReopenKeepsTheChosenLexerAndReadOnly) {
  CopyCppLexer();
  TfmMain& W = Open({Dir.Write("a.cpp", "int x;\n")});
  TEditorFrame& F = *W.CurrentFrame();
  ASSERT_EQ(F.GetLexerName(), "C++");
  F.SetLexer(nullptr);
  F.SetReadOnly(true);
  W.DoCommand(cmd_FileReopen);
  EXPECT_EQ(F.GetLexerName(), "");
  EXPECT_TRUE(F.GetReadOnly());
  EXPECT_EQ(W.StatusText(TfmMain::cStatusMessageCell), "[Read Only] Re-opened: a.cpp");
}

// Caret, folds, encoding and view options of a file come back when it is
// opened again, after a tab close and after the program's close.
TEST_F(FileFlow, PerFileHistoryThroughCloseAndReopen) {
  CopyCppLexer();
  // "\xdf" is a Cyrillic letter in CP1251 and no UTF-8.
  const std::string file = Dir.Write("a.cpp", "int f() {\n  return 1;\n}\nint g() {\n  return 2;\n}\n// \xdf\n");
  auto parse = [](TEditorFrame& F) { F.Adapter->ParseUpToLine(F.Editor().GetStrings().Count(), true); };
  for (const char* how : {"tab closed", "program closed"}) {
    SCOPED_TRACE(how);
    std::filesystem::remove(Dir.Path("settings/history files.json"));
    TfmMain& W = Open({file});
    TEditorFrame& F = *W.CurrentFrame();
    ASSERT_EQ(F.GetLexerName(), "C++");
    W.DoCommand(2756);  // reload as cp1251
    parse(F);
    ASSERT_EQ(F.Editor().FoldRanges.Count(), 2);
    F.Editor().DoRangeFold(1);
    F.Editor().DoCaretSingle(3, 6);
    F.Editor().SetOptTabSize(3);
    if (std::string(how) == "tab closed") {
      W.DoCommand(cmd_FileCloseTab);
      EXPECT_EQ(Tabs(), "1:Untitled");
      EXPECT_EQ(W.RecentFiles(), std::vector<std::string>{file});
    } else {
      EXPECT_TRUE(W.close());
    }
    Open({file});
    TEditorFrame& G = *Form->CurrentFrame();
    EXPECT_EQ(G.GetEncodingName(), "CP1251");
    EXPECT_EQ(G.Editor().GetStrings().GetLine(6), u"// \u042F");
    EXPECT_FALSE(G.Modified);
    EXPECT_EQ(Caret(G), "3,6");
    EXPECT_EQ(G.Editor().OptTabSize(), 3);
    // Folds wait for the first parse.
    EXPECT_EQ(G.FoldingToRestore, "3,");
    parse(G);
    EXPECT_EQ(G.FoldingToRestore, "");
    ASSERT_EQ(G.Editor().FoldRanges.Count(), 2);
    EXPECT_TRUE(G.Editor().FoldRanges.Items(1).Folded);
    EXPECT_FALSE(G.Editor().FoldRanges.Items(0).Folded);
    Forget();
  }
}

// At the close the per-file history of all tabs is one read and one write:
// a file that does not parse is said once, and kept as it is.
TEST_F(FileFlow, PerFileHistoryOfAllTabsIsOneReadAtTheClose) {
  const std::string broken = Dir.Write("settings/history files.json", "{ broken");
  // Opening says it too (the unanswered boxes close as with Esc).
  TfmMain& W = Open({Dir.Write("a.txt", "a"), Dir.Write("b.txt", "b"), Dir.Write("c.txt", "c")});
  ASSERT_FALSE(Box.Shown.empty());
  Box.Shown.clear();
  Box.Answers = {cIdOk};
  EXPECT_TRUE(W.close());
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Cannot read/parse config:\r" + broken);
  EXPECT_EQ(TTempFolder::Read(broken), "{ broken");
}

// history.json: written when the window closes, read when the next one
// first shows; a file that does not parse is said, kept aside and replaced.
TEST_F(FileFlow, WindowHistoryThroughAClose) {
  const std::string a = Dir.Write("a.txt", "a");
  TfmMain& W = Open({a});
  W.DoCommand(cmd_Groups2GroupsVert);
  W.setGeometry(120, 130, 700, 500);
  W.DoCommand(cmd_FileCloseTab);
  EXPECT_TRUE(W.close());
  const std::string text = TTempFolder::Read(Dir.Path("settings/history.json"));
  EXPECT_NE(text.find("\"groups\": 2"), std::string::npos) << text;
  EXPECT_NE(text.find("\"session\": \"history session.json\""), std::string::npos) << text;
  TfmMain& W2 = Open();
  EXPECT_EQ(W2.Groups().Mode(), gm2v);
  EXPECT_EQ(W2.RecentFiles(), std::vector<std::string>{a});
  EXPECT_EQ(W2.geometry().size(), QSize(700, 500));
  Forget();
  Dir.Write("settings/history.json", "{ broken");
  std::filesystem::remove(SessionPath());  // it keeps a layout of its own
  Box.Answers = {cIdOk};
  TfmMain& W3 = Open();
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text.rfind("Cannot read/parse config:\r" + Dir.Path("settings/history.json"), 0), 0u);
  EXPECT_EQ(W3.Groups().Mode(), gmOne);
  EXPECT_TRUE(W3.RecentFiles().empty());
  Box.Answers = {cIdOk};  // told that the broken file was kept aside
  EXPECT_TRUE(W3.close());
  EXPECT_EQ(TTempFolder::Read(Dir.Path("settings/history.json.bad")), "{ broken");
  EXPECT_NE(TTempFolder::Read(Dir.Path("settings/history.json")).find("\"groups\": 1"), std::string::npos);
}

}  // namespace
}  // namespace palimpa::test
