// The colour theme dialog on its own: colours crossing into Qt's RGB
// colours, the keys and buttons of the colour page, the style page, and its
// copy of the theme.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QListWidget>
#include <QPushButton>

#include "app/dialogs/color_setup_form.h"
#include "app/window/theme_apply.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/dialogs/modal_script.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

using test::OnNextModalOf;
using test::SendKey;

// The form edits Form->Theme, its own copy of the global AppTheme, so each check can compare the
// two. PickColor takes the place of the real colour dialog: it notes the colour it is offered and
// returns Answer.
class ColorSetup : public testing::Test {
 protected:
  void SetUp() override {
    // AppTheme is global, so it goes back to its defaults before the copy is made and again in
    // TearDown; otherwise a colour set by one test would show up in the next.
    ThemeInitDefault(AppTheme);
    Form = std::make_unique<TfmColorSetup>(Qt);
    Form->Theme = CopyTheme(AppTheme);
    Form->PickColor = [this](TColor AInitial) -> std::optional<TColor> {
      Picked.push_back(AInitial);
      return Answer;
    };
  }
  void TearDown() override { ThemeInitDefault(AppTheme); }
  // An index in Theme.Colors is also the row in the colour list. The result is -1 for an unknown
  // name, so check it before casting to size_t.
  int RowOf(const std::string& AId) const {
    for (size_t i = 0; i < Form->Theme.Colors.size(); ++i)
      if (Form->Theme.Colors[i].Name == AId) return int(i);
    return -1;
  }

  // Members are built in the order declared, so the application exists before the platform object,
  // and before SetUp creates the first widget.
  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Qt;
  std::unique_ptr<TfmColorSetup> Form;
  std::vector<TColor> Picked;
  // What the next pick gives; resetting it plays a cancelled picker.
  std::optional<TColor> Answer = RGBToColor(1, 2, 3);
};

// Colours are kept with red in the low byte; Qt's are red, green, blue.
TEST(ColorsAtQt, CustomColoursAndPickedColoursCrossAsRgb) {
  test::TestApplication();
  const struct {
    size_t Slot;
    QColor Qt;
  } rows[] = {
      {1, QColor(0x80, 0, 0)},         // maroon
      {9, QColor(0xFF, 0, 0)},         // red
      {12, QColor(0, 0, 0xFF)},        // blue
      {11, QColor(0xFF, 0xFF, 0)},     // yellow
      {15, QColor(0xFF, 0xFF, 0xFF)},  // the last slot Qt keeps
  };
  QColor initial;
  // The handler is set before the call, because PickColorWithQt returns only once its modal dialog
  // has been closed.
  OnNextModalOf<QColorDialog>([&](QColorDialog& D) {
    initial = D.currentColor();
    D.setCurrentColor(QColor(0xFF, 0x80, 0x00));
    D.accept();
  });
  const std::optional<TColor> chosen = PickColorWithQt(nullptr, RGBToColor(0x12, 0x34, 0x56));
  EXPECT_EQ(initial, QColor(0x12, 0x34, 0x56));
  ASSERT_TRUE(chosen.has_value());
  // Qt's red FF, green 80, blue 00 comes back with red in the low byte: 0x0080FF.
  EXPECT_EQ(*chosen, TColor(0x0080FF));
  // Qt keeps the custom colours in a static table, so they can still be read after the dialog has
  // closed.
  for (const auto& s : rows) EXPECT_EQ(QColorDialog::customColor(int(s.Slot)), s.Qt) << s.Slot;
  // Cancelled: no colour.
  OnNextModalOf<QColorDialog>([](QColorDialog& D) { D.reject(); });
  EXPECT_FALSE(PickColorWithQt(nullptr, clNone).has_value());
}

