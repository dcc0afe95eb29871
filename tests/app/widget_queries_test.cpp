// Widget questions: the focused control of a container and list row heights.
#include "app/widget_queries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

// Checks on real Qt widgets that the focused control is found only within the container asked
// about, and that row heights grow with the font size.
TEST(WidgetQueries, FocusedControlIsFoundInsideNestedPanels) {
  test::TestApplication();
  // The window on the stack owns the widgets created below through their parents and deletes them
  // at the end of the test.
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* panel = new QWidget(&window);
  auto* inner = new QLineEdit(panel);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(first);
  layout->addWidget(panel);
  new QVBoxLayout(panel);
  panel->layout()->addWidget(inner);
  window.show();
  QApplication::setActiveWindow(&window);
  inner->setFocus();
  QApplication::processEvents();
  if (!inner->hasFocus()) GTEST_SKIP() << "the platform gives no focus offscreen";
  EXPECT_EQ(FindFocusedControl(&window), inner);
  EXPECT_EQ(FindFocusedControl(panel), inner);
  first->setFocus();
  QApplication::processEvents();
  // The focus is now in the same window but outside the panel, so the panel has no focused
  // control.
  EXPECT_EQ(FindFocusedControl(panel), nullptr);
  EXPECT_EQ(FindFocusedControl(nullptr), nullptr);
}

TEST(WidgetQueries, ItemHeightGrowsWithTheFontSize) {
  test::TestApplication();
  const int small = GetItemHeightForFont("default", 9);
  const int large = GetItemHeightForFont("DejaVu Sans", 20);
  // Exact heights depend on the installed fonts, so only a lower bound and the order are checked.
  EXPECT_GT(small, 3 + 9);
  EXPECT_GT(large, small);
}

}  // namespace
}  // namespace palimpa
