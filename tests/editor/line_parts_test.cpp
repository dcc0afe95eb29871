// Line-part arrays: finding, laying parts over each other, backgrounds,
// holes, and the part limit.
#include "editor/line_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

// The values must differ from each other and from clNone, since ColorName uses them all as case
// labels of one switch.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kSelFont = 0xFFFFFF, kSelBG = 0x800000, kAttr = 0x00FF00;

TKwLinePart Part(int AOffset, int ALen, TColor AFont, TColor ABG = clNone) {
  TKwLinePart p;
  p.Offset = AOffset;
  p.Len = ALen;
  p.ColorFont = AFont;
  p.ColorBG = ABG;
  return p;
}

// Stores the parts as given, without sorting them or closing holes, so a case can start from an
// array with gaps.
TKwLineParts Parts(const std::vector<TKwLinePart>& AList) {
  TKwLineParts r;
  for (size_t i = 0; i < AList.size(); ++i) r[static_cast<int>(i)] = AList[i];
  return r;
}

std::string ColorName(TColor C) {
  switch (C) {
    case kRed:
      return "red";
    case kBlue:
      return "blue";
    case kSelFont:
      return "sel";
    case kSelBG:
      return "selbg";
    case kAttr:
      return "attr";
    case clNone:
      return "-";
    default:
      return std::to_string(C);
  }
}

// "offset:len:font/bg[b][i]" per part, space separated.
std::string Show(const TKwLineParts& P) {
  std::string s;
  for (int i = 0; i < P.Count(); ++i) {
    if (!s.empty()) s += ' ';
    s += std::to_string(P[i].Offset) + ":" + std::to_string(P[i].Len) + ":" + ColorName(P[i].ColorFont) + "/" +
         ColorName(P[i].ColorBG) + (P[i].FontBold ? "b" : "") + (P[i].FontItalic ? "i" : "");
  }
  return s;
}

// Finds the part holding an offset and the position inside it: 14 lies in the part starting at 10,
// which gives index 1 and position 4. A hole or a negative offset gives -1, while an offset at or
// past the end of the last part gives the part count, here 3.
TEST(LineParts, FindTable) {
  const TKwLineParts p = Parts({Part(0, 10, kRed), Part(10, 5, kBlue), Part(20, 2, kRed)});
  struct {
    int offset, index, inPart;
  } cases[] = {
      {0, 0, 0},   {4, 0, 4},  {10, 1, 0}, {14, 1, 4}, {15, -1, 0},  // between parts
      {20, 2, 0},  {22, 3, 0}, {50, 3, 0},                           // the append position
      {-1, -1, 0},
  };
  for (const auto& c : cases) {
    // 7 is no expected result, so an output left unset is noticed.
    int index = 7, inPart = 7;
    DoPartFind(p, c.offset, index, inPart);
    EXPECT_EQ(c.index, index) << c.offset;
    EXPECT_EQ(c.inPart, inPart) << c.offset;
  }
  int index = 7, inPart = 7;
  DoPartFind(TKwLineParts{}, 0, index, inPart);
  EXPECT_EQ(-1, index);
}

