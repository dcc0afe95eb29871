// The names of the library's lexers and a lexer saved to its file.
#include "app/settings/lexer_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings/app_paths.h"
#include "lexer/syntax_manager.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

// Points the application folders at a temporary folder and saves a lexer there, then loads it into
// a second library to show that it survives the trip. The folders are derived from the path of the
// executable, so data/lexlib is created beside it before InitAppDirs runs.
class LexerLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Dir.Path("data/lexlib"));
    TAppDirsSetup setup;
    setup.ExecutablePath = Dir.Path("palimpa");
    InitAppDirs(setup);
  }
  test::TTempFolder Dir;
};

TEST_F(LexerLibrary, LexerNamesWithAndWithoutHiddenOnes) {
  TvdSyntaxManager lib;
  lib.AddAnalyzer()->SetLexerName("C");
  TLibSyntAnalyzer* hidden = lib.AddAnalyzer();
  hidden->SetLexerName("Hidden");
  hidden->SetInternal(true);
  std::vector<std::string> names;
  GetLexerNames(lib, names, false);
  EXPECT_EQ(names, (std::vector<std::string>{"C"}));
  // Emptied so that the second result stands on its own.
  names.clear();
  GetLexerNames(lib, names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"C", "Hidden"}));
}

TEST_F(LexerLibrary, LexerIsSavedToItsFileInTheLexerFolder) {
  TvdSyntaxManager lib;
  TLibSyntAnalyzer* a = lib.AddAnalyzer();
  // A slash cannot be part of a file name, so the file uses an underscore; the real name is kept
  // inside it.
  a->SetLexerName("My/Lexer");
  SaveLexerToFile(a);
  const std::string file = Dir.Path("data/lexlib/My_Lexer.lcf");
  ASSERT_TRUE(std::filesystem::exists(file));
  TvdSyntaxManager again;
  TLibSyntAnalyzer* b = again.AddAnalyzer();
  b->LoadFromFile(file);
  EXPECT_EQ(b->LexerName(), "My/Lexer");
  // A null lexer is accepted.
  SaveLexerToFile(nullptr);
}

}  // namespace
}  // namespace palimpa
