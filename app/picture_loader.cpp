// Picture files through Qt's image readers.
#include "app/picture_loader.h"

#include <QImageReader>

#include "platform/ui/qt_canvas.h"

namespace palimpa {

// Hands out a stateless loader that decodes the named file with Qt and gives the caller a new
// image, or null when decoding fails.
TPictureLoader PictureFileLoader() {
  return [](const std::string& AFileName) -> std::unique_ptr<TBitmap> {
    QImageReader reader(QString::fromStdString(AFileName));
    const QImage picture = reader.read();
    if (picture.isNull()) return nullptr;
    return std::make_unique<TQtImage>(picture);
  };
}

}  // namespace palimpa
