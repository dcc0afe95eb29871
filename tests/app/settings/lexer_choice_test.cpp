// Choosing a lexer by file name: filetypes.json, then the extension lists.
#include "app/settings/lexer_choice.h"

#include <gtest/gtest.h>

#include "lexer/syntax_manager.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa {
namespace {

class LexerChoice : public test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Comes first and claims py and txt, to show that an internal lexer is passed over: x.PY still
    // gets Python and a.txt gets nothing.
    Add("Hidden", "py txt", true);
    Add("Gz", "gz", false);
    Add("TarGz", "tar.gz", false);
    // The slash marks a whole file name instead of an extension.
    Add("Make", "mk /makefile", false);
    Add("Python", "py pyw", false);
    Add("C", "c h", false);
    Add("Cpp", "cpp hpp inc", false);
    // Shares inc with Cpp, which was added earlier and therefore wins.
    Add("Pascal", "pas inc", false);
    Add("Markdown", "md markdown", false);
    Add("Empty", "", false);
  }
  void Add(const char* AName, const char* AExt, bool AInternal) {
    TLibSyntAnalyzer* a = Lib.AddAnalyzer();
    a->SetLexerName(AName);
    a->SetExtentions(AExt);
    a->SetInternal(AInternal);
  }
  std::string Chosen(const std::string& AFile, std::string* AError = nullptr) {
    const TvdSyntAnalyzer* a = GetLexerForFilename(Lib, AFile, AError);
    return a ? a->LexerName() : "(none)";
  }
  TvdSyntaxManager Lib;
};

TEST_F(LexerChoice, ByExtensionListsWithoutFiletypes) {
  // The double extension beats the plain gz although Gz was added first. A dot in a folder name
  // does not count, so "dir.c/readme" has no extension.
  const std::pair<const char*, const char*> cases[] = {{"/src/Archive.TAR.GZ", "TarGz"},
                                                       {"a.gz", "Gz"},
                                                       {"/src/Makefile", "Make"},
                                                       {"notes", "(none)"},
                                                       {"x.PY", "Python"},
                                                       {"a.c", "C"},
                                                       {"a.cpp", "Cpp"},
                                                       {"dir.c/readme", "(none)"},
                                                       {"a.txt", "(none)"},
                                                       {"x.inc", "Cpp"}};
  for (const auto& [file, lexer] : cases) EXPECT_EQ(Chosen(file), lexer) << file;
}

TEST_F(LexerChoice, FiletypesJsonWinsAndMatchesNamesWithCase) {
  // Lexer names are matched in any case, so "pascal" finds Pascal, while the file names on the
  // left must match exactly.
  WriteSetting("filetypes.json", R"({"*.inc": "pascal", "makefile": "Python", "*.txt": "NoSuchLexer",
                                     "special.py": "C"})");
  EXPECT_EQ(Chosen("/x/x.inc"), "Pascal");
  EXPECT_EQ(Chosen("/x/Makefile"), "Make");  // "makefile" does not match
  EXPECT_EQ(Chosen("/x/makefile"), "Python");
  EXPECT_EQ(Chosen("a.txt"), "(none)");  // a named lexer that is missing: none at all
  EXPECT_EQ(Chosen("/p/special.py"), "C");
  EXPECT_EQ(Chosen("other.py"), "Python");
}

TEST_F(LexerChoice, BrokenFiletypesIsReportedAndSkipped) {
  WriteSetting("filetypes.json", R"({"*.inc": "Pascal")");
  std::string error;
  // The rule for inc stands before the error but is not used either, so the lists decide.
  EXPECT_EQ(Chosen("x.inc", &error), "Cpp");
  EXPECT_NE(error.find("filetypes.json: line 1"), std::string::npos) << error;
}

TEST_F(LexerChoice, DialogFilterAndFirstExtension) {
  const TvdSyntAnalyzer& md = *Lib.FindAnalyzer("Markdown");
  EXPECT_EQ(LexerDialogFilter(md, "All files"), "Markdown (md markdown)|*.md;*.markdown;|All files|*|");
  EXPECT_EQ(LexerDialogFilter(md, ""), "Markdown (md markdown)|*.md;*.markdown;|");
  // Without extensions the whole filter is empty, even the part for all files.
  EXPECT_EQ(LexerDialogFilter(*Lib.FindAnalyzer("Empty"), "All files"), "");
  EXPECT_EQ(LexerFirstExtension(md), "md");
  EXPECT_EQ(LexerFirstExtension(*Lib.FindAnalyzer("Gz")), "gz");
}

TEST(SpaceList, WholeWordsOnly) {
  EXPECT_TRUE(IsWordInSpaceList("c", "cpp c h"));
  // A word that is only the start of another does not count, nor does the empty word or one in
  // another case.
  EXPECT_FALSE(IsWordInSpaceList("cp", "cpp c h"));
  EXPECT_FALSE(IsWordInSpaceList("", "cpp"));
  EXPECT_FALSE(IsWordInSpaceList("C", "cpp c h"));
}

}  // namespace
}  // namespace palimpa
