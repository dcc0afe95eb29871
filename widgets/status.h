// TKwStatus: a custom-drawn status bar: cells side by side from the left,
// each with its width, alignment and caption, with thin border lines; the
// owner may draw over or instead of a cell and learns which was clicked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/panel.h"
#include "widgets/text_measure.h"

namespace palimpa {

struct TKwStatusData {
  int ItemWidth = 0;
  TAlignment ItemAlign = taLeftJustify;
  std::u16string ItemCaption;
};

class TKwStatus;
using TKwStatusClickEvent = std::function<void(TKwStatus* Sender, int AIndex)>;
using TKwStatusDrawEvent =
    std::function<void(TKwStatus* Sender, int AIndex, TCanvas& ACanvas, const TRect& ARect, bool& ACanDraw)>;

class TKwStatus : public TPanel {
 public:
  static constexpr int cBitmapWidth = 1600;
  static constexpr int cBitmapHeight = 60;

  explicit TKwStatus(const TPlatformServices& AServices = {});
  ~TKwStatus() override;

  TColor ColorBorderTop = RGBToColor(128, 128, 128);
  TColor ColorBorderR = RGBToColor(128, 128, 128);
  TColor ColorBorderL = clNone;
  TColor ColorBorderU = clNone;
  TColor ColorBorderD = clNone;
  int IndentLeft = 5;
  bool DoubleBuffered = true;

  TKwStatusClickEvent OnPanelClick;
  TKwStatusDrawEvent OnPanelDrawBefore;
  TKwStatusDrawEvent OnPanelDrawAfter;
  // The inherited click, raised before OnPanelClick.
  std::function<void(TKwStatus* Sender)> OnClick;

  int PanelCount() const { return int(FCells.size()); }
  void AddPanel(int AWidth, TAlignment AAlign, const std::u16string& ACaption);
  void DeletePanel(int AIndex);
  void DeletePanels();
  TKwStatusData* GetPanelData(int AIndex);
  void SetCaption(int AIndex, const std::u16string& AText);
  void DoPanelAutosize(int AIndex);
  // The cell's rectangle; for an invalid index (0, 1, -1, client height).
  TRect GetPanelRect(int AIndex) const;
  // The cell under the last press, -1 for none.
  int ClickedIndex() const { return FClickedIndex; }
  TRasterImage* Bitmap() const { return FBitmap.get(); }

  void PaintTo(TCanvas& ACanvas);

  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void Click() override;

 private:
  bool IsIndexOk(int N) const { return N >= 0 && N < PanelCount(); }
  void DrawCell(TCanvas& C, const TRect& R, const TKwStatusData& D);

  std::vector<std::unique_ptr<TKwStatusData>> FCells;
  std::unique_ptr<TRasterImage> FBitmap;
  int FClickedIndex = -1;
};

}  // namespace palimpa
