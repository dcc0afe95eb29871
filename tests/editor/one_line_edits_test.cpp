// The one-line editors: the length limit and the single line kept after
// every change, the key map of a one-line input as a table of key presses,
// and the combo edit's history (adding, stepping, the menu and its arrow).
#include "editor/one_line_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caret_notation_fixture.h"
#include "editor/commands.h"
#include "platform/base/keys.h"
#include "platform/base/manual_platform.h"
#include "platform/base/recording_canvas.h"
#include "text/utf_convert.h"

namespace palimpa {
namespace {

template <class TEdit>
struct TOneLineRig {
  TManualPlatform Platform;
  TPlatformServices Services = WithMenuPopper(Platform.Services());
  TEdit Edit{Services};
  TManualControlHost Host{Edit, 300, 26};
  // The menus popped up, with their screen points.
  std::vector<std::pair<std::vector<std::u16string>, TPixelPoint>> Popups;

  TPlatformServices WithMenuPopper(TPlatformServices S) {
    S.PopupMenu = [this](TPopupMenu& AMenu, TPixelPoint AAt) {
      std::vector<std::u16string> captions;
      for (const TMenuItem& item : AMenu.Items) captions.push_back(item.Caption);
      Popups.push_back({captions, AAt});
    };
    return S;
  }
  std::string Text() const { return GetCaretText(Edit); }
};

TEST(OneLineEdit, LengthLimit) {
  TOneLineRig<TKwEdit> r;
  r.Edit.SetOptMaxLen(100);
  r.Platform.Clipboard.SetText(std::u16string(300, u'x'));
  r.Edit.DoCommand(cCmdClipboardPaste, u"");
  EXPECT_EQ(std::u16string(100, u'x'), r.Edit.Text());
  EXPECT_EQ(100, r.Edit.Carets.Items(0)->PosX);
  // A lower limit cuts at once; the cut keeps a surrogate pair whole.
  SetCaretText(r.Edit, "ab\xF0\x9F\x98\x80|cd");
  r.Edit.SetOptMaxLen(3);
  EXPECT_EQ("ab|", r.Text());
  // No limit never cuts.
  r.Edit.SetOptMaxLen(0);
  r.Platform.Clipboard.SetText(std::u16string(500, u'y'));
  r.Edit.DoCommand(cCmdClipboardPaste, u"");
  EXPECT_EQ(502u, r.Edit.Text().size());
}

TEST(OneLineEdit, KeepsOneLineWithoutItsBreak) {
  TOneLineRig<TKwEdit> r;
  r.Platform.Clipboard.SetText(u"one\ntwo");
  r.Edit.DoCommand(cCmdClipboardPaste, u"");
  // The pasted lines are joined into one.
  EXPECT_EQ("one two|", r.Text());
  EXPECT_EQ(1, r.Edit.GetStrings().Count());
  // A buffer that ends with a line break gives the text without it.
  r.Edit.GetStrings().SetLineEnd(0, cEndUnix);
  EXPECT_EQ(u"one two", r.Edit.Text());
  EXPECT_EQ(1, r.Edit.Carets.Count());
}

TEST(OneLineEdit, KeyMap) {
  struct TCase {
    const char* Before;
    uint16_t Key;
    TShiftState Shift;
    const char* After;
  };
  const TCase cases[] = {
      {"ab|c", VK_LEFT, 0, "a|bc"},   {"ab|c", VK_RIGHT, ssShift, "ab[c]"}, {"ab|c", VK_HOME, 0, "|abc"},
      {"ab|c", VK_END, 0, "abc|"},    {"ab|c", VK_UP, 0, "ab|c"},      // no other line to go to
      {"ab|c", VK_DOWN, 0, "abc|"},   {"ab|c", VK_RETURN, 0, "ab|c"},  // left to the dialog
      {"ab|c", VK_TAB, 0, "ab|c"},    {"ab|c", VK_BACK, 0, "a|c"},          {"ab|c", VK_DELETE, 0, "ab|"},
      {"ab|c", 'A', ssCtrl, "[abc]"},
  };
  for (const TCase& c : cases) {
    TOneLineRig<TKwEdit> r;
    SetCaretText(r.Edit, c.Before);
    uint16_t key = c.Key;
    r.Edit.KeyDown(key, c.Shift);
    EXPECT_EQ(c.After, r.Text()) << "key " << c.Key << " shift " << c.Shift;
  }
}

TEST(ComboEdit, History) {
  TOneLineRig<TKwComboEdit> r;
  for (const char16_t* text : {u"A", u"B", u"C"}) r.Edit.AddToHistory(text, 10);
  r.Edit.AddToHistory(u"", 10);  // an empty text is not kept
  EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), r.Edit.HistoryItems);
  // Down goes to older entries and stays on the oldest; up comes back. Each
  // shown entry is selected.
  const struct {
    int Command;
    const char* After;
  } steps[] = {{cCmdCaretLineDown, "[C]"},
               {cCmdCaretLineDown, "[B]"},
               {cCmdCaretLineDown, "[A]"},
               {cCmdCaretLineDown, "[A]"},
               {cCmdCaretLineUp, "[B]"}};
  for (const auto& s : steps) {
    r.Edit.DoCommand(s.Command, u"");
    EXPECT_EQ(s.After, r.Text());
  }
  // An entry added again moves to the top; the oldest beyond the limit goes.
  r.Edit.AddToHistory(u"A", 10);
  EXPECT_EQ((std::vector<std::string>{"A", "C", "B"}), r.Edit.HistoryItems);
  EXPECT_EQ(-1, r.Edit.HistoryIndex);
  r.Edit.AddToHistory(u"D", 2);
  EXPECT_EQ((std::vector<std::string>{"D", "A"}), r.Edit.HistoryItems);
  // From no entry, up shows the newest too.
  r.Edit.DoCommand(cCmdCaretLineUp, u"");
  EXPECT_EQ("[D]", r.Text());
}

