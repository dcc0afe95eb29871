// Painting speed of the editor control on the offscreen Qt platform: a full
// repaint of a 1200 x 900 view of C++ code (wrap on, line numbers,
// unprinted characters) and a one-page scroll in an 11 MB file. Reference in
// the same run: QPlainTextEdit showing the same text at the same size and
// font (wrapping, tabs and spaces shown), rendered with QWidget::render into
// an image. Prints medians and the ratios.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextOption>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"
#include "qt_editor_view.h"

namespace {

using namespace palimpa;

constexpr int kWidth = 1200, kHeight = 900;
constexpr int kRepeats = 60;
constexpr size_t kBigBytes = 11u << 20;

// Lines of C++-like code with indents by tabs and spaces and some long
// lines that wrap.
std::u16string CodeLine(unsigned i) {
  static const char16_t* const kLines[] = {
      u"// Copyright notice and a short description of what this file holds.",
      u"#include <algorithm>",
      u"namespace palimpa {",
      u"",
      u"int TKwSomething::Compute(int AValue, const std::u16string& AText) const {",
      u"\tif (AValue < 0 || AText.empty()) return -1;  // nothing to do here",
      u"\tfor (size_t i = 0; i < AText.size(); ++i) {",
      u"\t\tconst char16_t ch = AText[i];",
      u"\t\tif (ch == u'\\t') Result += TabCellCount(FTabSize, static_cast<int>(i) + 1); else Result += 1;"
      u" // a long line that wraps on narrow views and keeps going a bit more",
      u"\t}",
      u"    return Result * AValue + FOffset;",
      u"}",
      u"",
      u"}  // namespace palimpa",
  };
  return kLines[i % (sizeof(kLines) / sizeof(kLines[0]))];
}

std::u16string MakeText(size_t ABytes) {
  std::u16string text;
  text.reserve(ABytes + 200);
  for (unsigned i = 0; text.size() < ABytes; ++i) {
    text += CodeLine(i);
    text += u'\n';
  }
  return text;
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

// Milliseconds per call of AStep, median over kRepeats runs.
double TimeMs(const std::function<void()>& AStep) {
  AStep();  // warm up (glyph caches, first layout)
  std::vector<double> ms;
  for (int i = 0; i < kRepeats; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    AStep();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return Median(ms);
}

struct TEditorView : TQtEditorView {
  TEditorView() : TQtEditorView(kWidth, kHeight) {}
};

struct TPlainView {
  QPlainTextEdit Edit;
  QImage Image{kWidth, kHeight, QImage::Format_RGB32};
  explicit TPlainView(const std::u16string& AText) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(FontPointsToPixels(9));
    Edit.setFont(f);
    Edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QTextOption o = Edit.document()->defaultTextOption();
    o.setFlags(o.flags() | QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators);
    Edit.document()->setDefaultTextOption(o);
    Edit.setPlainText(QString::fromStdU16String(AText));
    Edit.resize(kWidth, kHeight);
    Edit.show();
    QApplication::processEvents();
  }
  void Repaint() { Edit.render(&Image); }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));

  const std::u16string small = MakeText(64 << 10);
  if (argc > 1 && std::string(argv[1]) == "--long-only") {
    TEditorView view;
    view.Edit.SetOptWrapMode(cWrapOff);
    std::u16string line;
    for (unsigned i = 0; line.size() < (10u << 20); ++i) line += CodeLine(i) + u' ';
    view.Edit.SetText(line);
    for (int i = 0; i < 100; ++i) view.Repaint();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--editor-only") {
    // For profilers: only the editor's full repaints.
    TEditorView view;
    view.Edit.SetText(small);
    for (int i = 0; i < 2000; ++i) view.Repaint();
    return 0;
  }
  const std::u16string big = MakeText(kBigBytes);
  if (argc > 1 && std::string(argv[1]) == "--scroll-only") {
    TEditorView view;
    view.Edit.SetText(big);
    view.Repaint();
    for (int i = 0; i < 2000; ++i) {
      view.Edit.ScrollVert.NPos += std::max(1, view.Edit.ScrollVert.NPage);
      view.Edit.Update(false, true);
      view.Repaint();
    }
    return 0;
  }

  // Full repaint of a view of code.
  TEditorView view;
  view.Edit.SetText(small);
  view.Repaint();
  const double ours = TimeMs([&] { view.Repaint(); });
  TPlainView plain(small);
  const double theirs = TimeMs([&] { plain.Repaint(); });

  // Scrolling by a page in a big file.
  TEditorView bigView;
  bigView.Edit.SetText(big);
  bigView.Repaint();
  const double oursScroll = TimeMs([&] {
    TKwSynEdit& e = bigView.Edit;
    e.ScrollVert.NPos = e.ScrollVert.NPos + std::max(1, e.ScrollVert.NPage);
    e.Update(false, true);
    bigView.Repaint();
  });
  TPlainView bigPlain(big);
  const double theirsScroll = TimeMs([&] {
    QScrollBar* bar = bigPlain.Edit.verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    bigPlain.Repaint();
  });

  // One huge line without wrapping (minified files): the cost is per line,
  // not per character drawn.
  TEditorView longView;
  longView.Edit.SetOptWrapMode(cWrapOff);
  std::u16string longLine;
  for (unsigned i = 0; longLine.size() < (10u << 20); ++i) longLine += CodeLine(i) + u' ';
  longView.Edit.SetText(longLine);
  longView.Repaint();
  const double oursLong = TimeMs([&] { longView.Repaint(); });

  std::printf("view %dx%d, DejaVu Sans Mono 9 pt; medians of %d runs\n", kWidth, kHeight, kRepeats);
  std::printf("full repaint, code, wrap on, numbers, unprinted: editor %.3f ms, QPlainTextEdit %.3f ms, ratio %.2f\n",
              ours, theirs, ours / theirs);
  std::printf("one-page scroll, %.1f MB file, %d wrap rows:       editor %.3f ms, QPlainTextEdit %.3f ms, ratio %.2f\n",
              double(big.size()) / (1 << 20), bigView.Edit.WrapInfo.Count(), oursScroll, theirsScroll,
              oursScroll / theirsScroll);
  std::printf("full repaint, one 10 MB line, wrap off:          editor %.3f ms (no reference)\n", oursLong);
  return 0;
}
