// The wrap table of a big document built in slices: the first screen needs
// only the first lines, the rest come on the build timer, and whatever asks
// about rows not built yet gets the answer of a table built at once.
#include <gtest/gtest.h>

#include <random>

#include "editor/commands.h"
#include "editor_internals.h"
#include "editor_rig.h"
#include "platform/base/manual_timer.h"

namespace palimpa {
namespace {

// Lines of every kind the rows care about: empty, long without blanks,
// words, tab indents, accents, wide characters, pairs outside the BMP, and
// now and then one longer than a row is kept whole.
std::u16string RandomLine(std::mt19937& ARng) {
  auto words = [&](size_t AMax) {
    std::u16string s;
    while (s.size() < AMax) s += std::u16string(1 + ARng() % 9, static_cast<char16_t>(u'a' + ARng() % 26)) + u' ';
    return s;
  };
  switch (ARng() % 10) {
    case 0:
      return u"";
    case 1:
      return std::u16string(1 + ARng() % 130, u'x');
    case 2:
      return words(ARng() % 110);
    case 3:
      return u"\t\t" + words(ARng() % 70);
    case 4:
      return u"caf\u00e9 " + words(ARng() % 60);
    case 5:
      return std::u16string(1 + ARng() % 50, u'\u4e2d');
    case 6:
      return u"a\U0001F600b " + words(ARng() % 40);
    case 7:
      return ARng() % 8 == 0 ? words(4200 + ARng() % 200) : words(20);
    default:
      return words(ARng() % 30);
  }
}

std::vector<std::u16string> RandomLines(std::mt19937& ARng, int ACount) {
  std::vector<std::u16string> v;
  for (int i = 0; i < ACount; ++i) v.push_back(RandomLine(ARng));
  return v;
}

struct TWrapSetup {
  const char* Name;
  TKwSynWrapMode Mode;
  bool Indented;
};

void PrintTo(const TWrapSetup& ASetup, std::ostream* AOut) { *AOut << ASetup.Name; }

const TWrapSetup kSetups[] = {
    {"off", cWrapOff, false},
    {"on", cWrapOn, true},
    {"on, not indented", cWrapOn, false},
    {"at margin", cWrapAtMargin, true},
};

// An editor of 40 x 12 cells whose builds are cut small: 50 lines at once,
// then slices of 97 lines.
struct TSlicedRig : TEditorRig {
  explicit TSlicedRig(const TWrapSetup& ASetup, bool ASliced = true) : TEditorRig(40, 12) {
    Edit.SetOptWrapMode(ASetup.Mode);
    Edit.SetOptWrapIndented(ASetup.Indented);
    Edit.SetOptMarginRight(30);
    Edit.SetOptTabSize(4);
    if (ASliced) {
      Display().SetFirstBuildLines(50);
      Display().SetSliceLines(97);
    }
  }
  TKwDisplayRows& Display() { return TKwSynEditInternals::Rows(Edit); }
  TManualTimer& Timer() { return static_cast<TManualTimer&>(Display().BuildTimer()); }
  bool Building() const { return !Edit.WrapInfo.IsComplete(); }
};

// The same text built at once.
std::string RowsBuiltAtOnce(const TWrapSetup& ASetup, const TKwStrings& AText) {
  TSlicedRig ref(ASetup, false);
  ref.Edit.GetStrings().SetLinesFromUtf16(AText.GetTextString());
  ref.Edit.Update(true, true);
  ref.Paint();
  EXPECT_TRUE(ref.Edit.WrapInfo.IsComplete());
  return ref.Rows();
}

class WrapBuild : public ::testing::TestWithParam<TWrapSetup> {};

// Slices with edits of every kind between them (before and after the lines
// built so far, painted at once or only at the next slice) end in the table
// a build at once gives.
TEST_P(WrapBuild, SlicesWithEditsGiveTheTableOfOneBuild) {
  const TWrapSetup setup = GetParam();
  std::mt19937 rng(5);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TSlicedRig rig(setup);
    rig.SetLines(RandomLines(rng, 3000));
    rig.Paint();
    ASSERT_TRUE(rig.Building());
    TKwStrings& s = rig.Edit.GetStrings();
    int ticks = 0;
    while (rig.Timer().Fire()) {
      ++ticks;
      if (rng() % 3 != 0) continue;
      for (int e = 0, edits = 1 + static_cast<int>(rng() % 3); e < edits; ++e) {
        const int line = static_cast<int>(rng() % static_cast<unsigned>(s.Count()));
        switch (rng() % 3) {
          case 0:
            s.SetLine(line, RandomLine(rng));
            break;
          case 1:
            s.InsertLine(line, RandomLine(rng));
            break;
          default:
            s.DeleteLine(line, true);
            break;
        }
      }
      if (rng() % 2) rig.Paint();
    }
    EXPECT_GT(ticks, 10);
    ASSERT_FALSE(rig.Building());
    EXPECT_EQ(RowsBuiltAtOnce(setup, s), rig.Rows());
  }
}

// Whatever a command or a lookup needs of rows not built yet is built
// first: the carets, the scroll position and the pixels come out as in an
// editor whose table was built at once.
TEST_P(WrapBuild, CommandsAndLookupsDuringTheBuildSeeTheWholeTable) {
  const TWrapSetup setup = GetParam();
  struct TCase {
    const char* Name;
    std::function<void(TKwSynEdit&)> Do;
  };
  const TCase cases[] = {
      {"Ctrl+End", [](TKwSynEdit& E) { E.DoCommand(cCmdGoToTextEnd, u""); }},
      {"page down three times",
       [](TKwSynEdit& E) {
         for (int i = 0; i < 3; ++i) E.DoCommand(cCmdCaretPageDown, u"");
       }},
      {"go to line 2500",
       [](TKwSynEdit& E) {
         E.DoGotoPos({3, 2500}, {-1, -1}, 5, 5, false);
       }},
      {"line on top", [](TKwSynEdit& E) { E.SetLineTop(1800); }},
      {"caret down from line 60",
       [](TKwSynEdit& E) {
         E.DoCaretSingle(2, 60);
         for (int i = 0; i < 30; ++i) E.DoCommand(cCmdCaretLineDown, u"");
       }},
      {"scrolled past the end of the estimated range",
       [](TKwSynEdit& E) {
         E.ScrollVert.NPos = 1 << 30;
         E.Invalidate();
       }},
      {"Ctrl+End, then up",
       [](TKwSynEdit& E) {
         E.DoCommand(cCmdGoToTextEnd, u"");
         for (int i = 0; i < 5; ++i) E.DoCommand(cCmdCaretLineUp, u"");
       }},
  };
  std::mt19937 rng(9);
  const std::vector<std::u16string> lines = RandomLines(rng, 3000);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSlicedRig rig(setup), ref(setup, false);
    for (TSlicedRig* r : {&rig, &ref}) {
      r->SetLines(lines);
      r->Paint();
    }
    rig.Timer().Fire();  // one slice in
    ASSERT_TRUE(rig.Building());
    c.Do(rig.Edit);
    c.Do(ref.Edit);
    rig.Paint();
    ref.Paint();
    const TKwCaretItem& a = *rig.Edit.Carets.Items(0);
    const TKwCaretItem& b = *ref.Edit.Carets.Items(0);
    EXPECT_EQ(b.PosX, a.PosX);
    EXPECT_EQ(b.PosY, a.PosY);
    EXPECT_EQ(ref.Edit.ScrollVert.NPos, rig.Edit.ScrollVert.NPos);
    EXPECT_EQ(ref.Edit.LineTop(), rig.Edit.LineTop());
    EXPECT_EQ(b.CoordX, a.CoordX);
    EXPECT_EQ(b.CoordY, a.CoordY);
    // A click on a row of the screen lands where it does in the other one.
    TKwPosDetails da, db;
    const TPixelPoint click{8 * 7 + 3, 16 * 5 + 2};
    const TPoint pa = rig.Edit.ClientPosToCaretPos(click, da), pb = ref.Edit.ClientPosToCaretPos(click, db);
    EXPECT_EQ(pb.X, pa.X);
    EXPECT_EQ(pb.Y, pa.Y);
    EXPECT_EQ(ref.Rows(), rig.Rows());
  }
}

