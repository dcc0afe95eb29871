/*
 * Checks that LoadRasterImage turns a saved PNG into an image with the same size and colors,
 * transparent pixels blended onto white, and returns null for a missing file or one that holds no
 * picture.
 */
#include "platform/ui/ui_resources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

TEST(UiResources, LoadsPicturesAndRefusesOtherFiles) {
  test::TestApplication();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  QImage Src(3, 2, QImage::Format_ARGB32);
  Src.fill(QColor(0, 0, 255));
  // Red at one pixel on a blue ground shows up both swapped color channels and swapped
  // coordinates.
  Src.setPixel(1, 0, qRgba(255, 0, 0, 255));
  Src.setPixel(2, 1, qRgba(0, 0, 0, 0));  // transparent: laid on white
  const QString Png = Dir.filePath("p.png");
  ASSERT_TRUE(Src.save(Png));

  auto Img = LoadRasterImage(Png.toStdString());
  ASSERT_NE(Img, nullptr);
  EXPECT_EQ(Img->Width(), 3);
  EXPECT_EQ(Img->Height(), 2);
  EXPECT_EQ(Img->Canvas().GetPixel(1, 0), clRed);
  EXPECT_EQ(Img->Canvas().GetPixel(0, 0), clBlue);
  EXPECT_EQ(Img->Canvas().GetPixel(2, 1), clWhite);

  EXPECT_EQ(LoadRasterImage(Dir.filePath("missing.png").toStdString()), nullptr);
  const QString Junk = Dir.filePath("junk.png");
  {
    // The inner scope closes the file, so its bytes are written out before the loader opens it.
    QFile F(Junk);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("not a picture");
  }
  EXPECT_EQ(LoadRasterImage(Junk.toStdString()), nullptr);
}

}  // namespace
}  // namespace palimpa
