// Qt menus filled from the menu trees plug-ins change.
#include "plugins/host/qt_app_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "plugins/host/plugin_ui.h"
#include "tests/plugins/ui/fake_plugin_window.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Builds menu trees through the plug-in UI, fills a Qt menu bar from them, and triggers actions so
// that a choice travels through the callback into MenuMainClick and the window's journal. Texts
// reduces a menu to a list of strings, with a dash for a separator, so one comparison covers both
// order and content.
QStringList Texts(const QWidget& AMenu) {
  QStringList texts;
  for (const QAction* a : AMenu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST(QtAppMenus, MenusShowTheTreesAndChosenItemsRunTheirCommands) {
  test::TestApplication();
  THandleRegistry handles;
  test::TFakePluginWindow window(handles);
  TPluginUi ui(window, handles);
  const std::string tools = ui.MenuAdd("top;0;&Tools");
  ui.MenuAdd(tools + ";2001;New");
  ui.MenuAdd(tools + ";plim_a,run;-");
  const std::string sub = ui.MenuAdd(tools + ";0;More");
  ui.MenuAdd(sub + ";plim_a,run,1;Run");

  std::vector<std::string> clicked;
  const TAppMenuClick onClick = [&](const TAppMenuItem& AItem) {
    clicked.push_back(AItem.Caption);
    ui.MenuMainClick(AItem);
  };
  QMenuBar bar;
  FillQtMenuBar(bar, ui.MainMenu(), handles, onClick);
  ASSERT_EQ(Texts(bar), QStringList{"&Tools"});
  QMenu* toolsMenu = bar.actions()[0]->menu();
  ASSERT_NE(toolsMenu, nullptr);
  // Qt shows the text after the tab as the shortcut; it comes with command 2001, as the item was
  // added without one.
  EXPECT_EQ(Texts(*toolsMenu), (QStringList{"New\tCtrl+N", "-", "More"}));
  QMenu* more = toolsMenu->actions()[2]->menu();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(Texts(*more), QStringList{"Run"});

  toolsMenu->actions()[0]->trigger();
  // Kept to trigger again once its tree item is freed, but not to be used after the refill below.
  QAction* run = more->actions()[0];
  run->trigger();
  EXPECT_EQ(clicked, (std::vector<std::string>{"New", "Run"}));
  EXPECT_EQ(window.Journal.back(), "py plim_a|run|1");

  // An item freed while its action is still shown does nothing when chosen.
  ui.MenuClear(sub);
  run->trigger();
  EXPECT_EQ(clicked.size(), 2u);
  // Filling again shows the tree as it is now.
  FillQtMenu(*toolsMenu, *ui.MenuFromApiId(tools), handles, onClick);
  EXPECT_EQ(Texts(*toolsMenu), (QStringList{"New\tCtrl+N", "-", "More"}));
  // "More" has lost its only child, so it returns without a submenu, and the old QMenu must not
  // stay behind as a child of toolsMenu.
  EXPECT_EQ(toolsMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

}  // namespace
}  // namespace palimpa
