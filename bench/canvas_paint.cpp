// Canvas and scroll-bar painting on the off-screen image: one row of text on
// explicit advances (ASCII, and mixed with combining marks and CJK), next to
// a reference that draws every character by its own text call; and one
// picture of the custom scroll bar next to the toolkit's own scroll bar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <string>
#include <vector>

#include "editor/scroll_bar.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"

namespace {

using namespace palimpa;

constexpr int kRowChars = 120;  // a wide editor row
constexpr int kCell = 8;

std::u16string AsciiRow() {
  std::u16string S;
  for (int i = 0; i < kRowChars; ++i) S += char16_t(u'!' + i % 90);
  return S;
}

std::u16string MixedRow() {
  std::u16string S;
  for (int i = 0; S.size() < size_t(kRowChars); ++i) {
    S += char16_t(u'a' + i % 26);
    if (i % 10 == 3) S += u'\u0301';
    if (i % 10 == 7) S += u'\u4E2D';
  }
  return S;
}

void BM_TextOutAdvances(benchmark::State& St, std::u16string Text) {
  TQtImage Img(1200, 20);
  TCanvas& C = Img.Canvas();
  std::vector<int> Adv(Text.size(), kCell);
  for (auto _ : St) {
    C.TextOutAdvances(0, 0, {0, 0, 1200, 20}, true, Text, Adv);
    benchmark::DoNotOptimize(&Img);
  }
  St.SetItemsProcessed(int64_t(St.iterations()) * int64_t(Text.size()));
}

// Reference: one text call per character at its cell.
void BM_ReferencePerCharDrawText(benchmark::State& St, std::u16string Text) {
  QImage Img(1200, 20, QImage::Format_RGB32);
  QPainter P(&Img);
  P.setFont(ToQFont(TFont{}));
  const QString S = QString::fromStdU16String(Text);
  const int Ascent = QFontMetrics(P.font()).ascent();
  for (auto _ : St) {
    P.fillRect(0, 0, 1200, 20, Qt::white);
    for (qsizetype i = 0; i < S.size(); ++i) P.drawText(int(i) * kCell, Ascent, QString(S[i]));
    benchmark::DoNotOptimize(&Img);
  }
  St.SetItemsProcessed(int64_t(St.iterations()) * int64_t(Text.size()));
}

void BM_KwScrollPicture(benchmark::State& St) {
  TManualPlatform Platform;
  TKwScroll Bar(Platform.Services());
  Bar.SetKind(sbVertical);
  static_cast<TManualControlHost*>(Bar.BarHost())->SetSize(14, 800);
  Bar.SetPageSize(50);
  TQtImage Img(14, 800);
  for (auto _ : St) {
    Bar.DoPaintTo(Img.Canvas());
    benchmark::DoNotOptimize(&Img);
  }
}

void BM_ReferenceToolkitScrollBar(benchmark::State& St) {
  QScrollBar Bar(Qt::Vertical);
  Bar.resize(14, 800);
  Bar.setRange(0, 80);
  Bar.setPageStep(20);
  QImage Img(14, 800, QImage::Format_RGB32);
  for (auto _ : St) {
    Bar.render(&Img);
    benchmark::DoNotOptimize(&Img);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication App(QtArgc, argv);
  benchmark::RegisterBenchmark("TextOutAdvances/ascii_row", BM_TextOutAdvances, AsciiRow());
  benchmark::RegisterBenchmark("Reference_PerCharDrawText/ascii_row", BM_ReferencePerCharDrawText, AsciiRow());
  benchmark::RegisterBenchmark("TextOutAdvances/mixed_row", BM_TextOutAdvances, MixedRow());
  benchmark::RegisterBenchmark("Reference_PerCharDrawText/mixed_row", BM_ReferencePerCharDrawText, MixedRow());
  benchmark::RegisterBenchmark("KwScroll_Picture/14x800", BM_KwScrollPicture);
  benchmark::RegisterBenchmark("Reference_ToolkitScrollBar/14x800", BM_ReferenceToolkitScrollBar);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
