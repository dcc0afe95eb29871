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

// Constructs whose extent depends on more than the next few characters: an
// unclosed raw string, line continuations, the line start that makes # a
// directive, the free text of #error, identifier letters beyond ASCII. Each
// row is the whole token dump of a short text.
TEST(LexlibCpp, TokensThatDependOnTheirContext) {
  TLibSyntAnalyzer def;
  def.LoadFromFile(cLexerFile);
  struct TCase {
    const char* Text;
    const char* Tokens;
  };
  const TCase cases[] = {
      // An unclosed raw string is one token to the end of the text (the
      // text ends with a line end).
      {"R\"(a\n\"b\" // c\nd", "R\"(a\n\"b\" // c\nd\n/String"},
      {"x = u8R\"d(a)\" b\nc", "x/Id =/Symbol u8R\"d(a)\" b\nc\n/String"},
      // A backslash at the end of a line continues a string or line comment.
      {"\"a\\\nb\" c", "\"a\\\nb\"/String c/Id"},
      {"\"a\\\"\\\\\" c", "\"a\\\"\\\\\"/String c/Id"},
      {"// a \\\nb \\\nc\nd", "// a \\\nb \\\nc/Comment d/Id"},
      {"// a \\ b\nc", "// a \\ b/Comment c/Id"},
      {"// a\\\\\nb\nc", "// a\\\\\nb/Comment c/Id"},
      // # is a directive only at the first non-blank of a line.
      {"#define S(x) #x", "#define/Preprocessor S/Id (/Symbol x/Id )/Symbol #/Symbol x/Id"},
      {"  #  if A", "#  if/Preprocessor A/Id"},
      {"#\tinclude\t<a.h>", "#\tinclude/Preprocessor <a.h>/String"},
      // The free text of #error and #warning is no code.
      {"#error don't\nint x;", "#error don't/Preprocessor int/Type x/Id ;/Symbol"},
      {"#warning it's \\\nlong\nx", "#warning it's \\\nlong/Preprocessor x/Id"},
      {"#errors 'a'", "#errors/Preprocessor 'a'/Char"},
      {"#error a/b // c\nx", "#error a/b /Preprocessor // c/Comment x/Id"},
      // Letters beyond ASCII and $ are identifier letters; a no-break space
      // and typographic quotes are not.
      {"café $x a$1 Ωμέγα", "café/Id $x/Id a$1/Id Ωμέγα/Id"},
      {"a\xC2\xA0"
       "b \xE2\x80\x9C"
       "c",
       "a/Id b/Id c/Id"},
  };
  for (const TCase& c : cases) {
    auto parsed = testing::ParseText(def, testing::U16(c.Text));
    EXPECT_EQ(testing::DumpTokens(*parsed), c.Tokens) << c.Text;
  }
}

// Conditional compilation folds however the directive is indented, and each
// branch folds on its own up to the line before the next branch.
TEST(LexlibCpp, ConditionalBranchesFold) {
  TLibSyntAnalyzer def;
  def.LoadFromFile(cLexerFile);
  struct TCase {
    const char* Text;
    const char* Ranges;
  };
  const TCase cases[] = {
      {"#\tifdef A\nint a;\n#\tendif\n", "0-2:Conditional begin\n"},
      {"#if A\nint a;\n#elif B\nint b;\n#else\nint c;\n#endif\n",
       "0-1:Conditional begin\n2-3:Conditional begin\n4-6:Conditional begin\n"},
      {"#if A\n#if B\nb;\n#else\nc;\n#endif\n#endif\n",
       "0-6:Conditional begin\n1-2:Conditional begin\n3-5:Conditional begin\n"},
      // An #else without its #if opens a branch that nothing closes.
      {"#else\nint c;\n", ""},
  };
  for (const TCase& c : cases) {
    auto parsed = testing::ParseText(def, testing::U16(c.Text));
    EXPECT_EQ(testing::DumpRanges(*parsed), c.Ranges) << c.Text;
  }
}

}  // namespace
}  // namespace palimpa
