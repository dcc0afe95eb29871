// The editor's own scroll bars in a real Qt window: child widgets at the
// right edge (no windows of their own) that draw in their colours and
// scroll the text when their thumb is dragged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

int CountPixels(const QImage& AImage, int X, int AFromY, int AToY, TColor AColor) {
  int n = 0;
  for (int y = AFromY; y < AToY; ++y)
    n += (AImage.pixel(X, y) & 0xFFFFFF) == (qRgb(Red(AColor), Green(AColor), Blue(AColor)) & 0xFFFFFF);
  return n;
}

TEST(EditorScrollbars, OwnBarsDrawAtTheEdgesAndScroll) {
  test::TestApplication();
  TQtPlatform platform;
  TKwSynEdit edit(platform.Services());
  std::unique_ptr<TControlHost> host = platform.CreateHost(edit);
  QWidget* window = TQtPlatform::HostWidget(*host);
  window->resize(400, 200);
  edit.OptScrollbarsNew = true;
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"line\n";
  edit.SetText(text);
  window->show();
  Settle();

  // Only the editor is a window; the bar is its child at the right edge.
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->isVisible();
  EXPECT_EQ(1, windows);
  auto* vert = dynamic_cast<TQtControlHost*>(edit.ScrollbarVert->BarHost());
  auto* horz = dynamic_cast<TQtControlHost*>(edit.ScrollbarHorz->BarHost());
  ASSERT_TRUE(vert && horz);
  EXPECT_EQ(window, vert->Widget()->parentWidget());
  EXPECT_TRUE(vert->Widget()->isVisible());
  EXPECT_FALSE(horz->Widget()->isVisible());  // wrapped text: nothing to scroll sideways
  EXPECT_EQ(QRect(400 - ScrollbarWidth, 0, ScrollbarWidth, 200), vert->Widget()->geometry());
  EXPECT_EQ(400 - ScrollbarWidth, edit.ClientWidth());

  // The picture of the window shows the track and the thumb down the edge.
  const QImage picture = window->grab().toImage();
  const int x = 400 - ScrollbarWidth / 2;
  EXPECT_GT(CountPixels(picture, x, 0, 200, ScrollColorBG), 50);
  EXPECT_GT(CountPixels(picture, x, 0, 200, ScrollColorThumbFill), 3);
  EXPECT_EQ(0, CountPixels(picture, x, 0, 200, edit.Colors.TextBG));

  // Dragging the thumb down scrolls the text.
  const TRect thumb = edit.ScrollbarVert->RectThumb();
  ASSERT_FALSE(thumb.IsEmpty());
  const QPoint grab(ScrollbarWidth / 2, thumb.Top + 2);
  QMouseEvent press(QEvent::MouseButtonPress, grab, vert->Widget()->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(vert->Widget(), &press);
  const QPoint to(grab.x(), grab.y() + 80);
  QMouseEvent move(QEvent::MouseMove, to, vert->Widget()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(vert->Widget(), &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, vert->Widget()->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(vert->Widget(), &release);
  Settle();
  EXPECT_GT(edit.ScrollVert.NPos, 50);
  EXPECT_EQ(edit.ScrollVert.NPos, edit.ScrollbarVert->Position());

  // Switched off: the bar goes and the text takes the whole width again.
  edit.OptScrollbarsNew = false;
  edit.Update();
  Settle();
  EXPECT_FALSE(vert->Widget()->isVisible());
  EXPECT_EQ(400, edit.ClientWidth() + host->ScrollBar(sbVertical).Thickness() * host->ScrollBar(sbVertical).Visible());
  host.reset();
}

}  // namespace
}  // namespace palimpa