TEST_F(ColorSetup, SpaceWithoutModifiersOpensThePickerForTheSelectedRow) {
  Form->show();
  Form->List.SetItemIndex(5);
  const TColor was = Form->Theme.Colors[5].Color;
  SendKey(Form->ListWidget(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(Picked.empty());
  SendKey(Form->ListWidget(), Qt::Key_Space);
  ASSERT_EQ(Picked.size(), 1u);
  // The picker starts from the row's present colour, which is read beforehand because the pick
  // overwrites it.
  EXPECT_EQ(Picked[0], was);
  EXPECT_EQ(Form->Theme.Colors[5].Color, RGBToColor(1, 2, 3));
  EXPECT_EQ(Form->List.ItemIndex(), 5);  // the row stays selected
  // A cancelled picker changes nothing.
  Answer.reset();
  // The button takes the same path as the Space key; with Answer empty, the colour from the first
  // pick must survive.
  Form->bChange->click();
  EXPECT_EQ(Form->Theme.Colors[5].Color, RGBToColor(1, 2, 3));
}

TEST_F(ColorSetup, NoneButtonAndEditsStayInTheDialogsCopy) {
  Form->show();
  const int row = RowOf("TabCloseBg");
  ASSERT_GE(row, 0);
  // Both sides start from the same marker colour. After the click the form's copy holds clNone,
  // while GetAppColor still finds 9, 9, 9 in the global theme.
  AppTheme.Colors[size_t(row)].Color = RGBToColor(9, 9, 9);
  Form->Theme = CopyTheme(AppTheme);
  Form->List.SetItemIndex(row);
  Form->bNone->click();
  EXPECT_EQ(Form->Theme.Colors[size_t(row)].Color, clNone);
  EXPECT_EQ(GetAppColor("TabCloseBg"), RGBToColor(9, 9, 9));
  // Styles are copies too.
  TvdFont font = Form->Theme.Styles[0]->Font();
  font.Color = RGBToColor(7, 7, 7);
  Form->Theme.Styles[0]->SetFont(font);
  // Styles are reached through pointers, so copying only the pointers would let this edit show in
  // AppTheme.
  EXPECT_NE(AppTheme.Styles[0]->Font().Color, RGBToColor(7, 7, 7));
  EXPECT_EQ(Form->Theme.Styles[0]->DisplayName(), AppTheme.Styles[0]->DisplayName());
}

TEST_F(ColorSetup, StylePageEditsTheSelectedStyleOnly) {
  std::vector<std::string> edited;
  // Takes the place of the style dialog and notes which style it is handed.
  Form->ConfigStyle = [&](TvdSyntaxFormat& S) {
    edited.push_back(S.DisplayName());
    return true;
  };
  Form->ShowPage(false);
  Form->show();
  EXPECT_FALSE(Form->PanelUi->isVisible());
  ASSERT_EQ(Form->ListStyles->count(), int(AppTheme.Styles.size()));
  EXPECT_EQ(Form->focusWidget(), Form->ListStyles);
  Form->ListStyles->setCurrentRow(2);
  Form->bStyle->click();
  Form->ListStyles->clearSelection();
  // Clearing the selection leaves Qt's current row in place, so that is unset too; the second
  // click then has no style to pass on.
  Form->ListStyles->setCurrentRow(-1);
  Form->bStyle->click();
  EXPECT_EQ(edited, std::vector<std::string>{AppTheme.Styles[2]->DisplayName()});
}

TEST_F(ColorSetup, ApplyHandsTheEditedThemeOverAndStaysOpen) {
  std::vector<TColor> applied;
  Form->OnApply = [&](TfmColorSetup&, const TAppTheme& T) { applied.push_back(T.Colors[0].Color); };
  Form->show();
  // The test selects no row itself, so the change landing in Colors[0] shows that the list opens
  // on its first row.
  Form->bChange->click();
  Form->bApply->click();
  EXPECT_EQ(applied, std::vector<TColor>{RGBToColor(1, 2, 3)});
  EXPECT_TRUE(Form->isVisible());
}

}  // namespace
}  // namespace palimpa

namespace palimpa {
namespace {

// The ini text has only the title and the Change button; the other captions must keep their
// English text.
TEST_F(ColorSetup, TranslationReplacesTheKeysItHasAndKeepsTheRest) {
  TIniFile ini;
  ini.LoadText("[d_theme]\n_=Theme de couleurs\nch=Changer...\n");
  Form->Localize(ini);
  EXPECT_EQ(Form->windowTitle(), "Theme de couleurs");
  EXPECT_EQ(Form->bChange->text(), "Changer...");
  EXPECT_EQ(Form->bNone->text(), "Set \"none color\"");
  EXPECT_EQ(Form->bStyle->text(), "Config style...");
  EXPECT_EQ(Form->bApply->text(), "Apply");
}

}  // namespace
}  // namespace palimpa
