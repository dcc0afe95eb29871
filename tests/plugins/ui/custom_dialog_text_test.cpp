// The custom dialog's description reader and its state text, without
// windows: what a line builds, which lines are refused and why, how list,
// flag and number values read, and the text each control hands back.
#include <gtest/gtest.h>

#include "plugins/host/custom_dialog_parse.h"
#include "plugins/host/custom_dialog_state.h"

namespace palimpa {
namespace {

using T = TCustomControlType;

// Properties joined the way plug-ins join them.
std::string Line(std::initializer_list<const char*> AProps) {
  std::string r;
  for (const char* p : AProps) r += (r.empty() ? "" : "\x01") + std::string(p);
  return r;
}

TEST(CustomDialogParse, BuildsOneControlPerTypeInCreationOrder) {
  const std::string text = Line({"type=label", "cap=&Name"}) + "\n\n" + Line({"type=edit", "pos=1,2,3,4", "x=y=z"}) +
                           "\n" + Line({"type=check", "cap=a", "type=button", "cap=OK", "props=1"}) + "\n";
  const TCustomDialogDesc d = ParseCustomDialog(text);
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Controls.size(), 4u);
  EXPECT_EQ(d.Controls[0].Type, T::Label);
  EXPECT_EQ(d.Controls[0].Props, (std::vector<TCustomProperty>{{"cap", "&Name"}}));
  // Split at the first "=": the value keeps the rest; an unknown key is kept
  // for the builder, which ignores it.
  EXPECT_EQ(d.Controls[1].Props, (std::vector<TCustomProperty>{{"pos", "1,2,3,4"}, {"x", "y=z"}}));
  EXPECT_EQ(d.Controls[1].Line, 3);
  // A second type in one line starts a second control; what follows is its.
  EXPECT_EQ(d.Controls[2].Type, T::Check);
  EXPECT_EQ(d.Controls[3].Type, T::Button);
  EXPECT_EQ(d.Controls[3].Props, (std::vector<TCustomProperty>{{"cap", "OK"}, {"props", "1"}}));
}

TEST(CustomDialogParse, EmptyPiecesAndEmptyKeysAreSkipped) {
  const TCustomDialogDesc d = ParseCustomDialog(Line({"", "=x", "type=radio", "", "val=0"}));
  ASSERT_TRUE(d.Ok()) << d.Error;
  ASSERT_EQ(d.Controls.size(), 1u);
  EXPECT_EQ(d.Controls[0].Props, (std::vector<TCustomProperty>{{"val", "0"}}));
  EXPECT_TRUE(ParseCustomDialog("").Ok());
  EXPECT_TRUE(ParseCustomDialog("\n\n").Controls.empty());
}

// A malformed line refuses the whole description, naming the line; nothing
// of it is handed on to be built.
TEST(CustomDialogParse, MalformedLinesAreRefusedWhole) {
  const struct {
    std::string Text;
    std::string Error;
  } cases[] = {
      {Line({"type=check"}) + "\n" + Line({"cap=x", "type=check"}), "line 2: \"cap\" comes before the control's type"},
      {Line({"type=chek", "cap=x"}), "line 1: unknown control type \"chek\""},
      {Line({"type=check", "type=bogus", "cap=x"}), "line 1: unknown control type \"bogus\""},
      {Line({"type=Check"}), "line 1: unknown control type \"Check\""},
      {Line({"type=check\r"}), "line 1: unknown control type \"check\\x0D\""},
      {Line({"type=edit", "cap"}), "line 1: property \"cap\" is not key=value"},
      {Line({"type=edit", "pos=1,2,3"}), "line 1: pos needs four integers (left,top,right,bottom), not \"1,2,3\""},
      {Line({"type=edit", "pos=1,2,x,4"}), "line 1: pos needs four integers (left,top,right,bottom), not \"1,2,x,4\""},
  };
  for (const auto& c : cases) {
    const TCustomDialogDesc d = ParseCustomDialog(c.Text);
    EXPECT_EQ(d.Error, c.Error) << c.Text;
    EXPECT_TRUE(d.Controls.empty()) << c.Text;
  }
}

TEST(CustomDialogParse, ValuesReadWithTheirDefaults) {
  EXPECT_EQ(CustomList("a\t\tb", '\t'), (std::vector<std::string>{"a"}));
  EXPECT_EQ(CustomList("a\tb\t", '\t'), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(CustomList("", ',').empty());

  // Flags: on unless exactly "0"; missing ones are on.
  const std::vector<std::string> one = CustomList("1", ',');
  EXPECT_TRUE(CustomFlag(one, 0) && CustomFlag(one, 1) && CustomFlag(one, 2));
  const std::vector<std::string> offs = CustomList("0,00,0", ',');
  EXPECT_TRUE(!CustomFlag(offs, 0) && CustomFlag(offs, 1) && !CustomFlag(offs, 2));

  EXPECT_EQ(CustomInt("-12", 5), -12);
  EXPECT_EQ(CustomInt("+3", 5), 3);
  for (const char* bad : {"", "1x", " 1", "0x10", "99999999999"}) EXPECT_EQ(CustomInt(bad, 5), 5) << bad;

  const TCustomSpinProps spin = CustomSpinProps("x,50");
  EXPECT_EQ(spin.Min, 0);
  EXPECT_EQ(spin.Max, 50);
  EXPECT_EQ(spin.Step, 1);

  // Any negative bound leaves the bounds as they are.
  EXPECT_FALSE(CustomBounds("-1,0,10,10"));
  const std::optional<TCustomBounds> b = CustomBounds("6,7,106,30");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Left + b->Top + b->Right + b->Bottom, 6 + 7 + 106 + 30);

  const TCustomColorPanelProps panel = CustomColorPanelProps("2,255");
  EXPECT_EQ(panel.BorderWidth, 2);
  EXPECT_EQ(panel.Fill, 255);
  EXPECT_FALSE(panel.Font);
  EXPECT_EQ(panel.Border, 0);
  EXPECT_EQ(CustomColorPanelProps("-3").BorderWidth, 0);
}

TEST(CustomDialogParse, ListviewColumns) {
  const struct {
    const char* Part;
    TCustomColumn Column;
  } cases[] = {
      {"Name=L120", {"Name", 120, TCustomAlign::Left}},  {"Size=R60", {"Size", 60, TCustomAlign::Right}},
      {"Mid=C", {"Mid", 80, TCustomAlign::Center}},      {"Plain", {"Plain", 80, TCustomAlign::Left}},
      {"Odd=LRC7", {"Odd", 7, TCustomAlign::Center}},  // each letter taken in its turn
      {"Twice=RR5", {"Twice", 80, TCustomAlign::Right}}, {"Neg=-5", {"Neg", 0, TCustomAlign::Left}},
  };
  for (const auto& c : cases) EXPECT_EQ(CustomColumn(c.Part), c.Column) << c.Part;
}

TEST(CustomDialogState, EachControlsLine) {
  auto state = [](T AType) {
    TCustomControlState s;
    s.Type = AType;
    return s;
  };
  TCustomControlState grey = state(T::Check), radio = state(T::Radio), edit = state(T::Edit), memo = state(T::Memo),
                      list = state(T::Listbox), none = state(T::Combo), group = state(T::CheckGroup),
                      checks = state(T::CheckListbox), view = state(T::Listview), unselected = state(T::Listview),
                      checkView = state(T::CheckListview), spin = state(T::SpinEdit), button = state(T::Button);
  grey.Checked = 2;
  radio.Checked = 1;
  edit.Text = "a b";
  memo.Text = "x\ty\r\nz\rw\n";
  list.Index = 3;
  none.Text = "";
  group.Flags = {true, false, true};
  checks.Index = 1;
  checks.Flags = {false, true};
  view.Index = 0;
  checkView.Flags = {true};
  spin.Index = -10;
  const std::vector<TCustomControlState> all = {grey,   radio, edit,       memo,      list, none,  group,
                                                checks, view,  unselected, checkView, spin, button};
  EXPECT_EQ(ComposeCustomDialogState(all, 2),
            "?\n1\na b\nx\x02y\tz\tw\t\n3\n\n1,0,1,\n1;0,1,\n0\n\n;1,\n-10\n\nfocused=2\n");
  EXPECT_EQ(ComposeCustomDialogState({}, -1), "focused=-1\n");
}

}  // namespace
}  // namespace palimpa
