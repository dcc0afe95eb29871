// The frame's lexer: chosen by file name, refused for big files, kept by a
// reload, remembered per file; with a lexer the top line and the folded
// ranges wait for the end of the first parse.
#include "app/documents/file_history.h"
#include "app/documents/text_commands.h"
#include "app/settings/option_records.h"
#include "tests/app/documents/documents_fixture.h"
#include "tests/app/documents/lexer_library_fixture.h"

namespace palimpa::test {
namespace {

class FoldsOnLines final : public TEditorFoldRanges {
 public:
  std::vector<int> Starts;
  std::vector<bool> Flags;
  int Count() const override { return int(Starts.size()); }
  int StartLine(int I) const override { return Starts[size_t(I)]; }
  bool Folded(int I) const override { return Flags[size_t(I)]; }
  void SetFolded(int I, bool F) override { Flags[size_t(I)] = F; }
  int RangeWithPlusAtLine(int L) const override {
    for (size_t i = 0; i < Starts.size(); ++i)
      if (Starts[i] == L) return int(i);
    return -1;
  }
};

class FrameLexer : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Setup.Library = Lexers.Library();
  }
  TTestLexers Lexers{{{"Python", "py"}, {"Markdown", "md"}}};
};

TEST_F(FrameLexer, ChosenByNameRefusedWhenBigKeptByAReload) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "x = " + std::to_string(i) + "\n";
  const std::string path = Dir.Write("a.py", text);
  TEditorFrame& F = NewFrame();
  std::vector<std::string> assigned;
  F.OnLexerAssign = [&](TEditorFrame&, TvdSyntAnalyzer* L) { assigned.push_back(L ? "lexer" : "none"); };
  F.DoFileOpen(path, true);
  EXPECT_EQ(F.GetLexerName(), "Python");
  // The user's choice survives a reload, with one assignment only.
  F.SetLexer(Lexers.Find("Markdown"));
  assigned.clear();
  F.DoFileReload();
  EXPECT_EQ(F.GetLexerName(), "Markdown");
  EXPECT_TRUE(assigned.empty());
  // Files of ui_max_size_lexer megabytes or more get none.
  AppUiOps.ui_max_size_lexer = 0;
  TEditorFrame& G = NewFrame();
  G.DoFileOpen(path, true);
  EXPECT_EQ(G.GetLexer(), nullptr);
}

// Every lexer a frame takes has its style map checked first (the check may
// offer the map dialog); a lexer refused for the file's size is not.
TEST_F(FrameLexer, StyleMapIsCheckedBeforeALexerIsTaken) {
  std::vector<std::string> checked;
  Setup.CheckLexerStylesMap = [&](TvdSyntAnalyzer& L) {
    checked.push_back(&L == Lexers.Find("Python") ? "Python" : "other");
  };
  TEditorFrame& F = NewFrame();
  F.DoFileOpen(Dir.Write("a.py", "x = 1\n"), true);
  F.SetLexer(Lexers.Find("Python"));
  F.SetLexer(nullptr);
  F.SetLexer(Lexers.Find("Markdown"));
  EXPECT_EQ(checked, (std::vector<std::string>{"Python", "other"}));
  AppUiOps.ui_max_size_lexer = 0;
  F.SetLexer(Lexers.Find("Python"));
  EXPECT_EQ(checked.size(), 2u);
}

TEST_F(FrameLexer, TopLineAndFoldsWaitForTheParse) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  const std::string path = Dir.Write("b.py", text);
  FoldsOnLines folds;
  folds.Starts = {3, 10, 40};
  folds.Flags = {false, true, true};
  auto withFolds = [&](TEditorFrame& F) { F.FoldRangesOf = [&](TKwSynEdit&) { return &folds; }; };
  TEditorFrame& F = NewFrame();
  withFolds(F);
  F.DoFileOpen(path, true);
  F.Editor().SetLineTop(60);
  ASSERT_GT(F.Editor().LineTop(), 0);
  DoSaveHistory(F);

  folds.Flags = {false, false, false};
  TEditorFrame& G = NewFrame();
  withFolds(G);
  G.Editor().OnCommand = [&](TKwSynEdit&, int ACmd, const std::string&, bool&) {
    if (ACmd == 1029) folds.Flags = {false, false, false};
  };
  G.DoFileOpen(path, true);
  EXPECT_EQ(G.FoldingToRestore, "10,40,");
  EXPECT_EQ(G.TopLineToRestore, F.Editor().LineTop());
  EXPECT_EQ(folds.Flags, (std::vector<bool>{false, false, false}));
  G.DoRestoreFolding();  // the first parse ended
  EXPECT_EQ(folds.Flags, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(G.FoldingToRestore, "");
  EXPECT_EQ(G.TopLineToRestore, 0);
}

}  // namespace
}  // namespace palimpa::test
