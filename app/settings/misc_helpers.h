// Small procedures of the plug-in interface and the frame's event handlers:
// the caret shift recorded in macros, the parameters of the HTML export, the
// modifier state as a short text, font styles from bits, polygons from a
// text, and the neighbour of a tree node for the code-tree commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/keys.h"
#include "text/text_types.h"

namespace palimpa {

class TCanvas;

// (To.X - From.X, 0) on one line, else (To.X, To.Y - From.Y).
TPoint GetCaretPosShift(TPoint AFrom, TPoint ATo);

// "file;title;font;size;numbers;bg;numbers colour" with the defaults of the
// missing or unreadable items: size 10, no numbers, white, grey.
struct TExportHtmlParams {
  std::string FileName, Title, FontName;
  int FontSize = 10;
  bool WithNumbers = false;
  uint32_t ColorBg = 0xFFFFFF;
  uint32_t ColorNumbers = 0x808080;
};
TExportHtmlParams ParseExportHtmlParams(std::string_view AParams);

// "s", "c", "a", "m" for Shift, Ctrl, Alt and Meta, in this order.
std::string ShiftStateToString(TShiftState AShift);
// Bits 0..3: bold, italic, underline, strike-out; higher bits ignored.
uint8_t IntToFontStyles(int64_t AValue);
// "x,y,x,y,...": draws the polygon of the pairs read when there are at least
// three; a coordinate that is no number draws nothing.
void CanvasPolygonFromString(TCanvas& ACanvas, std::string_view AText);

// A tree through four questions about its nodes (null: none), so the
// code-tree commands can walk any tree view.
struct TTreeWalk {
  std::function<const void*(const void*)> Parent, FirstChild, NextSibling, PrevSibling;
};
// The node the tree-selection commands move to: 0 next in tree order, 1
// previous, 2 parent, 3 next brother (or an ancestor's), 4 first child or
// else parent; null when there is none (and for other kinds).
const void* TreeNeighbourNode(const TTreeWalk& ATree, const void* ASelected, int AKind);

}  // namespace palimpa
