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

class TKwMarginView {
 public:
  TKwMarginView(TKwSynEdit& AEdit, TKwEditModel& AModel);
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
  // The gutter beside one row of text whose top is ATop.
  void DoPaintGutterOfRow(TCanvas& C, int ALine, int ATop, bool AFirstRow, bool ALineWithCaret);
  void DoPaintRulerTo(TCanvas& C);

 private:
  TKwSynEdit& FEdit;
  TKwEditModel& FModel;
  TKwShortTextWriter FShortText;  // numbers and ruler marks
};

}  // namespace palimpa
