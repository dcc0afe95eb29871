// Miscellaneous helpers.
#include "app/settings/misc_helpers.h"

#include <charconv>
#include <vector>

#include "platform/base/canvas.h"
#include "platform/base/tree_view.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

// Turns short parameter texts into numbers, export settings and polygons, turns modifier states
// into letters, and moves a tree's selection. The text parsers cut items off the front of a copy,
// so the order of the calls is the order of the items. ParseNumber strips blanks and accepts a
// number only when it fills the item: " 12 " gives 12, while "12px" and an empty item fail.
template <class T>
bool ParseNumber(std::string_view AText, T& AValue) {
  while (!AText.empty() && AText.front() == ' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return !AText.empty() && ec == std::errc() && end == AText.data() + AText.size();
}

}  // namespace

// On another line X is the target column itself, not a difference: from (5,2) to (3,4) gives
// (3,2).
TPoint GetCaretPosShift(TPoint AFrom, TPoint ATo) {
  if (AFrom.Y == ATo.Y) return TPoint{ATo.X - AFrom.X, 0};
  return TPoint{ATo.X, ATo.Y - AFrom.Y};
}

TExportHtmlParams ParseExportHtmlParams(std::string_view AParams) {
  std::string rest(AParams);
  TExportHtmlParams p;
  p.FileName = TakeNextItem(rest, ";");
  p.Title = TakeNextItem(rest, ";");
  p.FontName = TakeNextItem(rest, ";");
  // Each number is read into a local first, so an unreadable item keeps the field's default. The
  // colours are read as plain decimal numbers.
  if (int v = 0; ParseNumber(TakeNextItem(rest, ";"), v)) p.FontSize = v;
  const std::string numbers = TakeNextItem(rest, ";");
  p.WithNumbers = numbers == "1" || numbers == "True" || numbers == "true";
  if (uint32_t v = 0; ParseNumber(TakeNextItem(rest, ";"), v)) p.ColorBg = v;
  if (uint32_t v = 0; ParseNumber(TakeNextItem(rest, ";"), v)) p.ColorNumbers = v;
  return p;
}

std::string ShiftStateToString(TShiftState AShift) {
  std::string r;
  if (AShift & ssShift) r += 's';
  if (AShift & ssCtrl) r += 'c';
  if (AShift & ssAlt) r += 'a';
  if (AShift & ssMeta) r += 'm';
  return r;
}

uint8_t IntToFontStyles(int64_t AValue) { return static_cast<uint8_t>(AValue & 0xF); }

void CanvasPolygonFromString(TCanvas& ACanvas, std::string_view AText) {
  std::vector<TPixelPoint> points;
  std::string rest(AText);
  while (!rest.empty()) {
    int x = 0, y = 0;
    if (!ParseNumber(TakeNextItem(rest, ","), x)) return;
    if (rest.empty()) break;  // an odd last item ends the list
    if (!ParseNumber(TakeNextItem(rest, ","), y)) return;
    points.push_back({x, y});
  }
  // Drawn only after the whole list has been read: "0,0,9,0,9,9,4" drops the 4 and draws three
  // points, while "0,0,9,x" returns before this.
  if (points.size() >= 3) ACanvas.Polygon(points);
}

TTreeNode TreeNeighbourNode(const TTreeNodes& ANodes, TTreeNode ASelected, int AKind) {
  if (!ANodes.Valid(ASelected)) return {};
  switch (AKind) {
    case 0:
      return ANodes.Next(ASelected);
    case 1:
      return ANodes.Prev(ASelected);
    case 2:
      return ANodes.Parent(ASelected);
    case 3:
      // Climbs from the node itself towards the root and stops at the first level that has a next
      // sibling.
      for (TTreeNode n = ASelected; n; n = ANodes.Parent(n))
        if (const TTreeNode s = ANodes.NextSibling(n)) return s;
      return {};
    case 4:
      if (ANodes.HasChildren(ASelected)) return ANodes.Child(ASelected, 0);
      return ANodes.Parent(ASelected);
    default:
      return {};
  }
}

void TreeSelectNeighbourNode(TTreeView& ATree, int AKind) {
  const TTreeNode next = TreeNeighbourNode(ATree.Items(), ATree.Selected(), AKind);
  if (!next) return;
  // Selecting shows the node, as the platform's own selection does: the next
  // node in tree order may lie inside a collapsed one.
  ATree.MakeVisible(next);
  // Set before the handler runs, so a handler that reads the tree's selection finds the new node.
  ATree.SetSelected(next);
  if (ATree.OnDblClick) ATree.OnDblClick(nullptr);
}

}  // namespace palimpa
