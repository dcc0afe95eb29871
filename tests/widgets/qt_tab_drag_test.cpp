// Dragging a tab between two groups' strips with real Qt windows and mouse
// events: the window's drag manager carries the drag, the tab and its
// control land in the other group, and the source strip still gets its
// release.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/ui/qt_control_host.h"
#include "platform/ui/qt_platform.h"
#include "tests/support/qt_test_app.h"
#include "widgets/groups.h"

namespace palimpa {
namespace {

TEST(QtTabDrag, ATabDraggedOntoTheOtherGroupsStripMovesThereWithItsControl) {
  test::TestApplication();
  TQtPlatform Platform;
  TKwGroups Groups(Platform.Services());
  std::unique_ptr<TControlHost> Host = Platform.CreateHost(Groups);
  QWidget* Window = TQtPlatform::HostWidget(*Host);
  Window->setGeometry(50, 50, 800, 400);
  Window->show();
  Groups.SetMode(gm2v);
  std::vector<std::unique_ptr<TPanel>> Docs;
  for (int g = 1; g <= 2; ++g)
    for (int t = 0; t < 2; ++t) {
      Docs.push_back(std::make_unique<TPanel>(Platform.Services()));
      Groups.Pages(g).AddTab(Docs.back().get(), {char16_t(u'0' + g), char16_t(u'a' + t)}, TTabModified(false),
                             TTabColor(clNone));
    }
  QApplication::processEvents();
  TKwTabs& A = Groups.Pages1.Tabs;
  TKwTabs& B = Groups.Pages2.Tabs;
  // The strips lay their tabs out when painted.
  TQtPlatform::HostWidget(*A.Host())->grab();
  TQtPlatform::HostWidget(*B.Host())->grab();
  QWidget* WA = TQtPlatform::HostWidget(*A.Host());
  QWidget* WB = TQtPlatform::HostWidget(*B.Host());
  auto Send = [&](QEvent::Type T, QPoint Global, Qt::MouseButtons Held) {
    QMouseEvent E(T, QPointF(WA->mapFromGlobal(Global)), QPointF(Global), Qt::LeftButton, Held, Qt::NoModifier);
    QApplication::sendEvent(WA, &E);
  };
  const TRect From = A.GetTabRect(0), Onto = B.GetTabRect(1);
  const QPoint Press = WA->mapToGlobal(QPoint(From.Left + 10, 12));
  const QPoint Over = WB->mapToGlobal(QPoint(Onto.Left + 10, 12));
  TPanel* Doc = Docs[0].get();
  Send(QEvent::MouseButtonPress, Press, Qt::LeftButton);
  Send(QEvent::MouseMove, Press + QPoint(30, 0), Qt::LeftButton);
  Send(QEvent::MouseMove, Over, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, Over, Qt::NoButton);
  ASSERT_EQ(B.TabCount(), 3);
  EXPECT_EQ(B.GetTabData(1)->TabCaption, u"1a");
  EXPECT_EQ(B.TabIndex(), 1);
  EXPECT_EQ(Doc->Container(), &Groups.Pages2);
  EXPECT_TRUE(Doc->Visible());
  EXPECT_EQ(TQtPlatform::HostWidget(*Doc->Host())->parentWidget(), TQtPlatform::HostWidget(*Groups.Pages2.Host()));
  EXPECT_EQ(A.TabCount(), 1);
  EXPECT_FALSE(A.MouseDownFlag());
  EXPECT_FALSE(A.Dragging());
  EXPECT_FALSE(Platform.DragManager.IsDragging());
  Host.reset();
}

}  // namespace
}  // namespace palimpa
