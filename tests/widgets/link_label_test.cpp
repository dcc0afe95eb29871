// The link label and the colour panel.
#include "widgets/link_label.h"

#include <gtest/gtest.h>

#include "widget_rig.h"

namespace palimpa {
namespace {

TEST(LinkLabel, OpensItsLinkAndLooksLikeOne) {
  TManualPlatform Platform;
  TPlatformServices S = Platform.Services();
  std::vector<std::u16string> Opened;
  // Records the links instead of starting a browser. It is in place before the label is built from
  // S.
  S.OpenUrl = [&](const std::u16string& L) {
    Opened.push_back(L);
    return true;
  };
  TLinkLabel Label(S);
  auto Host = test::MakeHost(Platform, Label, 200, 18);
  EXPECT_EQ(Host->Cursor(), crHandPoint);
  Label.Click();  // no link: nothing
  EXPECT_TRUE(Opened.empty());
  // The space in the link must reach both the hint and the opener unchanged.
  Label.SetLink(u"https://example.org/a b");
  EXPECT_EQ(Host->Hint, u"https://example.org/a b");
  EXPECT_TRUE(Host->ShowHint);
  Label.Click();
  EXPECT_EQ(Opened, (std::vector<std::u16string>{u"https://example.org/a b"}));

  EXPECT_EQ(Label.Font.Color, RGBToColor(0, 0, 255));
  // Entering sets the hover colour and the underline; leaving takes both back and reads
  // ColorLinkNormal again, which is why the new green appears then.
  Label.MouseEnter();
  EXPECT_EQ(Label.Font.Color, RGBToColor(255, 0, 0));
  EXPECT_TRUE(Label.Font.Style & fsUnderline);
  // A new colour shows at the next leave, not at once.
  Label.ColorLinkNormal = clGreen;
  EXPECT_EQ(Label.Font.Color, RGBToColor(255, 0, 0));
  Label.MouseLeave();
  EXPECT_EQ(Label.Font.Color, clGreen);
  EXPECT_FALSE(Label.Font.Style & fsUnderline);
}

TEST(ColorPanel, FramesItsColourWithTheBorderWidth) {
  TManualPlatform Platform;
  TKwColorPanel Panel(Platform.Services());
  auto Host = test::MakeHost(Platform, Panel, 60, 40);
  Panel.Color = clYellow;
  Panel.BorderColor = clRed;
  TRecordingCanvas C;
  Panel.Paint(C, {});
  EXPECT_TRUE(test::HasFill(C, {0, 0, 60, 40}, clYellow));
  // With no border width set, the panel draws its fill alone.
  EXPECT_EQ(C.Count(ccFrameRect), 0);
  Panel.BorderWidth = 2;
  // The canvas keeps adding calls, so the first painting is dropped before frames are counted.
  C.Calls.clear();
  Panel.Paint(C, {});
  auto Frames = C.OfKind(ccFrameRect);
  // A border of 2 pixels is drawn as two frames of one pixel, the second moved in by 1 on all
  // sides.
  ASSERT_EQ(Frames.size(), 2u);
  EXPECT_EQ(Frames[0].Rect, (TRect{0, 0, 60, 40}));
  EXPECT_EQ(Frames[1].Rect, (TRect{1, 1, 59, 39}));
  EXPECT_EQ(Frames[1].Color, clRed);
  int Clicks = 0;
  Panel.OnClick = [&](TKwColorPanel*) { ++Clicks; };
  Panel.Click();
  EXPECT_EQ(Clicks, 1);
}

}  // namespace
}  // namespace palimpa
