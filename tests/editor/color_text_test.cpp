/*
 * Checks colours written as HTML text and read back from it, including system colours, which are
 * resolved through a replaceable source.
 */
#include "editor/color_text.h"

#include <gtest/gtest.h>

namespace palimpa {
namespace {

TEST(ColorText, ToText) {
  EXPECT_EQ("#FF0010", ColorToHtmlString(RGBToColor(255, 0, 16)));
  EXPECT_EQ("", ColorToHtmlString(clNone));
  EXPECT_EQ("#000000", ColorToHtmlString(0));
  // A system colour is written as the colour the desktop gives it now.
  SetSystemColorSource(
      [](TSystemColor AKind) { return AKind == scHighlight ? RGBToColor(0x33, 0x99, 0xFF) : clBlack; });
  EXPECT_EQ("#3399FF", ColorToHtmlString(clHighlight));
  // The source is shared by the whole program, so it is taken out again for later tests.
  SetSystemColorSource(nullptr);
}

// The length leaves out "#" and counts up to a separator: "#12345g" gives 6, though it is no
// colour.
TEST(ColorText, FromTextTable) {
  const TColor def = RGBToColor(1, 2, 3);
  const TColor red = RGBToColor(255, 0, 0);
  struct Row {
    const char* text;
    TColor color;
    int len;
  } rows[] = {
      {"#f00", red, 3},     {"#FF0000", red, 6},
      {"f00", red, 3},      {"#12345", def, 5},
      {"#12345g", def, 6},  {"#abc;", RGBToColor(0xAA, 0xBB, 0xCC), 3},
      {"#ABCDEF1", def, 7}, {"", def, 0},
      {"#", def, 0},        {"#a0B1c2 rest", RGBToColor(0xA0, 0xB1, 0xC2), 6},
  };
  for (const auto& r : rows) {
    // Starts at -1 to show that 0 is really written.
    int len = -1;
    EXPECT_EQ(r.color, HtmlStringToColor(r.text, len, def)) << r.text;
    EXPECT_EQ(r.len, len) << r.text;
  }
}

}  // namespace
}  // namespace palimpa
