// Picture files into image lists and onto canvases.
#include "app/picture_files.h"

#include <QImage>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/base/ascii_text.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/ui_resources.h"

namespace palimpa {

namespace {

bool IsFile(const std::string& AFileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(AFileName, ec);
}

// The extension of the name part, with its dot.
std::string ExtensionOf(const std::string& AFileName) {
  const std::filesystem::path name = std::filesystem::path(AFileName).filename();
  return name.extension().string();
}

// The reader a painted picture's extension asks for; null for none.
const char* PaintFormat(std::string_view AExt) {
  if (AExt == ".png") return "PNG";
  if (AExt == ".gif") return "GIF";
  if (AExt == ".bmp") return "BMP";
  if (AExt.substr(0, 2) == ".j") return "JPEG";
  return nullptr;
}

// The picture on white with its transparent colour (the bottom-left one)
// white as well, as a stretched copy shows it.
QImage TransparentOnWhite(const QImage& AImage) {
  QImage r = AImage.convertToFormat(QImage::Format_RGB32);
  const QRgb key = r.pixel(0, r.height() - 1);
  for (int y = 0; y < r.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(r.scanLine(y));
    for (int x = 0; x < r.width(); ++x)
      if (line[x] == key) line[x] = qRgb(255, 255, 255);
  }
  return r;
}

}  // namespace

bool ImageListAddFromFile(TImageList* AImageList, const std::string& AFileName) {
  if (!AImageList || !IsFile(AFileName)) return false;
  const std::string ext = ExtensionOf(AFileName);
  const char* format = ext == ".bmp" ? "BMP" : ext == ".png" ? "PNG" : nullptr;
  if (!format) return false;
  std::unique_ptr<TRasterImage> image = LoadRasterImage(AFileName, format);
  if (!image) return false;
  // The list draws every picture with its bottom-left colour left out.
  AImageList->Add(std::shared_ptr<const TBitmap>(std::move(image)));
  return true;
}

bool CanvasPaintImageFile(TCanvas& ACanvas, const std::string& AFileName, const TRect& ARect, bool AResize) {
  if (!IsFile(AFileName)) return false;
  const char* format = PaintFormat(AsciiLowerCase(ExtensionOf(AFileName)));
  if (!format) return false;
  std::unique_ptr<TRasterImage> image = LoadRasterImage(AFileName, format);
  const auto* picture = dynamic_cast<const TQtImage*>(image.get());
  if (!picture) return false;
  if (!AResize) {
    ACanvas.Draw(ARect.Left, ARect.Top, *picture, true);
    return true;
  }
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return true;  // nothing to stretch into
  const TQtImage stretched(TransparentOnWhite(picture->Image())
                               .scaled(ARect.Width(), ARect.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  ACanvas.Draw(ARect.Left, ARect.Top, stretched, false);
  return true;
}

}  // namespace palimpa
