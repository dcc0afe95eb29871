// Small procedures of the plug-in interface and the frame's event handlers:
// the caret shift recorded in macros, the parameters of the HTML export, the
// modifier state as a short text, font styles from bits, polygons from a
// text, and the neighbour of a tree node for the code-tree commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/keys.h"
#include "platform/base/tree_nodes.h"
#include "text/text_types.h"

namespace palimpa {

class TCanvas;
class TTreeView;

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

// The node the tree-selection commands move to: 0 next in tree order (a
// node's first child comes next), 1 previous in tree order, 2 parent, 3 next
// brother (or else the nearest ancestor's), 4 first child or else parent;
// none when there is none (and for other kinds).
TTreeNode TreeNeighbourNode(const TTreeNodes& ANodes, TTreeNode ASelected, int AKind);
// Moves the tree's selection to that node of the selected one (made visible)
// and calls the tree's double-click handler (with no sender), which takes
// the editor to the node's text; nothing without a selection or such a node.
void TreeSelectNeighbourNode(TTreeView& ATree, int AKind);

}  // namespace palimpa
