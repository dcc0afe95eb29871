// The minimap and the micromap. The minimap is a strip beside the text that
// shows the document in tiny cells, one display row per minimap row, and
// scrolls in proportion to the editor, with a tinted frame over the rows the
// editor shows; its rows are painted by the text view's row painter with the
// minimap's cell. The micromap is a thin strip at the right edge whose
// picture the application draws. This view owns the minimap's cell, width
// and scroll infos; the areas themselves are laid out with the others by the
// text view (RectMinimap, RectMicromap).
#pragma once

#include "editor/display_rows.h"
#include "editor/editor_types.h"
#include "editor/mouse_state.h"
#include "platform/base/canvas.h"

namespace palimpa {

class TKwSynEdit;

class TKwMinimapView {
 public:
  TKwMinimapView(TKwSynEdit& AEdit, TKwDisplayRows& ARows, const TKwMouseState& AMouse);
  TKwMinimapView(const TKwMinimapView&) = delete;
  TKwMinimapView& operator=(const TKwMinimapView&) = delete;

  // The cell of one minimap character (a mark a pixel wide, a row two high).
  TPixelPoint CharSizeMinimap{1, 2};
  // Width of the minimap in pixels, computed at each full picture.
  int MinimapWidth = 160;
  // The minimap's scroll infos, set up afresh at each of its paints: the
  // vertical position is the minimap's first row.
  TKwSynScrollInfo ScrollHorzMinimap, ScrollVertMinimap;

  // MinimapWidth for the client width: OptMinimapCharWidth cells, or (when
  // that is 0) as many cells as the text area shows columns; at least 30.
  void UpdateMinimapAutosize();
  // Rows the minimap shows (one less than fit, so the last one is whole).
  int GetMinimapVisibleLines() const;
  // The first row the minimap shows: in proportion to the editor's top row,
  // 0 while the whole document fits.
  int GetMinimapScrollPos() const;
  // Height of the document in the minimap, at most the minimap's height.
  int GetMinimapActualHeight() const;
  // The frame of the rows the editor shows, in client pixels (may reach past
  // the minimap; the painter cuts it).
  TRect GetRectMinimapSel() const;
  // The display row that a click at client y APosY aims at: proportional
  // to the document's height in the minimap, with the first and last tenth
  // pulled towards the ends. It may lie past the table (the caller limits).
  int GetMinimapClickedRow(int APosY) const;

  // The minimap's picture: its rows, the frame of the visible rows, the
  // border line.
  void DoPaintMinimapTo(TCanvas& C);
  // The frame of the visible rows: always, or while the pointer is over the
  // minimap.
  void DoPaintMinimapSelTo(TCanvas& C);
  // The application's picture (OnDrawMicromap) or a plain strip.
  void DoPaintMicromapTo(TCanvas& C);

 private:
  // Rows of the display table, as far as known (estimated while the rows of
  // a big document are still being built; never builds them all).
  int64_t RowCount() const;

  TKwSynEdit& FEdit;
  TKwDisplayRows& FRows;
  const TKwMouseState& FMouse;
};

}  // namespace palimpa
