// Picture files: which files an image list and a canvas take, and how a
// picture lands on the canvas (its own size with the transparent colour
// left out, or stretched with that colour white).
#include "app/picture_files.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/qt_canvas.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

using test::TTempFolder;

// 2 x 2: blue, green over red (bottom-left: the transparent colour), yellow.
std::string WritePicture(const TTempFolder& ADir, const std::string& AName, const char* AFormat) {
  // The four colours differ, so each pixel can be followed to its place on a canvas. RGB32 carries
  // no alpha, which means a pixel can only turn transparent through the colour rule for the
  // bottom-left corner.
  QImage img(2, 2, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(0, 0, 255));
  img.setPixel(1, 0, qRgb(0, 255, 0));
  img.setPixel(0, 1, qRgb(255, 0, 0));
  img.setPixel(1, 1, qRgb(255, 255, 0));
  const std::string path = ADir.Path(AName);
  // The format is given apart from the name, so a caller can store PNG data under a .bmp or .tif
  // name. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(img.save(QString::fromStdString(path), AFormat)) << AName;
  return path;
}

// A 1 x 1 GIF (the image readers take GIF, the writers do not).
std::string WriteGif(const TTempFolder& ADir, const std::string& AName) {
  static const unsigned char cGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                       0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  // The length goes along because the array holds zero bytes; read as a C string it would end
  // after seven bytes.
  return ADir.Write(AName, std::string(reinterpret_cast<const char*>(cGif), sizeof cGif));
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override { test::TestApplication(); }
  TTempFolder Dir;
};

TEST_F(PictureFiles, ImageListTakesBmpAndPngFilesByTheirExactExtension) {
  const std::string png = WritePicture(Dir, "icon.png", "PNG");
  const std::string bmp = WritePicture(Dir, "icon.bmp", "BMP");
  // Good PNG data again, so only the case of the extension can explain the refusal. Needs a file
  // system that tells icon.png from icon.PNG.
  const std::string upper = WritePicture(Dir, "icon.PNG", "PNG");
  const std::string gif = WriteGif(Dir, "icon.gif");
  const std::string text = Dir.Write("text.png", "not a picture");
  // Readable PNG data under a .bmp name: the contents have to match the extension too.
  const std::string misnamed = WritePicture(Dir, "png_inside.bmp", "PNG");
  TImageList list(16, 16);
  struct Case {
    TImageList* List;
    std::string File;
    bool Added;
  };
  // All rows but the last share one list, so the order matters: the count goes 1, 2 and then stays
  // at 2. The last row passes no list at all and must simply return false.
  const Case cases[] = {{&list, png, true},
                        {&list, bmp, true},
                        {&list, upper, false},
                        {&list, gif, false},
                        {&list, text, false},
                        {&list, misnamed, false},
                        {&list, Dir.Path("missing.png"), false},
                        {nullptr, png, false}};
  int count = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(ImageListAddFromFile(c.List, c.File), c.Added) << c.File;
    count += c.Added;
    // Checked after every call, so a refused file that still left an entry behind would show at
    // once.
    EXPECT_EQ(list.Count(), count) << c.File;
  }
  ASSERT_NE(list.Get(0), nullptr);
  // The picture keeps its own width of 2 although the list was made for 16 x 16.
  EXPECT_EQ(list.Get(0)->Width(), 2);
}

TEST_F(PictureFiles, CanvasTakesPictureFilesByTheirExtensionInAnyCase) {
  WritePicture(Dir, "a.PNG", "PNG");
  WriteGif(Dir, "a.gif");
  WritePicture(Dir, "a.jpeg", "JPEG");
  WritePicture(Dir, "a.bmp", "BMP");
  // PNG data that could be read, refused for its extension alone; broken.png is the opposite case,
  // a good extension with unreadable contents.
  WritePicture(Dir, "a.tif", "PNG");
  Dir.Write("broken.png", "not a picture");
  TQtImage target(4, 4);
  const std::pair<const char*, bool> cases[] = {{"a.PNG", true},       {"a.gif", true},  {"a.jpeg", true},
                                                {"a.bmp", true},       {"a.tif", false}, {"broken.png", false},
                                                {"missing.png", false}};
  // Both drawing modes must accept and refuse the same files. Only the return value is compared
  // here; the pixels are the next test's matter.
  for (const auto& [name, painted] : cases)
    for (bool resize : {false, true})
      EXPECT_EQ(CanvasPaintImageFile(target.Canvas(), Dir.Path(name), {0, 0, 4, 4}, resize), painted) << name;
}

TEST_F(PictureFiles, OwnSizeLeavesTheTransparentColourOutStretchingMakesItWhite) {
  const std::string png = WritePicture(Dir, "p.png", "PNG");
  TQtImage target(4, 4);
  // A black ground makes a left-out pixel (still black) differ from one painted red or white.
  target.Canvas().FillRect({0, 0, 4, 4}, 0);  // black
  // The picture's top-left pixel lands on (1, 1), so its red pixel at (0, 1) belongs to (1, 2) on
  // the canvas.
  ASSERT_TRUE(CanvasPaintImageFile(target.Canvas(), png, {1, 1, 3, 3}, false));
  const QImage& own = target.Image();
  EXPECT_EQ(own.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(own.pixel(2, 1), qRgb(0, 255, 0));
  EXPECT_EQ(own.pixel(1, 2), qRgb(0, 0, 0));  // the red one was transparent
  EXPECT_EQ(own.pixel(2, 2), qRgb(255, 255, 0));
  EXPECT_EQ(own.pixel(3, 3), qRgb(0, 0, 0));  // nothing beyond its own size

  // Wipes the first drawing, so the checks below see only the stretched one.
  target.Canvas().FillRect({0, 0, 4, 4}, 0);
  ASSERT_TRUE(CanvasPaintImageFile(target.Canvas(), png, {0, 0, 4, 4}, true));
  // From 2 x 2 to 4 x 4 each source pixel covers a 2 x 2 quarter. The corners lie farthest from
  // the neighbouring colours, and limits instead of exact values leave room for the blending.
  const QImage& stretched = target.Image();
  // Corners keep their colours; the red quarter is white; the edges blend.
  EXPECT_GT(qBlue(stretched.pixel(0, 0)), 200);
  EXPECT_LT(qRed(stretched.pixel(0, 0)), 60);
  // (0, 3) is in the red pixel's quarter. Red kept as it was would pass for the red channel but
  // fail for green and blue, so all three are tested.
  for (int c : {qRed(stretched.pixel(0, 3)), qGreen(stretched.pixel(0, 3)), qBlue(stretched.pixel(0, 3))})
    EXPECT_GT(c, 200);
  EXPECT_GT(qRed(stretched.pixel(3, 3)), 200);
  EXPECT_LT(qBlue(stretched.pixel(3, 3)), 60);
}

}  // namespace
}  // namespace palimpa
