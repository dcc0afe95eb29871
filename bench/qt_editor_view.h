// An editor control for the benches: manual timers and host, real Qt images
// as its picture, DejaVu Sans Mono 9 pt, AWidth x AHeight pixels.
#pragma once

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa {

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
  void Repaint() {
    Edit.Invalidate();
    Edit.DoPaint(-1);
    // Finish the drawing as the screen copy would.
    (void)static_cast<TQtImage*>(Edit.Bitmap())->Image();
  }
};

}  // namespace palimpa
