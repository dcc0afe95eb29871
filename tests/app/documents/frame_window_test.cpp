// A frame in a real window (offscreen): its views, the split and the
// colour-code underlines as they come out on the screen, and a picture tab on
// its checkerboard. PALIMPA_FRAME_PICTURES names a folder to keep the
// pictures in for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "app/picture_loader.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/documents/documents_fixture.h"
#include "tests/support/qt_test_app.h"

namespace palimpa::test {
namespace {

class FrameWindow : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Setup.Services = Qt.Services();
    Setup.LoadPicture = PictureFileLoader();
  }
  void TearDown() override {
    Window.reset();
    Frame.reset();
    DocumentsTest::TearDown();
  }
  QImage Show(int AWidth, int AHeight, const char* AName) {
    if (!Window) Window = Qt.CreateHost(*Frame);
    QWidget* W = TQtPlatform::HostWidget(*Window);
    W->resize(AWidth, AHeight);
    W->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QImage picture = W->grab().toImage();
    if (const char* folder = std::getenv("PALIMPA_FRAME_PICTURES"))
      picture.save(QString::fromStdString(std::string(folder) + "/" + AName + ".png"));
    return picture;
  }
  static int Count(const QImage& AImage, const QRect& AArea, bool (*APixel)(QRgb)) {
    int n = 0;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
      for (int x = AArea.left(); x <= AArea.right(); ++x) n += APixel(AImage.pixel(x, y));
    return n;
  }

  QApplication& App = TestApplication();
  TQtPlatform Qt;
  std::unique_ptr<TEditorFrame> Frame;
  std::unique_ptr<TControlHost> Window;
};

TEST_F(FrameWindow, SplitViewsAndUnderlines) {
  AppEditorOps.underline_color_files = "css";
  Frame = std::make_unique<TEditorFrame>(Setup);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "a { color: #ff0000; } /* line " + std::to_string(i) + " */\n";
  Frame->DoFileOpen(Dir.Write("s.css", text), true);
  Frame->SetSplitted(true);
  const QImage picture = Show(500, 400, "split");
  auto red = [](QRgb P) { return qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60; };
  auto dark = [](QRgb P) { return qGray(P) < 100; };
  // Both halves show text; the upper and the lower view carry red underlines.
  EXPECT_GT(Count(picture, {0, 0, 500, 190}, dark), 200);
  EXPECT_GT(Count(picture, {0, 210, 500, 189}, dark), 200);
  EXPECT_GT(Count(picture, {0, 0, 500, 190}, red), 40);
  EXPECT_GT(Count(picture, {0, 210, 500, 189}, red), 40);
  // A file type outside the list gets no underlines.
  AppEditorOps.underline_color_files = "txt";
  Frame->UpdateNameFacts();
  Frame->Ed1->Update();
  Frame->Ed2->Update();
  EXPECT_EQ(Count(Show(500, 400, "plain"), {0, 0, 500, 400}, red), 0);
}

TEST_F(FrameWindow, MicromapOnAPicture) {
  Frame = std::make_unique<TEditorFrame>(Setup);
  TKwSynEdit& E = Frame->Editor();
  std::u16string text;
  for (int i = 0; i < 99; ++i) text += u"line\n";
  E.SetText(text);  // 100 lines, 2 pixels each
  E.GetStrings().SetAllLineStates(true);
  E.GetStrings().SetLineState(30, cEditStateChanged);
  E.DoCaretSingle(0, 60, 0, 62);  // lines 60 and 61
  TQtImage image(12, 200);
  Frame->DrawMicromap(E, image.Canvas(), {0, 0, 12, 200});
  const QImage& picture = image.Image();
  if (const char* folder = std::getenv("PALIMPA_FRAME_PICTURES"))
    picture.scaled(120, 400).save(QString::fromStdString(std::string(folder) + "/micromap.png"));
  auto rgb = [](TColor C) { return QRgb(0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF)); };
  EXPECT_EQ(picture.pixel(1, 61), rgb(E.Colors.StateChanged));
  EXPECT_EQ(picture.pixel(1, 10), rgb(E.Colors.StateSaved));
  EXPECT_EQ(picture.pixel(10, 121), rgb(E.Colors.TextSelBG));
  EXPECT_EQ(picture.pixel(10, 125), picture.pixel(6, 125));  // no mark: the background
  EXPECT_NE(picture.pixel(6, 125), rgb(E.Colors.TextSelBG));
}

TEST_F(FrameWindow, MicromapInTheEditor) {
  Frame = std::make_unique<TEditorFrame>(Setup);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
  Frame->DoFileOpen(Dir.Write("m.txt", text), true);
  TKwSynEdit& E = Frame->Editor();
  E.DoCommand(150, u"changed ");  // line 0 changed
  E.SetOptMicromapVisible(true);
  const QImage picture = Show(400, 300, "micromap_window");
  const TRect R = E.RectMicromap;
  ASSERT_GT(R.Width(), 0);
  auto rgb = [](TColor C) { return QRgb(0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF)); };
  // The changed first line in the left mark column, the column's own
  // background further down past the view's rows.
  EXPECT_EQ(picture.pixel(R.Left + 1, R.Top), rgb(E.Colors.StateChanged));
  EXPECT_EQ(picture.pixel(R.Left + R.Width() / 2, R.Bottom - 3), rgb(GetAppColor("EdMicromapBg")));
}

TEST_F(FrameWindow, PictureOnItsCheckerboard) {
  QImage png(60, 40, QImage::Format_ARGB32);
  png.fill(QColor(0, 0, 255));
  const std::string path = Dir.Path("p.png");
  ASSERT_TRUE(png.save(QString::fromStdString(path)));
  Frame = std::make_unique<TEditorFrame>(Setup);
  Frame->DoFileOpen(path, true);
  ASSERT_EQ(Frame->PictureFileName, path);
  const QImage picture = Show(300, 200, "picture");
  // The panel colour around, the picture centred.
  EXPECT_EQ(picture.pixel(5, 5) & 0xFFFFFF, 0xA6CAF0u);
  EXPECT_EQ(picture.pixel(150, 100) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(picture.pixel(119, 79) & 0xFFFFFF, 0xA6CAF0u);
  EXPECT_EQ(picture.pixel(120, 80) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace palimpa::test
