// The lexer library: naming, lookup by lexer name, clearing, library files
// and sub-lexer links across lexer files.
#include "lexer/syntax_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace palimpa {
namespace {

// Runs a lexer library through its whole life: adding and removing definitions, looking them up,
// saving them as text, loading that text back and reading a folder of files. Each test builds its
// own manager, so names and counts start from nothing. Definitions are reached through the
// pointers AddAnalyzer returns or by index in the order they were added. Links between lexers are
// checked from both ends and, for separately loaded files, only after an explicit resolving call.
TEST(SyntaxManager, NamesDefinitionsAndClears) {
  TvdSyntaxManager lib;
  int changes = 0;
  lib.OnChange = [&](TvdSyntaxManager&) { ++changes; };
  EXPECT_FALSE(lib.Modified());
  EXPECT_EQ(lib.AddAnalyzer()->Name(), "SyntAnal1");
  EXPECT_EQ(lib.AddAnalyzer()->Name(), "SyntAnal2");
  EXPECT_TRUE(lib.Modified());
  lib.Clear();
  // The count covers both additions and the clear, so a notification for each definition would
  // push it past 1.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(lib.AnalyzerCount(), 0);
  EXPECT_TRUE(lib.Modified());
  // Numbering depends on the names in use, not on a running counter: after Clear the next name is
  // SyntAnal1 again, not SyntAnal3.
  EXPECT_EQ(lib.AddAnalyzer()->Name(), "SyntAnal1");
  // Only index 0 exists here; an index out of range gives null instead of failing.
  EXPECT_EQ(lib.Analyzers(5), nullptr);
}

TEST(SyntaxManager, FindsByLexerNameIgnoringAsciiCaseFirstMatchWins) {
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* markdown = lib.AddAnalyzer();
  markdown->SetLexerName("Markdown");
  // The lookup of "markdown" below matches this name exactly, yet the first definition must be
  // found: order counts for more than an exact match in case.
  lib.AddAnalyzer()->SetLexerName("markdown");
  TLibSyntAnalyzer* umlaut = lib.AddAnalyzer();
  umlaut->SetLexerName("\xc3\x84rger");  // Ärger
  EXPECT_EQ(lib.FindAnalyzer("markdown"), markdown);
  EXPECT_EQ(lib.FindAnalyzer("MARKDOWN"), markdown);
  // The two bytes of the first letter are the same as in the stored name; only the ASCII letters
  // after it differ in case.
  EXPECT_EQ(lib.FindAnalyzer("\xc3\x84RGER"), umlaut);
  EXPECT_EQ(lib.FindAnalyzer("\xc3\xa4rger"), nullptr) << "non-ASCII letters compare exactly";
  EXPECT_EQ(lib.FindAnalyzer("Pascal"), nullptr);
}

TEST(SyntaxManager, RemovingOneDefinitionKeepsTheOthersInOrderAndUnlinksIt) {
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* a = lib.AddAnalyzer();
  TLibSyntAnalyzer* b = lib.AddAnalyzer();
  TLibSyntAnalyzer* c = lib.AddAnalyzer();
  TvdSubAnalyzerRule* rule = a->SubAnalyzers().Add();
  rule->SetSyntAnalyzer(b);
  // The middle definition is taken out while a rule of the first still points to it. The link must
  // become null, or the rule would go on naming a definition the library no longer lists.
  lib.RemoveAnalyzer(b);
  ASSERT_EQ(lib.AnalyzerCount(), 2);
  EXPECT_EQ(lib.Analyzers(0), a);
  EXPECT_EQ(lib.Analyzers(1), c);
  EXPECT_EQ(rule->SyntAnalyzer(), nullptr);
}

TEST(SyntaxManager, LibraryFileRoundTripKeepsSubLexerLinks) {
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* html = lib.AddAnalyzer();
  html->SetLexerName("HTML");
  TLibSyntAnalyzer* script = lib.AddAnalyzer();
  script->SetLexerName("Script");
  TvdSubAnalyzerRule* rule = html->SubAnalyzers().Add();
  rule->SetStartExpression("<script>");
  rule->SetSyntAnalyzer(script);  // a reference to a definition listed later
  const std::string text = lib.SaveToString();
  EXPECT_NE(text.find("  object SyntAnal1: TLibSyntAnalyzer\r\n"), std::string::npos);
  // The link is written as the component name SyntAnal2, not as the lexer name "Script".
  EXPECT_NE(text.find("        SyntAnalyzer = SyntAnal2\r\n"), std::string::npos);

  TvdSyntaxManager back;
  back.LoadFromString(text);
  ASSERT_EQ(back.AnalyzerCount(), 2);
  EXPECT_EQ(back.Analyzers(0)->Name(), "SyntAnal1");
  TvdSyntAnalyzer* linked = back.Analyzers(0)->SubAnalyzers().Items(0)->SyntAnalyzer();
  EXPECT_EQ(linked, back.Analyzers(1));
  // The linked definition also knows who uses it, so loading has to restore both directions.
  EXPECT_EQ(back.Analyzers(1)->Masters(), std::vector<TvdSyntAnalyzer*>{back.Analyzers(0)});
  // Saving what was loaded must give the same bytes: names, order, line ends and links.
  EXPECT_EQ(back.SaveToString(), text);
}

TEST(SyntaxManager, ReadErrorsNameTheLexer) {
  TvdSyntaxManager lib;
  std::vector<std::string> questions;
  lib.ReadErrorPrompt = [&](const std::string& message) {
    questions.push_back(message);
    // Yes means the error is ignored and reading goes on, which is why the definition with the
    // unknown property still arrives.
    return recYes;
  };
  lib.LoadFromString(
      "object L: TvdSyntaxManager\n"
      "  object A: TLibSyntAnalyzer\n    LexerName = 'a'\n  end\n"
      "  object A: TLibSyntAnalyzer\n    Bogus = 1\n  end\n"
      "end\n");
  ASSERT_EQ(lib.AnalyzerCount(), 2);
  EXPECT_EQ(lib.Analyzers(1)->Name(), "LibSyntAnalyzer1") << "a name already taken is replaced";
  ASSERT_EQ(questions.size(), 1u);
  // The message carries the replacement name, so the new name is already set when the property is
  // read.
  EXPECT_EQ(questions[0], "Error in lexer: LibSyntAnalyzer1. Unknown property: \"Bogus\"\r\nIgnore this error?");

  // The library's own events are known (and never bound); every other line
  // of the library object is offered to the policy.
  TvdSyntaxManager empty;
  questions.clear();
  // The copied handler still refers to the same questions vector, which is why it is emptied
  // first.
  empty.ReadErrorPrompt = lib.ReadErrorPrompt;
  empty.LoadFromString(
      "object L: TvdSyntaxManager\n  OnChange = LibChange\n  OnLexerChanged = LibLexerChanged\n"
      "  Bogus = 1\n  Other = 2\nend\n");
  EXPECT_EQ(questions, (std::vector<std::string>{"Unknown property: \"Bogus\"\r\nIgnore this error?",
                                                 "Unknown property: \"Other\"\r\nIgnore this error?"}));
}

TEST(SyntaxManager, SubLexerLinksAcrossLexerFilesResolveOnceAllAreLoaded) {
  // Each lexer file is loaded into its own definition; a file may name a
  // sub-lexer that is loaded after it, by component name or by lexer name.
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* html = lib.AddAnalyzer();
  html->LoadFromString(
      "object SyntAnal1: TLibSyntAnalyzer\n"
      "  SubAnalyzers = <\n    item\n      StartExpression = '<script>'\n      SyntAnalyzer = JavaScript\n"
      "    end>\n  LexerName = 'HTML'\nend\n");
  // No definition called JavaScript exists yet. The link stays null, but the name has to be
  // remembered for the resolving call below.
  EXPECT_EQ(html->SubAnalyzers().Items(0)->SyntAnalyzer(), nullptr);
  TLibSyntAnalyzer* js = lib.AddAnalyzer();
  js->LoadFromString("object SyntAnal2: TLibSyntAnalyzer\n  LexerName = 'JavaScript'\nend\n");
  lib.ResolveSubLexerLinks();
  EXPECT_EQ(html->SubAnalyzers().Items(0)->SyntAnalyzer(), js);
  // The link was found by the lexer name JavaScript but is saved under the component name.
  EXPECT_NE(html->SaveToString().find("SyntAnalyzer = SyntAnal2"), std::string::npos);
}

TEST(SyntaxManager, LoadsAFolderOfLexerFilesAndReportsTheBadOnes) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("lexlib_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(PALIMPA_SOURCE_DIR) / "data/lexlib/C++.lcf", dir / "C++.lcf");
  // The closing "end" is left out to make the load fail. The temporary stream closes at the end of
  // the statement, so the file is complete on disk before the folder is read.
  std::ofstream(dir / "Broken.lcf") << "object X: TLibSyntAnalyzer\n  LexerName = 'Broken'\n";
  std::ofstream(dir / "Markdown.lcf") << "object X: TLibSyntAnalyzer\n  LexerName = 'Markdown'\nend\n";
  std::ofstream(dir / "notes.txt") << "not a lexer";
  TvdSyntaxManager lib;
  const std::vector<std::string> failures = lib.LoadLexerFolder(dir.string());
  ASSERT_EQ(failures.size(), 1u);
  // rfind with position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(failures[0].rfind("Broken.lcf: ", 0), 0u) << failures[0];
  // Three .lcf files give three definitions; notes.txt adds neither a definition nor a failure.
  EXPECT_EQ(lib.AnalyzerCount(), 3) << "the failed file keeps its definition";
  EXPECT_NE(lib.FindAnalyzer("markdown"), nullptr);
  EXPECT_NE(lib.FindAnalyzer("C++"), nullptr);
  // A folder that does not exist is reported as one failure entry, not as an exception.
  EXPECT_EQ(lib.LoadLexerFolder((dir / "missing").string()).size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace palimpa
