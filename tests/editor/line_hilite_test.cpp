// The colours of painted rows: adapter, event, row background, attributes
// and selection in their order, the row cache, and whole-row colours.
#include <gtest/gtest.h>

#include <string>

#include "paint_rig.h"

namespace palimpa {
namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kAttr = 0x00AAAA;

// Colours the first three characters red and characters 5-6 blue on green,
// leaving the rest uncoloured.
class TGappyAdapter final : public TKwAdapterHilite {
 public:
  int Calls = 0;
  void CalcLineColors(TKwSynEdit&, TKwLineParts& AParts, int, int, int, TColor& AColorAfterEol) override {
    ++Calls;
    AParts[0] = {0, 3, kRed, clNone};
    AParts[1] = {5, 2, kBlue, kGreen};
    AColorAfterEol = kGreen;
  }
};

struct TColorNames {
  const TKwSynEditColors& C;
  std::string operator()(TColor X) const {
    if (X == kRed) return "red";
    if (X == kBlue) return "blue";
    if (X == kGreen) return "green";
    if (X == kAttr) return "attr";
    if (X == C.TextFont) return "font";
    if (X == C.TextBG) return "bg";
    if (X == C.TextSelFont) return "sel";
    if (X == C.TextSelBG) return "selbg";
    if (X == C.CurrentLineBG) return "cur";
    if (X == clNone) return "-";
    return std::to_string(X);
  }
};

std::string Show(const TKwLineParts& P, const TKwSynEditColors& C) {
  TColorNames name{C};
  std::string s;
  for (int i = 0; i < P.Count(); ++i) {
    if (!s.empty()) s += ' ';
    s += std::to_string(P[i].Offset) + ":" + std::to_string(P[i].Len) + ":" + name(P[i].ColorFont) + "/" +
         name(P[i].ColorBG);
  }
  return s;
}

std::string RowParts(TPaintRig& R, int ALine, TColor ABG = clNone, bool AForced = false) {
  TKwSynWrapItem item;
  item.NLineIndex = ALine;
  item.NLength = R.Edit.GetStrings().GetLineLength(ALine);
  TKwLineParts parts;
  TColor after = clNone;
  R.Edit.DoCalcLineHilite(item, parts, 0, 1000, ABG == clNone ? R.Edit.Colors.TextBG : ABG, AForced, after);
  return Show(parts, R.Edit.Colors);
}

TEST(LineHilite, LayersInTheirOrder) {
  TPaintRig r;
  r.SetText(u"abcdefghij");
  TGappyAdapter adapter;
  r.Edit.AdapterHilite = &adapter;
  // Alone: the holes are filled so that every character is drawn.
  EXPECT_EQ("0:3:red/bg 3:2:font/bg 5:2:blue/green 7:3:font/bg", RowParts(r, 0));
  // A forced row colour replaces every background.
  EXPECT_EQ("0:3:red/cur 3:2:font/cur 5:2:blue/cur 7:3:font/cur", RowParts(r, 0, r.Edit.Colors.CurrentLineBG, true));

  // The event sees the adapter's parts and may change them.
  r.Edit.OnCalcHilite = [](TKwSynEdit&, TKwLineParts& AParts, int ALine, int ACharIndex, int ALen, TColor&) {
    EXPECT_EQ(0, ALine);
    EXPECT_EQ(1, ACharIndex);
    EXPECT_EQ(10, ALen);
    AParts[0].ColorFont = kBlue;
  };
  // An attribute over the parts, then a selection over both.
  auto style = std::make_unique<TKwLinePartClass>();
  style->Data.ColorFont = kAttr;
  style->Data.ColorBG = clNone;
  r.Edit.Attribs.Add(1, 0, 5, 2, 0, std::move(style));
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(6, 0, 4, 0);
  EXPECT_EQ("0:1:blue/bg 1:2:attr/bg 3:1:font/bg 4:1:sel/selbg 5:1:sel/selbg 6:1:blue/green 7:3:font/bg",
            RowParts(r, 0));
}

TEST(LineHilite, RowCacheWhileHighlightingIsStatic) {
  TPaintRig r;
  r.SetText(u"abcdefghij\nxyz");
  TGappyAdapter adapter;
  r.Edit.AdapterHilite = &adapter;
  RowParts(r, 0);
  RowParts(r, 0);
  EXPECT_EQ(2, adapter.Calls) << "colours that follow the caret are never cached";
  adapter.DynamicHiliteEnabled = false;
  RowParts(r, 0);
  RowParts(r, 0);
  RowParts(r, 1);
  EXPECT_EQ(4, adapter.Calls);
  r.Edit.InvalidateHiliteCache();
  RowParts(r, 0);
  EXPECT_EQ(5, adapter.Calls);
}

TEST(LineHilite, WithoutAdapterTheSelectionBuildsTheParts) {
  TPaintRig r;
  r.SetText(u"abcdef\nxy");
  // Nothing at all: one part over the row and the position after it.
  EXPECT_EQ("0:7:font/bg", RowParts(r, 0));
  struct {
    int x1, y1, x2, y2;
    const char* want;
  } cases[] = {
      {2, 0, 4, 0, "0:2:font/bg 2:2:sel/selbg 4:3:font/bg"},
      {2, 0, 0, 1, "0:2:font/bg 2:5:sel/selbg"},  // the line end is selected too
      {0, 0, 6, 0, "0:6:sel/selbg 6:1:font/bg"},
  };
  for (const auto& c : cases) {
    r.Edit.Carets.Clear();
    r.Edit.Carets.Add(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(c.want, RowParts(r, 0)) << c.want;
  }
  // With parts, a run reaching the line end stops at the last character (the
  // adapter's part reaching past the end keeps its piece there).
  TGappyAdapter adapter;
  r.Edit.AdapterHilite = &adapter;
  r.Edit.Carets.Clear();
  r.Edit.Carets.Add(0, 1, 4, 0);
  EXPECT_EQ("0:3:red/bg 3:1:font/bg 4:1:sel/selbg 5:1:sel/selbg 6:1:blue/green", RowParts(r, 0));
}

TEST(LineHilite, WholeRowColours) {
  TPaintRig r;
  r.SetText(u"a\nb\nc\nd");
  r.Edit.GetStrings().SetLineBookmark(1, 1);
  r.Edit.GetStrings().SetLineBookmark(2, 1);
  r.Edit.SetMarkedLines(2, 3);
  r.Edit.OptShowCurLine = true;
  r.Edit.OptShowCurLineMinimal = false;
  const TKwSynEditColors& c = r.Edit.Colors;
  struct {
    int line;
    bool caret;
    bool forced;
    TColor color;
  } cases[] = {
      {0, false, false, c.TextBG},      {0, true, true, c.CurrentLineBG}, {1, false, true, c.BookmarkBG},
      {1, true, true, c.CurrentLineBG}, {2, true, true, c.MarkedLinesBG}, {3, false, true, c.MarkedLinesBG},
  };
  for (const auto& k : cases) {
    bool forced = !k.forced;
    TColor color = 0;
    r.Edit.DoCalcLineEntireColor(k.line, 0, forced, color, k.caret);
    EXPECT_EQ(k.forced, forced) << k.line << k.caret;
    EXPECT_EQ(k.color, color) << k.line << k.caret;
  }
  // The application may recolour bookmarks.
  r.Edit.OnCalcBookmarkColor = [](TKwSynEdit&, int AKind, TColor& AColor) { AColor = AKind == 1 ? kRed : kBlue; };
  bool forced = false;
  TColor color = 0;
  r.Edit.DoCalcLineEntireColor(1, 0, forced, color, false);
  EXPECT_EQ(kRed, color);
}

TEST(LineHilite, WholeLineForExport) {
  TPaintRig r;
  r.SetText(u"abc\n\nxyz");
  TKwLineParts parts;
  TColor after = 1234;
  EXPECT_FALSE(r.Edit.DoCalcLineHiliteEx(7, parts, kGreen, after));
  EXPECT_TRUE(r.Edit.DoCalcLineHiliteEx(1, parts, kGreen, after));
  EXPECT_EQ(0, parts.Count());
  EXPECT_EQ(1234u, after) << "untouched for an empty line";
  EXPECT_TRUE(r.Edit.DoCalcLineHiliteEx(2, parts, kGreen, after));
  EXPECT_EQ("0:4:font/green", Show(parts, r.Edit.Colors));
  EXPECT_EQ(kGreen, after);
}

}  // namespace
}  // namespace palimpa
