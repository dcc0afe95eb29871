// Tab strips and status bars compared with reference pictures
// (tests/widgets/data/golden), drawn with the DejaVu Sans font file so that
// text looks the same on every machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <cstdio>

#include "platform/ui/qt_canvas.h"
#include "tests/support/golden_image.h"
#include "tests/support/qt_test_app.h"
#include "widget_rig.h"
#include "widgets/pages.h"
#include "widgets/status.h"
#include "widgets/tabs.h"

namespace palimpa {
namespace {

void LoadPinnedFont() {
  static const bool Loaded = [] {
    test::TestApplication();
    constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (QFontDatabase::addApplicationFont(kFontFile) < 0)
      std::fprintf(stderr, "widgets_tests: cannot load %s (install fonts-dejavu-core)\n", kFontFile);
    return true;
  }();
  (void)Loaded;
}

void ExpectGolden(const QImage& AActual, const std::string& AName) {
  test::ExpectMatchesGolden(AActual, std::filesystem::path(PALIMPA_TEST_DATA) / "golden", AName);
}

struct TQtRig {
  TManualPlatform Platform;
  TPlatformServices Services;
  TQtRig() : Services(Platform.Services()) {
    LoadPinnedFont();
    Services.Images = TQtImage::Factory();
  }
  // The control's picture as painted now, cut to its client size.
  static QImage Picture(TControl& AControl, TRasterImage* APicture, int W, int H) {
    TRecordingCanvas Screen;
    AControl.Paint(Screen, {0, 0, W, H});
    return static_cast<TQtImage*>(APicture)->Image().copy(0, 0, W, H);
  }
};

// Active, modified, coloured and hovered tabs with their crosses, the plus
// tab and the menu arrow.
void FillStrip(TKwTabs& T) {
  T.AddTab(-1, u"main.cpp");
  T.AddTab(-1, u"notes.txt", nullptr, TTabModified(true));
  T.AddTab(-1, u"readme.md", nullptr, TTabModified(false), TTabColor(RGBToColor(230, 160, 40)));
  T.AddTab(-1, u"build.log");
  T.SetTabIndex(1);
}

void HoverCross(TKwTabs& T, int ATab) {
  const TRect X = T.GetCloseButtonRect(T.GetTabRect(ATab));
  T.MouseMove(0, X.Left + 4, X.Top + 4);
}

TEST(GoldenWidgets, TabStripOnTopWithAngledTabs) {
  TQtRig R;
  TKwTabs T(R.Services);
  auto Host = test::MakeHost(R.Platform, T, 460, 35);
  FillStrip(T);
  TQtRig::Picture(T, T.Bitmap(), 460, 35);  // lays the tabs out
  HoverCross(T, 3);
  ExpectGolden(TQtRig::Picture(T, T.Bitmap(), 460, 35), "tabs_top_angled");
}

TEST(GoldenWidgets, GroupStripAtTheBottomWithFlatTabs) {
  TQtRig R;
  TKwPages P(R.Services);
  auto Host = test::MakeHost(R.Platform, P, 460, 60);
  TKwTabs& T = P.Tabs;
  T.TabBottom = true;
  T.TabShowEntireColor = true;
  T.TabNumPrefix = u"%d. ";
  P.SetChildAlign(T, alBottom);
  FillStrip(T);
  TQtRig::Picture(T, T.Bitmap(), 460, 26);
  T.MouseMove(0, T.GetTabRect(0).Left + 10, 12);
  ExpectGolden(TQtRig::Picture(T, T.Bitmap(), 460, 26), "tabs_bottom_flat");
}

TEST(GoldenWidgets, StatusBarWithThreeAlignments) {
  TQtRig R;
  TKwStatus S(R.Services);
  auto Host = test::MakeHost(R.Platform, S, 460, 24);
  S.IndentLeft = 2;
  S.ColorBorderL = RGBToColor(255, 255, 255);
  S.AddPanel(120, taLeftJustify, u"Ln 12, Col 5");
  S.AddPanel(100, taCenter, u"UTF-8");
  S.AddPanel(100, taRightJustify, u"C++");
  S.AddPanel(0, taLeftJustify, u"Saved");
  S.DoPanelAutosize(3);
  ExpectGolden(TQtRig::Picture(S, S.Bitmap(), 460, 24), "status_bar");
}

}  // namespace
}  // namespace palimpa
