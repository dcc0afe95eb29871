// The shipped C++ lexer: the constructs whose tokens or folds depend on more
// than the next few characters (the library test covers its fixtures).
#include <gtest/gtest.h>

#include "lexer_dump_fixture.h"
#include "tests/lexer/lexlib/lexlib_cases.h"

namespace palimpa {
namespace {

// Raw strings are one token whatever their delimiter (the empty one is the
// common case) and whatever they hold: quotes, comment openers, line breaks.
TEST(LexlibCpp, RawStringsAreOneToken) {
  TvdSyntAnalyzer& def = testing::ShippedLexer("C++");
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
  const testing::TTextCase rows[] = {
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
      {"#define S(x) #x", "#define/Preprocessor S/Id (/Symbol x/Id )/Symbol #/Symbol x/Id \n/Preprocessor"},
      {"  #  if A", "#  if/Preprocessor A/Id \n/Preprocessor"},
      {"#\tinclude\t<a.h>", "#\tinclude/Preprocessor <a.h>/String \n/Preprocessor"},
      // The free text of #error and #warning is no code.
      {"#error don't\nint x;", "#error don't/Preprocessor \n/Preprocessor int/Type x/Id ;/Symbol"},
      {"#warning it's \\\nlong\nx", "#warning it's \\\nlong/Preprocessor \n/Preprocessor x/Id"},
      {"#errors 'a'", "#errors/Preprocessor 'a'/Char \n/Preprocessor"},
      {"#error a/b // c\nx", "#error a/b /Preprocessor // c/Comment \n/Preprocessor x/Id"},
      // Letters beyond ASCII and $ are identifier letters; a no-break space
      // and typographic quotes are not.
      {"café $x a$1 Ωμέγα", "café/Id $x/Id a$1/Id Ωμέγα/Id"},
      {"a\xC2\xA0"
       "b \xE2\x80\x9C"
       "c",
       "a/Id b/Id c/Id"},
  };
  testing::ExpectTokens("C++", rows);
}

// Preprocessor lines and doc comments: the header name after every include
// directive, # on a macro's continuation line (the stringizing operator),
// the null directive, and the doc comment forms beside plain comments.
TEST(LexlibCpp, PreprocessorLinesAndDocComments) {
  const testing::TTextCase rows[] = {
      {"#include_next <a.h>", "#include_next/Preprocessor <a.h>/String \n/Preprocessor"},
      {"#  import <b.h>", "#  import/Preprocessor <b.h>/String \n/Preprocessor"},
      {"#define S(x) \\\n  #x",
       "#define/Preprocessor S/Id (/Symbol x/Id )/Symbol \\\n/Symbol #/Symbol x/Id \n/Preprocessor"},
      {"#\nint a;", "#/Preprocessor \n/Preprocessor int/Type a/Id ;/Symbol"},
      {"# // why", "# /Preprocessor // why/Comment \n/Preprocessor"},
      {"a # b", "a/Id #/Symbol b/Id"},
      {"/** d */ /**/ /*! e */ /***/", "/** d *//Comment doc /**//Comment /*! e *//Comment doc /***//Comment"},
      {"/// f\n//! g\n//// h", "/// f/Comment doc //! g/Comment doc //// h/Comment"},
  };
  testing::ExpectTokens("C++", rows);
}

// Braces of directive lines (macro bodies, continued or not) never pair with
// the braces of code.
TEST(LexlibCpp, BracesOfDirectivesDoNotFold) {
  const testing::TTextCase rows[] = {
      {"#define BEGIN {\n#define END }\nvoid f() {\n}\n", "2-3:Function\n"},
      {"#define F(x) do { \\\n  x; \\\n} while (0)\nint g() {\n  return 1;\n}\n", "3-5:Function\n"},
      {"  # define OPEN {\nvoid h() {\n}\n", "1-2:Function\n"},
  };
  testing::ExpectRanges("C++", rows);
}

// Conditional compilation folds as a whole from its #if line however the
// directive is indented; each #elif and #else branch folds on its own up to
// the line before the next branch, also when the #if branch is empty.
TEST(LexlibCpp, ConditionalBranchesFold) {
  const testing::TTextCase rows[] = {
      {"#\tifdef A\nint a;\n#\tendif\n", "0-2:Conditional\n"},
      {"#if A\nint a;\n#elif B\nint b;\n#else\nint c;\n#endif\n",
       "0-6:Conditional\n2-3:Conditional branch\n4-5:Conditional branch\n"},
      {"#if A\n#elif B\nint b;\n#endif\n", "0-3:Conditional\n1-2:Conditional branch\n"},
      {"#if A\n#if B\nb;\n#else\nc;\n#endif\n#endif\n", "0-6:Conditional\n1-5:Conditional\n3-4:Conditional branch\n"},
      // A brace left open in a branch does not keep the branch open.
      {"#ifdef A\nvoid f() {\n#else\nvoid f(int) {\n#endif\n}\n",
       "0-4:Conditional\n2-3:Conditional branch\n3-5:Function\n"},
      // An #else without its #if opens a branch that nothing closes.
      {"#else\nint c;\n", ""},
  };
  testing::ExpectRanges("C++", rows);
}

}  // namespace
}  // namespace palimpa
