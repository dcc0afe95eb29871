// The toolbar's pictures, drawn with Qt's painter: simple line drawings that
// read at 20 pixels, in one dark colour with one accent.
#include "app/window/toolbar_images.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "platform/ui/qt_canvas.h"
#include "widgets/buttons.h"

namespace palimpa {

namespace {

// MakeToolbarImages runs Draw for each index from 0 up to cToolbarImageCount, on a square that
// DrawnPicture has filled with the key colour, then adds a greyed copy of each result. Draw picks
// shapes by index and builds some of them from the small helpers, all in coordinates of a 20 by 20
// square. The key colour ties the steps together: it is the fill, the colour that greying skips
// and the colour of the bottom-left pixel.
const QColor kInk(60, 60, 70);
const QColor kAccent(40, 110, 200);
const QColor kPaper(250, 250, 250);

QPen Pen(const QColor& AColor, double AWidth = 1.4) {
  return QPen(AColor, AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Page(QPainter& P, QRectF R) {
  QPainterPath path;
  // The top right corner is cut by 5 units: with R from 4.5 to 15.5 the top edge stops at 10.5 and
  // the slope ends 5 below it.
  const double fold = 5;
  path.moveTo(R.left(), R.top());
  path.lineTo(R.right() - fold, R.top());
  path.lineTo(R.right(), R.top() + fold);
  path.lineTo(R.right(), R.bottom());
  path.lineTo(R.left(), R.bottom());
  path.closeSubpath();
  P.setPen(Pen(kInk));
  P.setBrush(kPaper);
  P.drawPath(path);
  // The path gives only the slope; these two lines draw the flap's inner edges.
  P.drawLine(QPointF(R.right() - fold, R.top()), QPointF(R.right() - fold, R.top() + fold));
  P.drawLine(QPointF(R.right() - fold, R.top() + fold), QPointF(R.right(), R.top() + fold));
}

// Lines are 3 units apart and every second one ends 2 units early, like ragged text. With 3, 17,
// 4, 2 they run from 3 to 17 at height 4 and from 3 to 15 at height 7.
void TextLines(QPainter& P, double ALeft, double ARight, double ATop, int ACount) {
  P.setPen(Pen(kInk, 1));
  for (int i = 0; i < ACount; ++i)
    P.drawLine(QPointF(ALeft, ATop + 3 * i), QPointF(ARight - (i % 2) * 2, ATop + 3 * i));
}

void Arrow(QPainter& P, bool ALeft) {
  QPainterPath path;
  // sx mirrors every x about the middle, 10: the left arrow starts at 16 with its tip at 2.5, the
  // right one starts at 4 with its tip at 17.5.
  const double sx = ALeft ? 1 : -1, cx = 10;
  path.moveTo(cx + sx * 6, 15);
  path.cubicTo(cx + sx * 7, 8, cx - sx * 1, 5, cx - sx * 5, 8);
  P.setPen(Pen(kAccent, 2));
  // drawPath fills an open curve as if it were closed, so the brush has to be off until the head
  // is drawn.
  P.setBrush(Qt::NoBrush);
  P.drawPath(path);
  QPolygonF head;
  head << QPointF(cx - sx * 7.5, 8) << QPointF(cx - sx * 3, 3.5) << QPointF(cx - sx * 3, 11);
  P.setBrush(kAccent);
  P.setPen(Pen(kAccent, 1));
  P.drawPolygon(head);
}

// AShade is in the picture's coordinates, not relative to the frame, and is painted over it
// without an outline.
void Window(QPainter& P, const QRectF& AShade) {
  P.setPen(Pen(kInk));
  P.setBrush(kPaper);
  P.drawRect(QRectF(2.5, 3.5, 15, 13));
  P.fillRect(AShade, kAccent);
}

void Draw(QPainter& P, int AIndex) {
  switch (AIndex) {
    case tbiNew:
      Page(P, QRectF(4.5, 2.5, 11, 15));
      P.setPen(Pen(kAccent, 1.8));
      P.drawLine(QPointF(14, 11), QPointF(14, 17));
      P.drawLine(QPointF(11, 14), QPointF(17, 14));
      break;
    case tbiOpen: {
      P.setPen(Pen(kInk));
      P.setBrush(QColor(236, 200, 110));
      QPolygonF back;
      back << QPointF(2.5, 5.5) << QPointF(7.5, 5.5) << QPointF(9, 7) << QPointF(16.5, 7) << QPointF(16.5, 15.5)
           << QPointF(2.5, 15.5);
      P.drawPolygon(back);
      // The lighter front goes on after the back, so it covers the back's lower part.
      P.setBrush(QColor(250, 220, 140));
      QPolygonF front;
      front << QPointF(2.5, 15.5) << QPointF(5, 9.5) << QPointF(18.5, 9.5) << QPointF(16.5, 15.5);
      P.drawPolygon(front);
      break;
    }
    case tbiSave:
      P.setPen(Pen(kInk));
      P.setBrush(kAccent);
      P.drawRect(QRectF(3.5, 3.5, 13, 13));
      P.setBrush(kPaper);
      P.drawRect(QRectF(6, 3.5, 8, 5));
      P.drawRect(QRectF(5.5, 11, 9, 5.5));
      break;
    case tbiFind:
      P.setPen(Pen(kInk, 2));
      P.setBrush(kPaper);
      P.drawEllipse(QPointF(8.5, 8.5), 5, 5);
      P.setPen(Pen(kAccent, 3));
      P.drawLine(QPointF(12.5, 12.5), QPointF(17, 17));
      break;
    case tbiGoto:
      TextLines(P, 3, 17, 4, 2);
      P.setPen(Pen(kAccent, 2));
      P.drawLine(QPointF(3, 13), QPointF(13, 13));
      P.drawLine(QPointF(10, 10), QPointF(13.5, 13));
      P.drawLine(QPointF(10, 16), QPointF(13.5, 13));
      P.setPen(Pen(kInk, 2));
      P.drawLine(QPointF(16.5, 9.5), QPointF(16.5, 16.5));
      break;
    case tbiCopy:
      Page(P, QRectF(2.5, 2.5, 9, 11));
      // The second page is filled with opaque paper, so drawing it last puts it in front of the
      // first.
      Page(P, QRectF(8.5, 6.5, 9, 11));
      TextLines(P, 10.5, 15.5, 11, 2);
      break;
    case tbiCut:
      P.setPen(Pen(kInk, 1.6));
      P.drawLine(QPointF(6, 3), QPointF(12.5, 13));
      P.drawLine(QPointF(14, 3), QPointF(7.5, 13));
      P.setPen(Pen(kAccent, 1.8));
      P.setBrush(Qt::NoBrush);
      P.drawEllipse(QPointF(6, 15), 2.7, 2.7);
      P.drawEllipse(QPointF(14, 15), 2.7, 2.7);
      break;
    case tbiPaste:
      P.setPen(Pen(kInk));
      P.setBrush(QColor(200, 160, 100));
      P.drawRect(QRectF(3.5, 4.5, 11, 13));
      P.setBrush(kInk);
      P.drawRect(QRectF(6.5, 2.5, 5, 3));
      Page(P, QRectF(9.5, 8.5, 8, 10));
      break;
    case tbiUndo:
      Arrow(P, true);
      break;
    case tbiRedo:
      Arrow(P, false);
      break;
    case tbiUnprinted: {
      QFont F("DejaVu Sans");
      // A size in pixels keeps the sign fitting the 20 pixel square whatever the screen's
      // resolution; points would scale with it.
      F.setPixelSize(17);
      F.setBold(true);
      P.setFont(F);
      P.setPen(kInk);
      P.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QChar(0x00B6)));
      break;
    }
    case tbiMinimap:
      P.setPen(Pen(kInk));
      P.setBrush(kPaper);
      P.drawRect(QRectF(2.5, 2.5, 15, 15));
      TextLines(P, 4.5, 11, 5, 4);
      P.fillRect(QRectF(12.5, 3, 4.5, 14), QColor(210, 225, 245));
      P.fillRect(QRectF(12.5, 6, 4.5, 4), kAccent);
      break;
    case tbiBottomPanel:
      Window(P, QRectF(3, 12, 14.5, 4));
      break;
    case tbiSidePanel:
      Window(P, QRectF(3, 4, 4, 12));
      break;
    // Indexes 5, 9, 10 and 13 have no picture and end here. Their blank squares still enter the
    // list, so the later pictures keep their numbers.
    default:
      break;
  }
}

// The picture of a disabled button: grey, halfway to the background.
QImage Greyed(const QImage& AImage, const QColor& AKey) {
  QImage r = AImage;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) {
      const QColor c = r.pixelColor(x, y);
      // Background pixels must keep the exact key colour, or the list would no longer leave them
      // out.
      if (c == AKey) continue;
      // With a key of lightness 240, kInk has a grey value of 61 and becomes (61 + 240) / 2 = 150.
      const int grey = (qGray(c.rgb()) + AKey.lightness()) / 2;
      r.setPixelColor(x, y, QColor(grey, grey, grey));
    }
  return r;
}

}  // namespace

