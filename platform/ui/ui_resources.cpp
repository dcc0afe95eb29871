/*
 * Connects Qt's image and cursor classes with the Qt-free types the rest of the program uses: a
 * picture file becomes a TQtImage, and a TQtImage becomes a QCursor registered by number.
 */
#include "platform/ui/ui_resources.h"

#include <QBitmap>
#include <QCursor>
#include <QPixmap>

#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_control_host.h"

namespace palimpa {

std::unique_ptr<TRasterImage> LoadRasterImage(const std::string& AFileName, const char* AFormat) {
  QImage Img;
  if (!Img.load(QString::fromStdString(AFileName), AFormat) || Img.isNull()) return nullptr;
  return std::make_unique<TQtImage>(Img);
}

void RegisterCursorImage(TCursor ANumber, const TBitmap& AImage, int AHotX, int AHotY) {
  auto* Img = dynamic_cast<const TQtImage*>(&AImage);
  // An image of another class registers nothing, without an error.
  if (!Img) return;
  const QImage& Src = Img->Image();
  QPixmap Pix = QPixmap::fromImage(Src);
  // Rows count from the top: a 32x32 image is sampled at (0, 31).
  QRgb Key = Src.pixel(0, Src.height() - 1);
  Pix.setMask(QBitmap::fromImage(Src.createMaskFromColor(Key, Qt::MaskInColor)));
  RegisterCursor(ANumber, QCursor(Pix, AHotX, AHotY));
}

}  // namespace palimpa
