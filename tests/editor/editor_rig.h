// A headless editor for tests: manual platform services, a window-less host
// of a given size, a recording canvas with 8 x 16 pixel cells, and no gutter
// or ruler so that the text area starts at (0, 0).
#pragma once

#include <string>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/manual_platform.h"

namespace palimpa {

struct TEditorRig {
  TManualPlatform Platform;
  TKwSynEdit Edit{Platform.Services()};
  TManualControlHost Host;
  TRecordingCanvas Canvas;

  explicit TEditorRig(int AColumns = 80, int ARows = 20) : Host(Edit, AColumns * 8, ARows * 16) {
    Edit.OptGutterVisible = false;
    Edit.OptRulerVisible = false;
    Edit.SetOptCharSpacingY(0);
  }

  void SetLines(const std::vector<std::u16string>& ALines) {
    std::u16string text;
    for (size_t i = 0; i < ALines.size(); ++i) text += (i ? u"\n" : u"") + ALines[i];
    Edit.GetStrings().SetLinesFromUtf16(text);
    Edit.Update(true, true);
  }

  void Paint() { Host.PaintTo(Canvas); }

  // Rows as "line:first:length:indent:kind" joined by spaces.
  std::string Rows() const {
    std::string s;
    for (int i = 0; i < Edit.WrapInfo.Count(); ++i) {
      const TKwSynWrapItem r = Edit.WrapInfo.Items(i);
      if (!s.empty()) s += ' ';
      s += std::to_string(r.NLineIndex) + ":" + std::to_string(r.NCharIndex) + ":" + std::to_string(r.NLength) + ":" +
           std::to_string(r.NIndent) + ":" + "fcm"[r.NFinal];
    }
    return s;
  }
};

}  // namespace palimpa