// The format has no alpha, so antialiased edges are blended with AKey for good: the picture suits
// only a background of that colour.
QImage DrawnPicture(int ASize, const QColor& AKey, const std::function<void(QPainter&)>& ADraw) {
  QImage image(ASize, ASize, QImage::Format_RGB32);
  image.fill(AKey);
  {
    // The inner block ends the painter before the image is changed directly and returned.
    QPainter P(&image);
    P.setRenderHint(QPainter::Antialiasing);
    ADraw(P);
  }
  // The list leaves out the bottom-left pixel's colour.
  image.setPixelColor(0, ASize - 1, AKey);
  return image;
}

std::unique_ptr<TImageList> MakeToolbarImages() {
  auto list = std::make_unique<TImageList>(cToolbarImageSize, cToolbarImageSize);
  // The colour is read once per call, so a list made earlier keeps the old background when the
  // button theme changes.
  const QColor key = ToQColor(ButtonTheme.ColorBgPassive);
  std::vector<QImage> images;
  for (int i = 0; i < cToolbarImageCount; ++i)
    images.push_back(DrawnPicture(cToolbarImageSize, key, [i](QPainter& P) { Draw(P, i); }));
  for (const QImage& image : images) list->Add(std::make_shared<TQtImage>(image));
  // A second loop, because all coloured pictures must come first: undo is 11 and its grey copy 11
  // + 18 = 29.
  for (const QImage& image : images) list->Add(std::make_shared<TQtImage>(Greyed(image, key)));
  return list;
}

}  // namespace palimpa
