// The editor window renders a file, with its minimap, to a PNG without a
// display.
#include "app/editor_window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

namespace palimpa {
namespace {

TEST(EditorWindow, RendersTheFileToAPicture) {
  const auto dir = std::filesystem::temp_directory_path() / "palimpa_editor_window_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "in.cpp", png = dir / "out.png";
  std::ofstream(file) << "int main() {\n\treturn 0;\n}\n";
  std::filesystem::remove(png);
  TEditorWindowOptions o;
  o.FileName = file.string();
  o.Width = 420;
  o.Height = 160;
  o.RenderPath = png.string();
  char name[] = "palimpa";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(0, RunEditorWindow(1, argv, o));
  const QImage picture(QString::fromStdString(png.string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(420, picture.width());
  EXPECT_EQ(160, picture.height());
  // Text in the first row, right of the gutter: some dark pixels.
  int dark = 0;
  for (int y = 22; y < 38; ++y)
    for (int x = 60; x < 160; ++x) dark += qGray(picture.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
  // The minimap at the right: its first rows lie in the tinted frame of the
  // rows in view, the text's marks darker in it.
  int tinted = 0, marks = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 300; x < 420; ++x) {
      tinted += picture.pixel(x, y) == qRgb(0xEE, 0xEE, 0xEE);
      marks += picture.pixel(x, y) == qRgb(0x6E, 0x6E, 0x6E);
    }
  EXPECT_GT(tinted, 50);
  EXPECT_GT(marks, 5);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace palimpa
