// The editor window glue on Qt: one editor control as a top-level window,
// scrolled by its scroll bars and the mouse wheel.
#include "app/editor_window.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editor/syn_edit.h"
#include "platform/ui/qt_platform.h"

namespace palimpa {

namespace {

// Rows scrolled per wheel notch until the editor's own mouse handling
// exists.
constexpr int kWheelRows = 3;
constexpr int kWheelNotch = 120;

class TEditorView final : public TKwSynEdit {
 public:
  using TKwSynEdit::TKwSynEdit;

  bool MouseWheel(TShiftState, int AWheelDelta, int, int) override {
    const int64_t pos = int64_t(ScrollVert.NPos) - int64_t(AWheelDelta) / kWheelNotch * kWheelRows;
    ScrollVert.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, std::max(0, ScrollVert.NPosLast)));
    Update(false, true);
    return true;
  }
  bool MouseWheelHorz(TShiftState, int AWheelDelta, int, int) override {
    const int64_t pos = int64_t(ScrollHorz.NPos) + int64_t(AWheelDelta) / kWheelNotch * kWheelRows;
    ScrollHorz.NPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, std::max(0, ScrollHorz.NPosLast)));
    Update(false, true);
    return true;
  }
};

}  // namespace

int RunEditorWindow(int argc, char** argv, const TEditorWindowOptions& AOptions) {
  const bool render = !AOptions.RenderPath.empty();
  // Rendering needs no display.
  if (render) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Palimpa"));
  TQtPlatform platform;
  TEditorView edit(platform.Services());
  std::unique_ptr<TControlHost> host = platform.CreateHost(edit);
  QWidget* window = TQtPlatform::HostWidget(*host);
  QString title = QStringLiteral("Palimpa");
  if (!AOptions.FileName.empty()) {
    edit.LoadFromFile(AOptions.FileName);
    title += QStringLiteral(" - ") + QString::fromStdString(AOptions.FileName);
  }
  window->setWindowTitle(title);
  window->resize(AOptions.Width, AOptions.Height);
  window->show();
  host->SetFocus();
  if (!render) return QApplication::exec();

  // Let the first resize, layout and paints happen, then take the picture.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QImage picture = window->grab().toImage();
  if (!picture.save(QString::fromStdString(AOptions.RenderPath), "PNG")) {
    std::fprintf(stderr, "palimpa: cannot write %s\n", AOptions.RenderPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace palimpa
