// The parse dump and the dump tool: lines are never cut, token texts show
// every character unambiguously, and the tool says what it cannot find.
#include "lexer/parse_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "lexer_dump_fixture.h"
#include "tests/lexer/lexlib/lexlib_cases.h"

namespace palimpa {
namespace {

// Checks the dump at three levels: the quoting of one token text, the listing of a whole parse,
// and the tool run over a file. The first two call the library on texts built in memory. The tool
// tests go through a fixture that writes a small Python file, empties both output strings before
// each run and removes the file afterwards.
TEST(ParseDump, TextsShowEveryCharacterUnambiguously) {
  struct TCase {
    std::u16string Text;
    int Max;
    const char* Quoted;
  };
  // A Max of 0 means no cut; a positive one keeps that many characters and adds dots. The second
  // text passes its length, 6, because a plain literal would end at the embedded zero.
  const TCase cases[] = {
      {u"tab\t line\n cr\r \"q\" \\", 0, R"("tab\t line\n cr\r \"q\" \\")"},
      {std::u16string(u"a\0b\x01\x1F\x7F", 6), 0, R"("a\x00b\x01\x1F\x7F")"},
      {u"\xD83D\xDE00 \xD800 \xDC00 é", 0, "\"\xF0\x9F\x98\x80 \\u{D800} \\u{DC00} \xC3\xA9\""},
      // The cut counts characters, a pair as one.
      {u"\xD83D\xDE00\xD83D\xDE00\xD83D\xDE00", 2, "\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80...\""},
      {u"abcdef", 3, R"("abc...")"},
  };
  for (const TCase& c : cases) EXPECT_EQ(QuoteDumpText(c.Text, c.Max), c.Quoted) << testing::U8(c.Text);
}

// A range line of large indexes comes out whole.
TEST(ParseDump, RangeLinesOfLargeIndexesAreWhole) {
  std::string text = "int f() {\n";
  for (int i = 0; i < 12000; ++i) text += "  x;\n";
  text += "  g({\n  });\n}\n";
  auto parsed = testing::ParseText(testing::ShippedLexer("C++"), testing::U16(text));
  // The head "int f() {" gives tokens 0 to 4 and the 12000 lines two each, up to 24004. Then g is
  // 24005, "(" is 24006 and the inner braces are 24007 and 24008, the five-digit indexes expected
  // below.
  const std::string dump = DumpParseResults(*parsed->Client, {false, true, false, false, 40});
  EXPECT_NE(dump.find("\nrange 1 tokens 24007..24008 cond 24007..24008 ident 24007 parent 0 Block name \"{\"\n"),
            std::string::npos)
      << dump;
}

class DumpTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs off each other's file; the extension is what the tool
    // picks the lexer by.
    fFile = std::filesystem::temp_directory_path() / ("palimpa_dump_" + std::to_string(::getpid()) + ".py");
    std::ofstream(fFile) << "def f():\n    return 1\n";
  }
  void TearDown() override { std::filesystem::remove(fFile); }
  int Run(std::vector<std::string> args, const std::string& library = cLibrary) {
    fOut.clear();
    fErr.clear();
    return RunDumpTool(args, library, fOut, fErr);
  }
  std::string FirstLine() const { return fOut.substr(0, fOut.find('\n')); }
  static inline const std::string cLibrary = std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib";
  std::filesystem::path fFile;
  std::string fOut, fErr;
};

TEST_F(DumpTool, PicksTheLexerByTheFileNameOrByName) {
  EXPECT_EQ(Run({fFile.string()}), 0) << fErr;
  EXPECT_EQ(FirstLine(), "token 0 8 1:1-1:4 Keywords Keyword \"def\"");
  // The name matches without regard to case and overrides the extension, so "def" becomes a plain
  // identifier.
  EXPECT_EQ(Run({"--lexer", "c++", fFile.string()}), 0) << fErr;
  EXPECT_EQ(FirstLine(), "token 0 2 1:1-1:4 Identifier Id \"def\"");
  EXPECT_EQ(Run({cLibrary + "/Python.lcf", fFile.string()}), 0) << fErr;
  // With no arguments the tool still succeeds and dumps a text that starts with "#include", not
  // the fixture's file.
  EXPECT_EQ(Run({}), 0) << fErr;
  EXPECT_EQ(FirstLine(), "token 0 6 1:1-1:9 Directive Preprocessor \"#include\"");
}

TEST_F(DumpTool, SaysWhatItCannotFindAndFails) {
  EXPECT_EQ(Run({fFile.string()}, "/nonexistent/lexlib"), 1);
  EXPECT_EQ(fErr, "lexer_dump: no lexer library found at /nonexistent/lexlib (give its folder with --lib)\n");
  EXPECT_EQ(Run({}, ""), 1);
  EXPECT_EQ(fErr, "lexer_dump: no lexer library found (give its folder with --lib)\n");
  EXPECT_EQ(Run({fFile.string()}, std::filesystem::temp_directory_path().string()), 1);
  EXPECT_NE(fErr.find("no lexer files in it"), std::string::npos) << fErr;
  EXPECT_EQ(Run({"--lexer", "Cobol", fFile.string()}), 1);
  EXPECT_NE(fErr.find("no lexer Cobol in"), std::string::npos) << fErr;
  EXPECT_EQ(Run({"/nonexistent/file.c"}), 1);
  EXPECT_EQ(fErr, "lexer_dump: cannot read /nonexistent/file.c\n");
  // A bad option gives status 2, while something not found gives 1.
  EXPECT_EQ(Run({"--bad"}), 2);
  EXPECT_TRUE(fOut.empty());
}

}  // namespace
}  // namespace palimpa
