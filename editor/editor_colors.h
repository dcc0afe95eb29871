// The editor's colours: one published colour per painted element, filled with
// the defaults by InitEditorColors.
#pragma once

#include "platform/base/graphics.h"

namespace palimpa {

// The fields have no initialisers, so a colour added here holds an indeterminate value until
// InitEditorColors assigns it.
struct TKwSynEditColors {
  TColor TextFont, TextBG, TextDisabledFont, TextDisabledBG, TextSelFont, TextSelBG, Caret, Markers;
  TColor GutterFont, GutterBG, GutterCaretFont, GutterCaretBG, GutterPlusBorder, GutterPlusBG, GutterFoldLine,
      GutterFoldBG, GutterSeparatorBG, CurrentLineBG;
  TColor MarginRight, MarginCaret, MarginUser, IndentVertLines, BookmarkBG, RulerFont, RulerBG, CollapseLine,
      CollapseMarkFont, CollapseMarkBG, CollapseMarkBorder;
  TColor UnprintedFont, UnprintedBG, UnprintedHexFont, MinimapBorder, MinimapSelBG, StateChanged, StateAdded,
      StateSaved, TextHintFont, BlockStaple, BlockSepLine, Links, LockedBG, MarkedLinesBG, BorderLine, ComboboxArrow,
      ComboboxArrowBG;

  // Makes even a local variable of this type start with usable colours.
  TKwSynEditColors();
};

// Overwrites the whole set, so any colours the application has changed in C are lost.
void InitEditorColors(TKwSynEditColors& C);

}  // namespace palimpa
