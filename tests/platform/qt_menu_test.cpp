/*
 * Builds popup menu models, has FillQtPopupMenu turn them into a real QMenu and checks the text,
 * icons, states and submenus of the resulting actions. The fixture owns the menu and the list of
 * leaves that the fill writes to. Leaves are pointers into the model, so the model must outlive
 * their use and its item vectors must not change meanwhile.
 */
#include "platform/ui/qt_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <memory>
#include <vector>

#include "platform/base/image_list.h"
#include "platform/ui/qt_canvas.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

class QtMenu : public testing::Test {
 protected:
  void SetUp() override {
    // A QMenu is a widget, and Qt needs the application object to exist before any widget is made.
    test::TestApplication();
    Menu = std::make_unique<QMenu>();
  }
  // Fills a QMenu from the model; the actions in order, separators included.
  QList<QAction*> Fill(const TPopupMenu& AModel) {
    Leaves.clear();
    FillQtPopupMenu(*Menu, AModel, Leaves);
    return Menu->actions();
  }
  std::unique_ptr<QMenu> Menu;
  std::vector<const TMenuItem*> Leaves;
};

// Qt takes a single '&' as the mnemonic mark, so a literal one must be doubled: without mnemonics
// "&&" becomes "&&&&", which shows two. With mnemonics the caption passes through unchanged.
TEST_F(QtMenu, AmpersandsAreKeptUnlessTheItemAsksForMnemonics) {
  struct TCase {
    std::u16string Caption;
    bool Mnemonics;
    const char* Shown;  // QAction::text(): "&&" is one shown '&'
  };
  const TCase Cases[] = {
      {u"R&D notes.txt", false, "R&&D notes.txt"},
      {u"&Copy", true, "&Copy"},
      {u"Fish && chips", true, "Fish && chips"},
      {u"&&", false, "&&&&"},
  };
  TPopupMenu Model;
  for (const TCase& C : Cases) {
    TMenuItem Item;
    Item.Caption = C.Caption;
    Item.Mnemonics = C.Mnemonics;
    Model.Items.push_back(Item);
  }
  const QList<QAction*> Actions = Fill(Model);
  ASSERT_EQ(Actions.size(), qsizetype(std::size(Cases)));
  for (size_t i = 0; i < std::size(Cases); ++i) EXPECT_EQ(Actions[qsizetype(i)]->text(), QString(Cases[i].Shown)) << i;
}

TEST_F(QtMenu, ItemsShowTheirImageAndKeepStates) {
  auto Picture = std::make_shared<TQtImage>(16, 16);
  Picture->Canvas().FillRect({0, 0, 16, 16}, clWhite);
  Picture->Canvas().FillRect({4, 4, 12, 12}, clRed);
  TImageList Images(16, 16);
  Images.Add(Picture);

  TPopupMenu Model;
  Model.Images = &Images;
  TMenuItem Pictured;
  Pictured.Caption = u"Pictured";
  Pictured.ImageIndex = 0;
  Pictured.Checked = true;
  TMenuItem OutOfRange;
  OutOfRange.Caption = u"No picture";
  // The list holds one image, at index 0, so 7 must give an item without an icon.
  OutOfRange.ImageIndex = 7;
  OutOfRange.Enabled = false;
  TMenuItem Separator;
  Separator.Caption = u"-";
  TMenuItem Sub;
  Sub.Caption = u"More";
  Sub.ImageIndex = 0;
  Sub.SubItems.push_back(Pictured);
  // The items are copied into the model, which is why the leaf is compared with the address inside
  // Model.Items and not with Pictured.
  Model.Items = {Pictured, OutOfRange, Separator, Sub};

  const QList<QAction*> Actions = Fill(Model);
  ASSERT_EQ(Actions.size(), 4);
  EXPECT_FALSE(Actions[0]->icon().isNull());
  EXPECT_TRUE(Actions[0]->isChecked());
  EXPECT_TRUE(Actions[1]->icon().isNull());
  EXPECT_FALSE(Actions[1]->isEnabled());
  EXPECT_TRUE(Actions[2]->isSeparator());
  ASSERT_NE(Actions[3]->menu(), nullptr);
  EXPECT_FALSE(Actions[3]->icon().isNull());
  // The picture's bottom-left colour (white) is see-through, the square not.
  const QImage Icon = Actions[0]->icon().pixmap(16, 16).toImage();
  EXPECT_EQ(qAlpha(Icon.pixel(1, 1)), 0);
  EXPECT_EQ(qAlpha(Icon.pixel(8, 8)), 255);
  // Leaves: the two top items and the one in the submenu.
  ASSERT_EQ(Leaves.size(), 3u);
  EXPECT_EQ(Leaves[2], &Model.Items[3].SubItems[0]);
}

}  // namespace
}  // namespace palimpa
