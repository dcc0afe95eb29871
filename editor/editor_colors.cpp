// Default editor colours.
#include "editor/editor_colors.h"

#include "platform/base/system_colors.h"

namespace palimpa {

namespace {
// Colours below are written as 0xRRGGBB for reading; TColor keeps red low.
constexpr TColor Hex(uint32_t ARgb) { return RGBToColor((ARgb >> 16) & 0xFF, (ARgb >> 8) & 0xFF, ARgb & 0xFF); }
}  // namespace

// Runs the same function that resets an existing set, so new and reset colours cannot drift apart.
TKwSynEditColors::TKwSynEditColors() { InitEditorColors(*this); }

// Assigns every field of the struct and reads none of them, so it works on a set in any state. A
// colour added to the struct needs its line here too.
void InitEditorColors(TKwSynEditColors& C) {
  C.TextFont = Hex(0x000000);
  C.TextBG = Hex(0xFFFFFF);
  C.TextDisabledFont = Hex(0x808080);
  C.TextDisabledBG = Hex(0xF0F0F0);
  // The two selection colours are system colours and already TColor values, so they do not pass
  // through Hex, which would swap their red and blue bytes.
  C.TextSelFont = clHighlightText;
  C.TextSelBG = clHighlight;
  C.Caret = Hex(0x000000);
  // Written with red first: red 0xC0, green 0, blue 0. Hex turns it into the TColor value
  // 0x0000C0, so a colour copied from a TColor must have its bytes reversed before it is written
  // here.
  C.Markers = Hex(0xC00000);
  C.GutterFont = Hex(0x808080);
  C.GutterBG = Hex(0xE0E0E0);
  C.GutterCaretFont = Hex(0x808080);
  C.GutterCaretBG = Hex(0xC8C8C8);
  C.GutterPlusBorder = Hex(0x808080);
  C.GutterPlusBG = Hex(0xF4F4F4);
  C.GutterFoldLine = Hex(0x808080);
  C.GutterFoldBG = Hex(0xC8C8C8);
  C.GutterSeparatorBG = Hex(0x000000);
  C.CurrentLineBG = Hex(0xF0F0E0);
  C.MarginRight = Hex(0xC0C0C0);
  C.MarginCaret = Hex(0x00FF00);
  C.MarginUser = Hex(0xFFFF00);
  C.IndentVertLines = Hex(0xA0A0A4);
  C.BookmarkBG = Hex(0xC0DCC0);
  C.RulerFont = Hex(0x808080);
  C.RulerBG = Hex(0xE0E0E0);
  C.CollapseLine = Hex(0x6060A0);
  C.CollapseMarkFont = Hex(0x8080E0);
  C.CollapseMarkBG = Hex(0xFFFBF0);
  C.CollapseMarkBorder = Hex(0x8080E0);
  C.UnprintedFont = Hex(0xF05050);
  C.UnprintedBG = Hex(0xE0E0E0);
  C.UnprintedHexFont = Hex(0xA0A0A4);
  C.MinimapBorder = Hex(0xC0C0C0);
  C.MinimapSelBG = Hex(0xEEEEEE);
  C.StateChanged = Hex(0xF0F000);
  C.StateAdded = Hex(0x20C020);
  C.StateSaved = Hex(0xA0A0A4);
  C.TextHintFont = Hex(0x808080);
  C.BlockStaple = Hex(0xA0A0A4);
  C.BlockSepLine = Hex(0xA0A0A4);
  C.Links = Hex(0x0000FF);
  C.LockedBG = Hex(0xE0E0E0);
  C.MarkedLinesBG = Hex(0xB0E0F0);
  C.BorderLine = Hex(0xA0A0A4);
  C.ComboboxArrow = Hex(0x808080);
  C.ComboboxArrowBG = Hex(0xF0F0F0);
}

}  // namespace palimpa
