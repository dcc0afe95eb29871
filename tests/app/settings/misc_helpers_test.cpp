// Miscellaneous helpers: caret shifts, export parameters, shift states,
// polygons, tree neighbours and sub-lexer links.
#include "app/settings/misc_helpers.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/base/recording_canvas.h"

namespace palimpa {
namespace {

TEST(MiscHelpers, CaretShift) {
  EXPECT_EQ(GetCaretPosShift({5, 3}, {2, 3}), (TPoint{-3, 0}));
  EXPECT_EQ(GetCaretPosShift({5, 3}, {2, 1}), (TPoint{2, -2}));
}

TEST(MiscHelpers, ExportParametersWithTheirDefaults) {
  TExportHtmlParams p = ParseExportHtmlParams("out.html;Title");
  EXPECT_EQ(p.FileName, "out.html");
  EXPECT_EQ(p.Title, "Title");
  EXPECT_EQ(p.FontSize, 10);
  EXPECT_FALSE(p.WithNumbers);
  EXPECT_EQ(p.ColorBg, 0xFFFFFFu);
  EXPECT_EQ(p.ColorNumbers, 0x808080u);
  p = ParseExportHtmlParams("o.html;T;Mono;x;1;255;65280");
  EXPECT_EQ(p.FontName, "Mono");
  EXPECT_EQ(p.FontSize, 10);
  EXPECT_TRUE(p.WithNumbers);
  EXPECT_EQ(p.ColorBg, 255u);
  EXPECT_EQ(p.ColorNumbers, 65280u);
}

TEST(MiscHelpers, ShiftStateAndFontStyles) {
  EXPECT_EQ(ShiftStateToString(ssCtrl | ssAlt | ssShift), "sca");
  EXPECT_EQ(ShiftStateToString(ssMeta | ssLeft), "m");
  EXPECT_EQ(ShiftStateToString(0), "");
  EXPECT_EQ(IntToFontStyles(0x1F), 0xF);
  EXPECT_EQ(IntToFontStyles(2), 2);
}

TEST(MiscHelpers, PolygonNeedsThreeReadablePoints) {
  const std::pair<const char*, size_t> cases[] = {
      {"0,0,10,0", 0}, {"0,0,10,0,5,x", 0}, {"0,0,10,0,5,8", 1}, {"0,0,10,0,5,8,9", 1}, {"", 0}};
  for (const auto& [text, polygons] : cases) {
    TRecordingCanvas canvas;
    CanvasPolygonFromString(canvas, text);
    EXPECT_EQ(canvas.OfKind(ccPolygon).size(), polygons) << text;
  }
  TRecordingCanvas canvas;
  CanvasPolygonFromString(canvas, "1,2,3,4,5,6");
  ASSERT_EQ(canvas.OfKind(ccPolygon).size(), 1u);
  EXPECT_EQ(canvas.OfKind(ccPolygon)[0].Points.size(), 3u);
}

// root: a(a1, a2(a21)), b
struct TTree {
  std::map<const void*, const void*> Parent, First, Next, Prev;
  const char a[2] = "a", a1[3] = "a1", a2[3] = "a2", a21[4] = "a21", b[2] = "b";
  TTree() {
    Link(nullptr, {a, b});
    Link(a, {a1, a2});
    Link(a2, {a21});
  }
  void Link(const void* AParent, std::initializer_list<const void*> AKids) {
    const void* prev = nullptr;
    for (const void* k : AKids) {
      Parent[k] = AParent;
      if (!prev && AParent) First[AParent] = k;
      if (prev) {
        Next[prev] = k;
        Prev[k] = prev;
      }
      prev = k;
    }
  }
  TTreeWalk Walk() {
    auto get = [](std::map<const void*, const void*>& M) {
      return [&M](const void* N) -> const void* {
        auto it = M.find(N);
        return it == M.end() ? nullptr : it->second;
      };
    };
    return {get(Parent), get(First), get(Next), get(Prev)};
  }
};

TEST(MiscHelpers, TreeNeighbours) {
  TTree t;
  const TTreeWalk w = t.Walk();
  EXPECT_EQ(TreeNeighbourNode(w, t.a, 0), t.a1);
  EXPECT_EQ(TreeNeighbourNode(w, t.a21, 0), t.b);
  EXPECT_EQ(TreeNeighbourNode(w, t.b, 0), nullptr);
  EXPECT_EQ(TreeNeighbourNode(w, t.b, 1), t.a21);
  EXPECT_EQ(TreeNeighbourNode(w, t.a1, 1), t.a);
  EXPECT_EQ(TreeNeighbourNode(w, t.a21, 2), t.a2);
  // The next brother of a last child is its parent's next brother.
  EXPECT_EQ(TreeNeighbourNode(w, t.a2, 3), t.b);
  EXPECT_EQ(TreeNeighbourNode(w, t.b, 3), nullptr);
  EXPECT_EQ(TreeNeighbourNode(w, t.a, 4), t.a1);
  EXPECT_EQ(TreeNeighbourNode(w, t.a1, 4), t.a);
  EXPECT_EQ(TreeNeighbourNode(w, t.a, 5), nullptr);
  EXPECT_EQ(TreeNeighbourNode(w, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace palimpa
