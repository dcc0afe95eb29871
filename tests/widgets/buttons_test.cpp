// Buttons: press, drag out and release, toggling, focus, the drop-down
// menu, the toolbar's sizes and what a button draws in its states.
#include "widgets/buttons.h"

#include <gtest/gtest.h>

#include "platform/base/image_list.h"
#include "widget_rig.h"

namespace palimpa {
namespace {

// Drives buttons and a toolbar without a window: mouse and key handlers are called directly, and
// the results are read from the button's state, a click counter or the calls recorded by a canvas.
// The button rig hosts one 100 x 25 button; the toolbar rig hosts a bar whose popup service writes
// down each menu request as text instead of opening it. Toolbar buttons are first added and then
// laid out by UpdateButtons, so sizes are checked after that call.
struct TButtonRig {
  TManualPlatform Platform;
  TKwButton Button{Platform.Services()};
  // Members are built in this order and destroyed in reverse: the button needs the platform's
  // services, and the host needs both and goes first.
  std::unique_ptr<TManualControlHost> Host = test::MakeHost(Platform, Button, 100, 25);
  int Clicks = 0;
  TButtonRig() {
    // The handler captures this, so a rig has to stay where it was built and must not be copied or
    // moved.
    Button.OnClick = [this](TKwButton*) { ++Clicks; };
  }
};

TEST(Button, ClickNeedsPressAndReleaseOverTheButton) {
  TButtonRig R;
  R.Button.Checkable = true;
  R.Button.MouseEnter();
  R.Button.MouseDown(mbLeft, ssLeft, 10, 10);
  EXPECT_TRUE(R.Button.ShownPressed());
  R.Button.MouseUp(mbLeft, 0, 10, 10);
  EXPECT_EQ(R.Clicks, 1);
  EXPECT_TRUE(R.Button.Checked());
  // Dragged out before the release: no click, no toggle.
  R.Button.MouseDown(mbLeft, ssLeft, 10, 10);
  // x = 150 lies outside the 100-pixel button, so it stops looking pressed while the mouse button
  // is still down.
  R.Button.MouseMove(ssLeft, 150, 10);
  EXPECT_FALSE(R.Button.ShownPressed());
  R.Button.MouseUp(mbLeft, 0, 150, 10);
  EXPECT_EQ(R.Clicks, 1);
  // Still true from the first click; a second toggle would have made it false.
  EXPECT_TRUE(R.Button.Checked());
  EXPECT_FALSE(R.Button.Pressed());
}

TEST(Button, OnlyAPlainLeftPressPresses) {
  // The shift state holds the mouse buttons that are down as well as the modifier keys. A press
  // therefore arrives as mbLeft with ssLeft, and a further ssShift or ssRight blocks it, while
  // ssDouble does not.
  struct {
    TMouseButton Button;
    TShiftState Shift;
    bool Presses;
  } Cases[] = {{mbLeft, ssLeft, true},
               {mbRight, ssRight, false},
               {mbLeft, ssLeft | ssShift, false},
               {mbLeft, ssLeft | ssRight, false},
               {mbLeft, ssLeft | ssDouble, true}};  // no double clicks on buttons
  for (const auto& C : Cases) {
    // A new rig for each case, so that a press left unreleased cannot affect the next one.
    TButtonRig R;
    R.Button.MouseEnter();
    R.Button.MouseDown(C.Button, C.Shift, 5, 5);
    EXPECT_EQ(R.Button.Pressed(), C.Presses) << int(C.Button) << " " << C.Shift;
  }
}

TEST(Button, FocusAndKeys) {
  TButtonRig R;
  EXPECT_TRUE(R.Host->TabStop);
  R.Button.MouseEnter();
  R.Button.MouseDown(mbLeft, ssLeft, 5, 5);
  EXPECT_TRUE(R.Host->Focused());
  std::string Space = " ", Letter = "a";
  R.Button.UTF8KeyPress(Letter);
  R.Button.UTF8KeyPress(Space);
  // Only the space counts: the mouse press above was never released, and the letter does nothing.
  EXPECT_EQ(R.Clicks, 1);
  // A flat button is not focusable, and making it raised again keeps that.
  R.Button.SetFlat(true);
  EXPECT_FALSE(R.Button.Focusable());
  EXPECT_FALSE(R.Host->TabStop);
  R.Button.SetFlat(false);
  EXPECT_FALSE(R.Button.Focusable());
}

TEST(Button, WhatEachStateDraws) {
  TButtonRig R;
  TRecordingCanvas C;
  // The canvas keeps adding to its list of calls, so it has to be cleared before each new paint
  // for this count to describe a single picture.
  auto Frames = [&] { return C.Count(ccFrameRect); };
  R.Button.PaintTo(C);
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(test::HasFill(C, {0, 0, 100, 25}, ButtonTheme.ColorBgPassive));
  auto Caption = C.OfKind(ccTextOut);
  ASSERT_EQ(Caption.size(), 1u);
  // The caption is centred in whole pixels: (100 - 48) / 2 = 26 and (25 - 16) / 2 = 4. The pressed
  // caption below is then expected at 5.
  EXPECT_EQ(Caption[0].Points[0], (TPixelPoint{(100 - 48) / 2, (25 - 16) / 2}));
  // Pressed: three border lines, the caption one row lower.
  C.Calls.clear();
  R.Button.MouseEnter();
  R.Button.MouseDown(mbLeft, ssLeft, 5, 5);
  R.Button.PaintTo(C);
  EXPECT_EQ(Frames(), 3);
  EXPECT_EQ(C.OfKind(ccTextOut)[0].Points[0], (TPixelPoint{(100 - 48) / 2, (25 - 16) / 2 + 1}));
  // Flat and not under the pointer: no face, no border.
  TButtonRig F;
  F.Button.SetFlat(true);
  C.Calls.clear();
  F.Button.PaintTo(C);
  EXPECT_EQ(Frames(), 0);
  EXPECT_FALSE(test::HasFill(C, {0, 0, 100, 25}, ButtonTheme.ColorBgPassive));
  // A separator is a line, never a face, also under the pointer.
  F.Button.SetKind(abuSeparator);
  F.Button.MouseEnter();
  C.Calls.clear();
  F.Button.PaintTo(C);
  EXPECT_EQ(Frames(), 0);
  ASSERT_EQ(C.Count(ccLine), 1);
  // The line stands at half the width, 100 / 2 = 50, and stops 2 pixels short of the top and
  // bottom edges.
  EXPECT_EQ(C.OfKind(ccLine)[0].Points, (std::vector<TPixelPoint>{{50, 2}, {50, 23}}));
  // Checked and disabled faces.
  TButtonRig K;
  K.Button.SetChecked(true);
  C.Calls.clear();
  K.Button.PaintTo(C);
  EXPECT_TRUE(test::HasFill(C, {0, 0, 100, 25}, ButtonTheme.ColorBgChecked));
  // The button is still checked here, so this also shows that the disabled face wins over the
  // checked one.
  K.Button.SetEnabled(false);
  C.Calls.clear();
  K.Button.PaintTo(C);
  EXPECT_TRUE(test::HasFill(C, {0, 0, 100, 25}, ButtonTheme.ColorBgDisabled));
  EXPECT_EQ(C.OfKind(ccTextOut)[0].Font.Color, ButtonTheme.ColorFontDisabled);
}

struct TToolbarRig {
  TManualPlatform Platform;
  TPlatformServices Services = Platform.Services();
  std::vector<std::string> Menus;
  // Declared before Bar, which keeps a pointer to it, so the list outlives the bar.
  TImageList Images{16, 16};
  std::unique_ptr<TKwButtonsToolbar> Bar;
  std::unique_ptr<TManualControlHost> Host;
  TToolbarRig() {
    // Set before the bar is built, so that the services handed to it already carry this hook.
    Services.PopupMenu = [this](TPopupMenu& M, TPixelPoint At) {
      Menus.push_back(std::to_string(M.Items.size()) + " items at " + std::to_string(At.X) + "," +
                      std::to_string(At.Y));
    };
    Bar = std::make_unique<TKwButtonsToolbar>(Services);
    Host = test::MakeHost(Platform, *Bar, 600, 30);
    // An origin other than zero tells screen coordinates from the bar's own in the recorded menu
    // positions.
    Host->ScreenOrigin = {100, 200};
    Bar->Images = &Images;
  }
};

TEST(Toolbar, SizesAndRowOfButtons) {
  TToolbarRig R;
  TKwButtonsToolbar& T = *R.Bar;
  // Caption text counts 8 pixels a character, so "Open" gives 32, and 16 is the image. With the
  // last argument false the text is not counted, yet "X" still gets the extra 3 that the empty
  // caption does not.
  T.AddButton(0, nullptr, u"Open", u"", u"", true);  // 6 + 32 + 16 + 3
  T.AddButton(0, nullptr, u"X", u"", u"", false);    // 6 + 16 + 3
  T.AddButton(0, nullptr, u"", u"", u"", false);     // 6 + 16
  T.AddButton(-1, nullptr, u"Go", u"", u"", true);   // 6 + 16
  TPopupMenu Menu;
  T.AddDropdown(&Menu, nullptr, u"Enc", u"", u"");  // 10 + 6 + 24 + 3
  T.AddDropdown(&Menu, nullptr, u"", u"", u"");     // 10 + 6
  T.AddSeparator();                                 // 10
  T.UpdateButtons();
  EXPECT_EQ(T.Height(), 22);
  const int Widths[] = {57, 25, 22, 22, 43, 16, 10};
  int X = 0;
  for (int i = 0; i < T.ButtonCount(); ++i) {
    EXPECT_EQ(T.GetButton(i)->BoundsRect(), RectOfSize(X, 0, Widths[i], 22)) << i;
    X += Widths[i];
  }
  EXPECT_EQ(T.GetButton(7), nullptr);
  EXPECT_TRUE(T.GetButton(0)->Flat());
  EXPECT_FALSE(T.GetButton(6)->Enabled());
  EXPECT_EQ(T.GetButton(4)->Alignment, taLeftJustify);
}

TEST(Toolbar, NothingIsSizedWithoutAnImageList) {
  TToolbarRig R;
  // Without an image list UpdateButtons leaves both sizes alone: the button keeps its width of 100
  // and the bar the host's height of 30.
  R.Bar->Images = nullptr;
  TKwButton& B = R.Bar->AddButton(0, nullptr, u"Open", u"", u"", true);
  R.Bar->UpdateButtons();
  EXPECT_EQ(B.Width(), 100);
  EXPECT_EQ(R.Bar->Height(), 30);
}

TEST(Toolbar, DropDownOpensItsMenuUnderItselfUnlessItHasAHandler) {
  TToolbarRig R;
  TPopupMenu Menu;
  Menu.Items.resize(2);
  R.Bar->AddButton(0, nullptr, u"A", u"", u"", true);
  TKwButton& Plain = R.Bar->AddDropdown(&Menu, nullptr, u"Enc", u"", u"");
  int Handled = 0;
  TKwButton& Own = R.Bar->AddDropdown(
      &Menu, [&](TKwButton*) { ++Handled; }, u"Own", u"", u"");
  R.Bar->UpdateButtons();
  auto ClickOn = [](TKwButton& B) {
    B.MouseEnter();
    B.MouseDown(mbLeft, ssLeft, 2, 2);
    B.MouseUp(mbLeft, 0, 2, 2);
  };
  ClickOn(Plain);
  ASSERT_EQ(R.Menus.size(), 1u);
  // The menu opens at the button's lower left corner on the screen. Button "A" before it is 6 + 8
  // + 16 + 3 = 33 wide, which gives "2 items at 133,222".
  EXPECT_EQ(R.Menus[0], "2 items at " + std::to_string(100 + Plain.BoundsRect().Left) + "," + std::to_string(200 + 22));
  ClickOn(Own);
  EXPECT_EQ(Handled, 1);
  // The handler replaces the popup: this button has a menu too, but no second request is recorded.
  EXPECT_EQ(R.Menus.size(), 1u);
}

TEST(Toolbar, ButtonsAreRemovedByIndexAndTheRowCloses) {
  TToolbarRig R;
  TKwButtonsToolbar& T = *R.Bar;
  for (const char16_t* id : {u"a", u"b", u"c"}) T.AddButton(0, nullptr, id, u"", u"", false);
  T.UpdateButtons();
  // The row closes up without another call of UpdateButtons, and an index out of range is ignored.
  T.DeleteButton(1);
  T.DeleteButton(7);  // no such button
  ASSERT_EQ(T.ButtonCount(), 2);
  EXPECT_EQ(T.GetButton(1)->Caption(), u"c");
  EXPECT_EQ(T.GetButton(1)->BoundsRect().Left, T.GetButton(0)->BoundsRect().Right);
  // The removed button must leave the bar's child controls as well as its list of buttons.
  EXPECT_EQ(T.Children().Entries().size(), 2u);
}

}  // namespace
}  // namespace palimpa
