// Shared by the painting benchmarks: an editor on the manual platform that
// paints into Qt images, and the median time of a repeated step.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa::bench {

// Milliseconds per call of AStep, the median of ARepeats runs after one to
// warm up (glyph caches, first layout).
inline double MedianMs(int ARepeats, const std::function<void()>& AStep) {
  AStep();
  std::vector<double> ms;
  for (int i = 0; i < ARepeats; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    AStep();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// An editor of the given client size in DejaVu Sans Mono 9 pt.
struct TQtEditorView {
  TManualPlatform Platform;
  TPlatformServices Services;
  TKwSynEdit Edit;
  TManualControlHost Host;

  TQtEditorView(int AWidth, int AHeight) : Services(MakeServices()), Edit(Services), Host(Edit, AWidth, AHeight) {
    Edit.Font = TFont{u"DejaVu Sans Mono", 9};
  }
  TPlatformServices MakeServices() {
    TPlatformServices s = Platform.Services();
    s.Images = TQtImage::Factory();
    return s;
  }
  TQtImage& Image() { return *static_cast<TQtImage*>(Edit.Bitmap()); }
  // A full picture, with the drawing finished as the screen copy needs it.
  void Repaint() {
    Edit.Invalidate();
    Edit.DoPaint(-1);
    (void)Image().Image();
  }
};

}  // namespace palimpa::bench
