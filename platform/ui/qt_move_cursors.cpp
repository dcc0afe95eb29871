/*
 * Paints the scroll pointers at run time and registers them by number: RegisterMoveCursors walks
 * the range, MoveCursorPixmap draws the ring, and Arrow adds the heads.
 */
#include "platform/ui/qt_move_cursors.h"

#include <QCursor>
#include <QPainter>
#include <QPolygon>

#include "platform/ui/qt_control_host.h"

namespace palimpa {

namespace {

constexpr int kSize = 32, kFirst = -30, kLast = -34;

// One arrow head pointing away from the centre: 0 up, 1 down, 2 left,
// 3 right.
void Arrow(QPainter& P, int ADirection) {
  // With c at 16, the up head has corners (16,3), (11,10) and (21,10); the others mirror or turn
  // it.
  const int c = kSize / 2, tip = 3, base = 10, half = 5;
  QPolygon Head;
  switch (ADirection) {
    case 0:
      Head << QPoint(c, tip) << QPoint(c - half, base) << QPoint(c + half, base);
      break;
    case 1:
      Head << QPoint(c, kSize - tip) << QPoint(c - half, kSize - base) << QPoint(c + half, kSize - base);
      break;
    case 2:
      Head << QPoint(tip, c) << QPoint(base, c - half) << QPoint(base, c + half);
      break;
    default:
      Head << QPoint(kSize - tip, c) << QPoint(kSize - base, c - half) << QPoint(kSize - base, c + half);
      break;
  }
  P.drawPolygon(Head);
}

}  // namespace

QPixmap MoveCursorPixmap(int ANumber) {
  if (ANumber > kFirst || ANumber < kLast) return {};
  QPixmap Pic(kSize, kSize);
  Pic.fill(Qt::transparent);
  QPainter P(&Pic);
  P.setRenderHint(QPainter::Antialiasing);
  // The wider white ring goes under the black one, leaving a light edge that shows on dark
  // backgrounds.
  P.setPen(QPen(Qt::white, 3));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPoint(kSize / 2, kSize / 2), 4, 4);
  P.setPen(QPen(Qt::black, 1.5));
  P.drawEllipse(QPoint(kSize / 2, kSize / 2), 4, 4);
  P.setPen(QPen(Qt::white, 1));
  P.setBrush(Qt::black);
  if (ANumber == kFirst) {
    for (int d = 0; d < 4; ++d) Arrow(P, d);
  } else {
    // Number -31 gives direction 0 (up) and -34 gives 3 (right).
    Arrow(P, kFirst - ANumber - 1);
  }
  return Pic;
}

void RegisterMoveCursors() {
  // The hot spot is (16,16), the ring's centre.
  for (int n = kFirst; n >= kLast; --n) RegisterCursor(n, QCursor(MoveCursorPixmap(n), kSize / 2, kSize / 2));
}

}  // namespace palimpa
