// The coloured parts of painted rows: tokens over several lines, gaps, the
// colour after the end of a line, backgrounds of ranges and the braces of
// the block at the caret.
#include <gtest/gtest.h>

#include <string>

#include "editor/commands.h"
#include "tests/lexer/adapter/adapter_rig.h"

namespace palimpa::adapter_test {
namespace {

struct TRowCase {
  const char* Name;
  int Line;
  int CharIndex;  // 1-based
  int Len;        // -1: the rest of the line
  const char* Expected;
};

TEST(AdapterColors, RowsOfTokensGapsAndLongTokens) {
  TAdapterRig r;
  r.SetText(
      u"int a = 1; /* one\n"
      u"two\n"
      u"three */ x\n"
      u"f(a, b) // end");
  r.Assign();
  r.FinishParse();
  const TRowCase cases[] = {
      // A keyword, gaps in the editor's text colour, and a block comment
      // running past the end: its background colours the area after it.
      {"first line", 0, 1, -1,
       "0+3:800000/-B 3+1:202020/- 4+1:101010/- 5+1:202020/- 6+1:606060/- 7+1:202020/- 8+1:C0/- "
       "9+1:606060/- 10+1:202020/- 11+6:8000/E0E0E0I | eol:E0E0E0"},
      // The middle of the comment: one part over the whole row.
      {"inside the comment", 1, 1, -1, "0+3:8000/E0E0E0I | eol:E0E0E0"},
      // Its last line: from 0 to where it ends; nothing after the line.
      {"end of the comment", 2, 1, -1, "0+8:8000/E0E0E0I 8+1:202020/- 9+1:101010/-"},
      // A row of a wrapped line, from its own first token.
      {"row inside the line", 0, 5, 4, "0+1:101010/- 1+1:202020/- 2+1:606060/- 3+1:202020/-"},
      {"row inside the comment", 1, 2, 1, "0+1:8000/E0E0E0I | eol:E0E0E0"},
      // Everything between the parentheses lies on their range's colour.
      {"range background", 3, 1, -1,
       "0+1:101010/- 1+1:606060/FFE0E0 2+1:101010/FFE0E0 3+1:606060/FFE0E0 4+1:202020/FFE0E0 "
       "5+1:101010/FFE0E0 6+1:606060/FFE0E0 7+1:202020/- 8+6:8000/-I"},
  };
  for (const TRowCase& c : cases) EXPECT_EQ(r.Row(c.Line, c.CharIndex, c.Len), c.Expected) << c.Name;
}

TEST(AdapterColors, RowsWithoutLexerOrPastTheTextStayAsTheyAre) {
  TAdapterRig r;
  r.SetText(u"int a;");
  r.Adapter.AttachEditor(&r.Edit);
  EXPECT_EQ(r.Row(0), "");  // no lexer: plain text
  r.Assign();
  r.FinishParse();
  EXPECT_EQ(r.Row(5, 1, 3), "");   // a line the text does not have
  EXPECT_EQ(r.Row(0, 50, 3), "");  // a row past the line's end
  r.Adapter.AttachEditor(nullptr);
  TKwLineParts parts;
  TColor eol = clNone;
  EXPECT_THROW(r.Adapter.CalcLineColors(r.Edit, parts, 0, 1, 3, eol), std::runtime_error);
}

TEST(AdapterColors, BracesOfTheBlockAtTheCaret) {
  TAdapterRig r;
  r.SetText(u"{ x;\n{ y; }\n}");
  r.Assign();
  r.FinishParse();
  const std::string plainOuter = "0+1:606060/- 1+1:202020/- 2+1:101010/- 3+1:606060/-";
  const std::string boundOuter = "0+1:800000/C0FFC0B 1+1:202020/- 2+1:101010/- 3+1:606060/-";
  r.CaretAt(2, 0);  // away from both braces
  EXPECT_EQ(r.Row(0), plainOuter);

  r.CaretAt(0, 0);  // on the opener
  EXPECT_EQ(r.Row(0), boundOuter);
  EXPECT_EQ(r.Row(2), "0+1:800000/C0FFC0B");
  EXPECT_EQ(r.Row(1), "0+1:606060/- 1+1:202020/- 2+1:101010/- 3+1:606060/- 4+1:202020/- 5+1:606060/-");

  r.CaretAt(1, 2);  // just after the closer
  EXPECT_EQ(r.Row(0), boundOuter);

  r.CaretAt(2, 0);  // away again
  EXPECT_EQ(r.Row(0), plainOuter);
  EXPECT_EQ(r.Row(2), "0+1:606060/-");

  // Carets on both openers: of nested blocks only the innermost shows.
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(0, 0, -1, -1);
  r.Edit.Carets.Add(0, 1, -1, -1);
  r.Edit.DoEventCarets();
  EXPECT_EQ(r.Row(0), plainOuter);
  EXPECT_EQ(r.Row(1), "0+1:800000/C0FFC0B 1+1:202020/- 2+1:101010/- 3+1:606060/- 4+1:202020/- 5+1:800000/C0FFC0B");
}

TEST(AdapterColors, BigDocumentsKeepRangeColoursButNotTheCaretOnes) {
  TAdapterRig r;
  std::u16string text = u"{ f(a) }";
  for (int i = 0; i < 1000; ++i) text += u"\nx";
  r.SetText(text);  // 1001 lines: one more than caret highlighting allows
  r.Assign();
  r.FinishParse();
  r.CaretAt(0, 0);
  EXPECT_EQ(r.Row(0),
            "0+1:606060/- 1+1:202020/- 2+1:101010/- 3+1:606060/FFE0E0 4+1:101010/FFE0E0 5+1:606060/FFE0E0 "
            "6+1:202020/- 7+1:606060/-");
  // One line fewer, and the caret counts again.
  r.CommandAt(0, 500, cCmdDeleteLine);
  r.FinishParse();
  r.CaretAt(0, 0);
  EXPECT_EQ(r.Row(0).substr(0, 18), "0+1:800000/C0FFC0B");
}

TEST(AdapterColors, LookupsOfTokensAndColours) {
  TAdapterRig r;
  r.SetText(u"int a; /* c\nc */ f(b)");
  r.Assign();
  r.FinishParse();
  struct {
    TPoint Pos;
    TPoint Start, End;
    const char* Text;
    const char* Style;
  } const cases[] = {
      {{0, 0}, {0, 0}, {3, 0}, "int", "Keyword"},
      {{2, 0}, {0, 0}, {3, 0}, "int", "Keyword"},
      {{3, 0}, {-1, -1}, {-1, -1}, "", ""},  // the blank: no token
      {{1, 1}, {7, 0}, {4, 1}, "/* c\nc */", "Block comment"},
      {{6, 1}, {6, 1}, {7, 1}, "(", "Symbol"},
      {{40, 1}, {-1, -1}, {-1, -1}, "", ""},
  };
  for (const auto& c : cases) {
    TPoint p1, p2;
    std::string text, style;
    r.Adapter.GetTokenPropsAtPos(c.Pos, p1, p2, text, style);
    EXPECT_EQ(p1, c.Start) << c.Text;
    EXPECT_EQ(p2, c.End) << c.Text;
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(style, c.Style) << c.Text;
  }
  TPoint p1, p2;
  std::string text = "x", style = "y";
  r.Adapter.GetTokenProps(-1, p1, p2, text, style);
  EXPECT_EQ(p1, (TPoint{-1, -1}));
  EXPECT_EQ(p2, (TPoint{-1, -1}));
  EXPECT_EQ(text + style, "");

  TColor c = 0x123456;
  r.Adapter.CalcPosColor(r.Edit, 8, 1, c);  // inside the parentheses
  EXPECT_EQ(c, cParenBg);
  c = 0x123456;
  r.Adapter.CalcPosColor(r.Edit, 0, 0, c);
  EXPECT_EQ(c, 0x123456);
}

}  // namespace
}  // namespace palimpa::adapter_test