// The first screen builds what it shows, not the whole table; the scroll
// range is estimated meanwhile and exact once the last slice is in.
TEST_P(WrapBuild, ScrollRangeIsExactOnceBuilt) {
  const TWrapSetup setup = GetParam();
  std::mt19937 rng(13);
  const std::vector<std::u16string> lines = RandomLines(rng, 3000);
  TSlicedRig rig(setup), ref(setup, false);
  for (TSlicedRig* r : {&rig, &ref}) {
    r->SetLines(lines);
    r->Paint();
  }
  EXPECT_LT(rig.Edit.WrapInfo.PendingFrom(), 100);
  EXPECT_GT(rig.Edit.ScrollVert.NMax, 2000);
  rig.Timer().FireUntilIdle();
  ASSERT_FALSE(rig.Building());
  rig.Paint();  // the end of the build asked for one
  EXPECT_EQ(ref.Edit.ScrollVert.NMax, rig.Edit.ScrollVert.NMax);
  EXPECT_EQ(ref.Edit.ScrollVert.NPosLast, rig.Edit.ScrollVert.NPosLast);
}

INSTANTIATE_TEST_SUITE_P(Modes, WrapBuild, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<TWrapSetup>& AInfo) {
                           std::string n = AInfo.param.Name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace palimpa
