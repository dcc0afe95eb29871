// Output lines read as file positions: groups, counting from 0 or 1, and
// expressions or lines that name nothing.
#include "app/window/output_line.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

// The three numbers pick capture groups of the expression, and 0 stands for no such group. The
// default file is the answer when the file group is absent or matches nothing.
TAppPanelProps Props(std::string ARegex, int AFile, int ALine, int ACol, bool AZeroBased, std::string ADefault = "") {
  TAppPanelProps p;
  p.Regex = std::move(ARegex);
  p.FileGroup = AFile;
  p.LineGroup = ALine;
  p.ColGroup = ACol;
  p.ZeroBased = AZeroBased;
  p.DefaultFile = std::move(ADefault);
  return p;
}

// The file part stops at the first colon, so "a.cpp:12:3: error" splits into "a.cpp", 12 and 3,
// and the text after the column is left over without spoiling the match.
constexpr const char* kFileLineCol = R"(([^:]+):(\d+):(\d+))";

TEST(OutputLine, GroupsAndCountingTable) {
  struct TCase {
    const char* Name;
    TAppPanelProps Props;
    std::u16string Line;
    TOutputPosition Want;
  };
  // Wanted positions count from 0, and line -1 means that no line was found. One-based 12:3
  // becomes 11, 2, while a one-based 0 stays 0 and so can't be mistaken for -1. Without a usable
  // line group even a matching file name is dropped for the default, but a line group that matches
  // something other than a number keeps the file.
  const TCase cases[] = {
      {"one-based numbers count down by one",
       Props(kFileLineCol, 1, 2, 3, false),
       u"a.cpp:12:3: error",
       {"a.cpp", 11, 2}},
      {"zero-based numbers stay", Props(kFileLineCol, 1, 2, 3, true), u"a.cpp:12:3: error", {"a.cpp", 12, 3}},
      {"one-based 0 stays 0", Props(kFileLineCol, 1, 2, 3, false), u"a.cpp:0:0", {"a.cpp", 0, 0}},
      {"no column group: column 0", Props(R"(([^:]+):(\d+))", 1, 2, 0, false), u"b.py:7", {"b.py", 6, 0}},
      {"no file group: the default file", Props(R"(line (\d+))", 0, 1, 0, false, "d.txt"), u"line 5", {"d.txt", 4, 0}},
      {"an empty file group: the default file",
       Props(R"((\w*):(\d+))", 1, 2, 0, true, "d.txt"),
       u":5",
       {"d.txt", 5, 0}},
      {"no line group: nothing is parsed",
       Props(kFileLineCol, 1, 0, 3, false, "d.txt"),
       u"a.cpp:12:3",
       {"d.txt", -1, 0}},
      {"a line group above 8 names no group", Props(kFileLineCol, 1, 9, 3, false), u"a.cpp:12:3", {"", -1, 0}},
      {"a line that is no number", Props(R"(([^:]+):(\w+))", 1, 2, 0, false), u"a.cpp:twelve", {"a.cpp", -1, 0}},
      {"a column that is no number is 0",
       Props(R"(([^:]+):(\d+):(\w+))", 1, 2, 3, false),
       u"a.cpp:4:x",
       {"a.cpp", 3, 0}},
      {"an empty column group is 0", Props(R"(([^:]+):(\d+):?(\d*))", 1, 2, 3, false), u"a.cpp:4", {"a.cpp", 3, 0}},
      {"a match later in the line does not count", Props(kFileLineCol, 1, 2, 3, false), u":: a.cpp:1:1", {"", -1, 0}},
      {"no match keeps the defaults",
       Props(kFileLineCol, 1, 2, 3, false, "d.txt"),
       u"Build finished",
       {"d.txt", -1, 0}},
      {"an empty expression names nothing", Props("", 1, 2, 3, false), u"a.cpp:1:1", {"", -1, 0}},
      {"a bad expression names nothing",
       Props(R"(([^:]+:(\d+))", 1, 2, 0, false, "d.txt"),
       u"a.cpp:1",
       {"d.txt", -1, 0}},
      {"a number beyond int is no number", Props(R"(([^:]+):(\d+))", 1, 2, 0, false), u"a:99999999999", {"a", -1, 0}},
      {"file names keep their non-ASCII letters",
       Props(kFileLineCol, 1, 2, 3, false),
       u"\u00e9t\u00e9.c:2:2",
       {"\xc3\xa9t\xc3\xa9.c", 1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new parser for each case, so no expression compiled for an earlier row can affect this
    // one.
    TOutputLineParser parser;
    EXPECT_EQ(parser.Parse(c.Props, c.Line), c.Want);
    // The one-call form gives the same.
    std::string file;
    // No case expects 7, so a call that left either number unset would fail the comparison.
    int line = 7, col = 7;
    ParseOutputLine(c.Props, c.Line, file, line, col);
    EXPECT_EQ((TOutputPosition{file, line, col}), c.Want);
  }
}

TEST(OutputLine, ExpressionCompiledOncePerExpressionNotPerLine) {
  TOutputLineParser parser;
  TAppPanelProps p = Props(kFileLineCol, 1, 2, 3, false);
  // The digit runs from 1 to 9 and round again, so neighbouring calls never get the same line and
  // only the expression stays the same.
  for (int i = 0; i < 500; ++i) parser.Parse(p, u"a.cpp:" + std::u16string(1, char16_t(u'1' + i % 9)) + u":1");
  EXPECT_EQ(parser.Compilations(), 1);
  // A bad expression is tried once too, not for every row.
  p.Regex = "(";
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(parser.Parse(p, u"a.cpp:1:1").NamesFile());
  // The failed attempt counts as a compilation too: one for the good expression, one for "(".
  EXPECT_EQ(parser.Compilations(), 2);
  // Changed properties take effect at once.
  p.Regex = R"(@(\d+))";
  p.FileGroup = 0;
  p.LineGroup = 1;
  p.DefaultFile = "x";
  // The column group is still 3 though this expression has a single group, and the column comes
  // out as 0.
  EXPECT_EQ(parser.Parse(p, u"@3"), (TOutputPosition{"x", 2, 0}));
  EXPECT_EQ(parser.Compilations(), 3);
}

TEST(OutputLine, HugeLineIsParsedOrRefusedWithoutHarm) {
  TOutputLineParser parser;
  const TAppPanelProps p = Props(kFileLineCol, 1, 2, 3, false);
  std::u16string huge(200'000, u'x');
  // Without a colon the expression can't match, so a refusal and a plain mismatch give the same
  // answer here.
  EXPECT_FALSE(parser.Parse(p, huge).NamesFile());
  huge = u"f.c:3:4 " + huge;
  // The position stands before the long tail, so the line's length must not cost the match: 3:4
  // becomes 2, 3.
  EXPECT_EQ(parser.Parse(p, huge), (TOutputPosition{"f.c", 2, 3}));
}

}  // namespace
}  // namespace palimpa