TEST(ComboEdit, HistoryMenu) {
  TOneLineRig<TKwComboEdit> r;
  // With an empty history the menu opens empty.
  r.Edit.DoCommand(cCmdComboboxRecentItemsMenu, u"");
  ASSERT_EQ(1u, r.Popups.size());
  EXPECT_TRUE(r.Popups[0].first.empty());
  for (const char16_t* text : {u"a&b", u"x\u00e9"}) r.Edit.AddToHistory(text, 10);
  // A click on the arrow area opens it under the control, at the area's left.
  r.Edit.OnClickMicromap(r.Edit, 290, 10);
  ASSERT_EQ(2u, r.Popups.size());
  EXPECT_EQ((std::vector<std::u16string>{u"x\u00e9", u"a&b"}), r.Popups[1].first);
  EXPECT_EQ(r.Host.ClientToScreen({300 - 22, 26}).X, r.Popups[1].second.X);
  EXPECT_EQ(r.Host.ClientToScreen({300 - 22, 26}).Y, r.Popups[1].second.Y);
  // Choosing an item shows its entry selected.
  const TMenuItem item = r.Edit.HistoryMenu.Items[1];
  item.OnClick(r.Edit.HistoryMenu, item);
  EXPECT_EQ("[a&b]", r.Text());
}

TEST(ComboEdit, ArrowPaintedInTheMicromapArea) {
  TOneLineRig<TKwComboEdit> r;
  TRecordingCanvas canvas;
  r.Edit.Colors.ComboboxArrowBG = 0x00FF00;
  r.Edit.Colors.ComboboxArrow = 0x0000FF;
  r.Edit.PaintArrow(canvas, {278, 0, 300, 26});
  const auto fills = canvas.OfKind(ccFillRect);
  ASSERT_EQ(1u, fills.size());
  EXPECT_EQ((TRect{278, 0, 300, 26}), fills[0].Rect);
  EXPECT_EQ(0x00FF00, fills[0].Color);
  // A triangle of size 4 from ((278 + 300) / 2 - 4, 26 / 2 - 4 / 2): the
  // arrow centred in the area.
  const auto polygons = canvas.OfKind(ccPolygon);
  ASSERT_EQ(1u, polygons.size());
  EXPECT_EQ((std::vector<TPixelPoint>{{285, 11}, {293, 11}, {289, 15}}), polygons[0].Points);
  EXPECT_EQ(0x0000FF, polygons[0].Brush.Color);
}

}  // namespace
}  // namespace palimpa
