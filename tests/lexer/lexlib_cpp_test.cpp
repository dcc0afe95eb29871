// The shipped C++ lexer: the file is the builder's output, it loads without
// errors or invalid rules, and it colours and folds a sample exactly as the
// golden twins say. PALIMPA_REGENERATE=1 rewrites the file and the twins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cpp_lexer_builder.h"
#include "lexer/syntax_manager.h"
#include "lexer_dump_fixture.h"

namespace palimpa {
namespace {

const std::string cLexerFile = std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/C++.lcf";
const std::string cSample = std::string(PALIMPA_TEST_DATA) + "/cpp/sample.cpp";

bool Regenerating() {
  const char* value = std::getenv("PALIMPA_REGENERATE");
  return value && *value == '1';
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Compares with a golden file, or rewrites it when regenerating.
void ExpectGolden(const std::string& path, const std::string& actual) {
  if (Regenerating()) WriteFile(path, actual);
  EXPECT_EQ(actual, ReadFile(path)) << path;
}

TEST(LexlibCpp, FileIsTheBuildersOutputAndRoundTrips) {
  TLibSyntAnalyzer built;
  built.SetName("SyntAnal1");
  testing::BuildCppLexer(built);
  ExpectGolden(cLexerFile, built.SaveToString());

  TvdSyntaxManager lib;
  TLibSyntAnalyzer* loaded = lib.AddAnalyzer();
  int questions = 0;
  loaded->ReadErrorPrompt = [&](const std::string&) {
    ++questions;
    return recNo;
  };
  loaded->LoadFromFile(cLexerFile);
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(loaded->SaveToString(), ReadFile(cLexerFile));
  EXPECT_EQ(lib.FindAnalyzer("c++"), loaded);
  for (int i = 0; i < loaded->TokenRules().Count(); ++i)
    EXPECT_FALSE(loaded->TokenRules().Items(i)->IsInvalid()) << loaded->TokenRules().Items(i)->DisplayName();
  for (int i = 0; i < loaded->TokenRules().Count(); ++i)
    EXPECT_NE(loaded->TokenRules().Items(i)->Style(), nullptr) << loaded->TokenRules().Items(i)->DisplayName();
  EXPECT_TRUE(loaded->IsIdleBlockAnalysis());
}

TEST(LexlibCpp, SampleColoursAndFoldsAsTheGoldenTwinsSay) {
  TLibSyntAnalyzer def;
  def.LoadFromFile(cLexerFile);
  const std::string source = ReadFile(cSample);
  auto parsed = testing::ParseText(def, testing::U16(source));
  ExpectGolden(cSample + ".styled", testing::StyledText(*parsed));
  ExpectGolden(cSample + ".folded", testing::DumpRanges(*parsed));
}

TEST(LexlibCpp, IdleParseGivesTheSameResultsAsTheFullParse) {
  TLibSyntAnalyzer def;
  def.LoadFromFile(cLexerFile);
  const std::u16string source = testing::U16(ReadFile(cSample));
  auto full = testing::ParseText(def, source);
  TKwStringBuffer buffer;
  buffer.SetupFromText(source);
  TvdClientSyntAnalyzer idle(&def, &buffer, nullptr);
  for (int steps = 0; !idle.Finished() && steps < 10000; ++steps) idle.IdleParseTick();
  ASSERT_TRUE(idle.Finished());
  ASSERT_EQ(idle.GetTokenCount(), full->Client->GetTokenCount());
  for (int i = 0; i < idle.GetTokenCount(); ++i) {
    EXPECT_EQ(idle.Token(i).StartPos, full->Client->Token(i).StartPos);
    EXPECT_EQ(idle.Token(i).Rule, full->Client->Token(i).Rule) << i;
  }
  ASSERT_EQ(idle.RangeCount(), full->Client->RangeCount());
  for (int i = 0; i < idle.RangeCount(); ++i) {
    EXPECT_EQ(idle.Ranges(i)->StartIdx, full->Client->Ranges(i)->StartIdx);
    EXPECT_EQ(idle.Ranges(i)->EndIdx, full->Client->Ranges(i)->EndIdx);
  }
}

// Raw strings are one token whatever their delimiter (the empty one is the
// common case) and whatever they hold: quotes, comment openers, line breaks.
TEST(LexlibCpp, RawStringsAreOneToken) {
  TLibSyntAnalyzer def;
  def.LoadFromFile(cLexerFile);
  struct TCase {
    const char* Text;
    const char* Token;  // the first token's text
  };
  const TCase cases[] = {
      {"R\"(a \"b\" c)\";", "R\"(a \"b\" c)\""},
      {"R\"(f(x) \"y\")\" z", "R\"(f(x) \"y\")\""},
      {"u8R\"(/* no comment)\" x", "u8R\"(/* no comment)\""},
      {"LR\"(line\n\"two\")\"", "LR\"(line\n\"two\")\""},
      {"R\"ab(x)\" y)a)ab\"", "R\"ab(x)\" y)a)ab\""},
      {"R\"()\"", "R\"()\""},
  };
  for (const TCase& c : cases) {
    auto parsed = testing::ParseText(def, testing::U16(c.Text));
    ASSERT_GT(parsed->Client->GetTokenCount(), 0) << c.Text;
    EXPECT_EQ(testing::U8(parsed->Client->TokenText(0)), c.Token) << c.Text;
    EXPECT_EQ(parsed->Client->Token(0).Rule->DisplayName(), "Raw string") << c.Text;
  }
}

}  // namespace
}  // namespace palimpa
