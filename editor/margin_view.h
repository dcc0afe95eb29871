// The margins of the editor: the gutter with its bands (bookmarks, line
// numbers, line states, folding, separator) and the column ruler above the
// text. It owns the gutter's band layout and the cache of the short texts it
// measures (numbers, ruler marks); the rows and rectangles it paints into
// come from the text view of the same paint.
#pragma once

#include <string>

#include "editor/canvas_proc.h"
#include "editor/edit_model.h"
#include "editor/gutter.h"
#include "platform/base/canvas.h"

namespace palimpa {

class TKwSynEdit;
struct TKwMouseState;

class TKwMarginView {
 public:
  TKwMarginView(TKwSynEdit& AEdit, TKwEditModel& AModel, const TKwMouseState& AMouse);
  TKwMarginView(const TKwMarginView&) = delete;
  TKwMarginView& operator=(const TKwMarginView&) = delete;

  // The bands, left to right, indexed by the GutterBand... constants.
  TKwGutter Gutter;

  // Sizes the numbers band for the line count (each full picture).
  void UpdateGutterAutosize(TCanvas& C);
  // The text shown for a 1-based line number; throws "Unknown num-style".
  std::u16string DoFormatLineNumber(int ANumber) const;
  // Fills one band between two y values; ATop < 0: the gutter's whole height.
  void DoPaintGutterBandBG(TCanvas& C, int ABand, TColor AColor, int ATop, int ABottom);
  // The gutter beside wrap row ARow (of line ALine), whose top is ATop.
  void DoPaintGutterOfRow(TCanvas& C, int ARow, int ALine, int ATop, bool AFirstRow, bool ALineWithCaret);
  // The folding band's picture of wrap row AWrapRow inside (AX1, AY1)-(AX2,
  // AY2): strokes of the ranges around its line and the icon where one
  // starts (fold_paint.cpp).
  void DoPaintGutterFolding(TCanvas& C, int AWrapRow, int AX1, int AX2, int AY1, int AY2);
  // What the folding band shows beside wrap row AWrapRow: 0 for nothing,
  // else one cFoldBand state with the stroke and icon bits. The picture of
  // the row's band follows from it alone.
  enum : int {
    cFoldBandInside = 1,
    cFoldBandBegin = 2,
    cFoldBandEnd = 3,
    cFoldBandMiddle = 4,
    cFoldBandStateMask = 7,
    cFoldBandUp = 8,
    cFoldBandDown = 16,
    cFoldBandPlus = 32,
  };
  int FoldBandState(int AWrapRow) const;
  // One fold icon centred at (AX, AY): plus (or a right triangle) for a fold.
  void DoPaintGutterPlusMinus(TCanvas& C, int AX, int AY, bool APlus);
  void DoPaintRulerTo(TCanvas& C);

 private:
  TKwSynEdit& FEdit;
  TKwEditModel& FModel;
  const TKwMouseState& FMouse;
  TKwShortTextWriter FShortText;  // numbers and ruler marks
};

}  // namespace palimpa