// Lays one part over an array and compares the whole result. The parts underneath are cut at its
// edges, as when 3:2 over 0:10 leaves 0:3 and 5:5 around it. In the cases that return false the
// array stays as it was.
TEST(LineParts, InsertTable) {
  // Bold on one part and italic on the other show which part each piece of the result took its
  // style from.
  TKwLinePart red = Part(0, 10, kRed), blue = Part(10, 5, kBlue);
  red.FontBold = true;
  blue.FontItalic = true;
  TKwLinePart attr = Part(4, 3, kAttr, kAttr);
  attr.FontItalic = true;
  struct {
    const char* name;
    std::vector<TKwLinePart> before;
    TKwLinePart part;
    // When true, the new part takes over the styles beneath it and ends with the last part. Laying
    // 8:4 over red and blue therefore gives a bold piece 8:2 and an italic piece 10:2, and 2:6
    // over 0:4 is cut to 2:2. When false, it brings its own styles and keeps its full length.
    bool keep;
    // False for an empty array, a part wholly before offset 0, and a part starting in a hole.
    bool result;
    std::string after;
  } cases[] = {
      {"empty array", {}, Part(0, 3, kSelFont, kSelBG), true, false, ""},
      {"over two parts",
       {red, blue},
       Part(8, 4, kSelFont, kSelBG),
       true,
       true,
       "0:8:red/-b 8:2:sel/selbgb 10:2:sel/selbgi 12:3:blue/-i"},
      {"inside one part",
       {Part(0, 10, kRed)},
       Part(3, 2, kSelFont, kSelBG),
       true,
       true,
       "0:3:red/- 3:2:sel/selbg 5:5:red/-"},
      {"covering whole parts",
       {red, blue, Part(15, 5, kRed)},
       Part(10, 5, kSelFont, kSelBG),
       true,
       true,
       "0:10:red/-b 10:5:sel/selbgi 15:5:red/-"},
      {"attribute without styles", {red}, attr, false, true, "0:4:red/-b 4:3:attr/attri 7:3:red/-b"},
      {"selection past the last part",
       {Part(0, 4, kRed)},
       Part(2, 6, kSelFont, kSelBG),
       true,
       true,
       "0:2:red/- 2:2:sel/selbg"},
      {"attribute past the last part",
       {Part(0, 4, kRed)},
       Part(2, 6, kAttr, kAttr),
       false,
       true,
       "0:2:red/- 2:6:attr/attr"},
      {"negative offset clipped",
       {Part(0, 10, kRed)},
       Part(-2, 5, kAttr, kAttr),
       false,
       true,
       "0:3:attr/attr 3:7:red/-"},
      {"wholly before the start", {Part(0, 10, kRed)}, Part(-5, 3, kAttr, kAttr), false, false, "0:10:red/-"},
      {"starting in a hole",
       {Part(0, 2, kRed), Part(6, 2, kBlue)},
       Part(3, 4, kAttr, kAttr),
       false,
       false,
       "0:2:red/- 6:2:blue/-"},
  };
  for (const auto& c : cases) {
    TKwLineParts p = Parts(c.before);
    EXPECT_EQ(c.result, DoPartInsert(p, c.part, c.keep)) << c.name;
    EXPECT_EQ(c.after, Show(p)) << c.name;
  }
}

TEST(LineParts, BackgroundsForcedOrMissingOnly) {
  // Without force only the clNone background is filled in; with it the blue one is replaced too.
  for (bool force : {false, true}) {
    TKwLineParts p = Parts({Part(0, 2, kRed, clNone), Part(2, 2, kRed, kBlue)});
    DoPartSetColorBG(p, kSelBG, force);
    EXPECT_EQ(force ? "0:2:red/selbg 2:2:red/selbg" : "0:2:red/selbg 2:2:red/blue", Show(p));
  }
}

TEST(LineParts, HolesAndTailAreFilled) {
  // The holes are 0 to 2 and 5 to 7, and the tail runs from 8 to the requested length of 10.
  TKwLineParts p = Parts({Part(2, 3, kRed), Part(7, 1, kBlue)});
  DoPartsFillGaps(p, 10, kAttr, clNone);
  EXPECT_EQ("0:2:attr/- 2:3:red/- 5:2:attr/- 7:1:blue/- 8:2:attr/-", Show(p));
  TKwLineParts whole = Parts({Part(0, 10, kRed)});
  DoPartsFillGaps(whole, 10, kAttr, clNone);
  EXPECT_EQ("0:10:red/-", Show(whole));
  TKwLineParts empty;
  DoPartsFillGaps(empty, 10, kAttr, clNone);
  EXPECT_EQ(0, empty.Count());  // an empty array is built by the callers
}

TEST(LineParts, NeverMoreThan999Parts) {
  TKwLineParts p;
  // Appends beyond the limit are dropped without an error.
  for (int i = 0; i < 1200; ++i) p.Append(Part(i, 1, kRed));
  EXPECT_EQ(999, p.Count());
  // The slot after the last part has length 0, which marks the end of a full array.
  EXPECT_EQ(0, p[999].Len);
  // A selection splitting parts keeps the limit and the terminator.
  EXPECT_TRUE(DoPartInsert(p, Part(500, 300, kSelFont, kSelBG), true));
  EXPECT_LE(p.Count(), 999);
  EXPECT_EQ(0, p[999].Len);
  // Clearing leaves an all-zero array.
  p.Clear();
  // Checks every slot rather than the count, so that no old part remains behind the end mark.
  for (int i = 0; i < TKwLineParts::cMaxParts; ++i) ASSERT_EQ(TKwLinePart{}, p[i]) << i;
}

}  // namespace
}  // namespace palimpa
