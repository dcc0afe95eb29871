// A headless editor for painting tests: manual timers and host, pictures
// that record their drawing (8 x 16 pixel cells without extra spacing), or,
// with AQtImages, real Qt images.
#pragma once

#include <string>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"
#include "platform/ui/qt_canvas.h"

namespace palimpa {

struct TPaintRig {
  TManualPlatform Platform;
  TPlatformServices Services;
  TKwSynEdit Edit;
  TManualControlHost Host;

  explicit TPaintRig(int AWidth = 640, int AHeight = 160, bool AQtImages = false)
      : Services(MakeServices(AQtImages)), Edit(Services), Host(Edit, AWidth, AHeight) {
    Edit.SetOptCharSpacingY(0);
  }

  TPlatformServices MakeServices(bool AQtImages) {
    TPlatformServices s = Platform.Services();
    if (AQtImages) s.Images = TQtImage::Factory();
    return s;
  }

  // Text with "\n" between lines (no final line end).
  void SetText(std::u16string_view AText) {
    Edit.SetText(AText);
    Edit.Update(true, true);
  }
  // A full picture now; returns the recorded calls of it. Painted twice:
  // the first picture may show the scroll bars, which repaints at once.
  TRecordingCanvas& Paint() {
    Edit.Invalidate();
    Edit.DoPaint(-1);
    Edit.Invalidate();
    Recorder()->Calls.clear();
    Edit.DoPaint(-1);
    return *Recorder();
  }
  TRecordingCanvas* Recorder() {
    auto* img = dynamic_cast<TRecordingImage*>(Edit.Bitmap());
    return img ? &img->Recorder() : nullptr;
  }
  // The picture of a Qt-image rig, cut to the control's size.
  QImage Picture() {
    Edit.Invalidate();
    Edit.DoPaint(-1);
    auto* img = dynamic_cast<TQtImage*>(Edit.Bitmap());
    return img ? img->Image().copy(0, 0, Host.ClientWidth(), Host.ClientHeight()) : QImage();
  }
};

}  // namespace palimpa
