// Miscellaneous helpers.
#include "app/settings/misc_helpers.h"

#include <charconv>
#include <vector>

#include "platform/base/canvas.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

template <class T>
bool ParseNumber(std::string_view AText, T& AValue) {
  while (!AText.empty() && AText.front() == ' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return !AText.empty() && ec == std::errc() && end == AText.data() + AText.size();
}

}  // namespace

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
  if (points.size() >= 3) ACanvas.Polygon(points);
}

const void* TreeNeighbourNode(const TTreeWalk& ATree, const void* ASelected, int AKind) {
  if (!ASelected) return nullptr;
  switch (AKind) {
    case 0: {  // next in tree order: first child, else the next brother of it or of an ancestor
      if (const void* c = ATree.FirstChild(ASelected)) return c;
      for (const void* n = ASelected; n; n = ATree.Parent(n))
        if (const void* s = ATree.NextSibling(n)) return s;
      return nullptr;
    }
    case 1: {  // previous in tree order: the last descendant of the previous brother, else the parent
      const void* p = ATree.PrevSibling(ASelected);
      if (!p) return ATree.Parent(ASelected);
      for (const void* c = ATree.FirstChild(p); c; c = ATree.FirstChild(p)) {
        p = c;
        while (const void* s = ATree.NextSibling(p)) p = s;
      }
      return p;
    }
    case 2:
      return ATree.Parent(ASelected);
    case 3:
      for (const void* n = ASelected; n; n = ATree.Parent(n))
        if (const void* s = ATree.NextSibling(n)) return s;
      return nullptr;
    case 4:
      if (const void* c = ATree.FirstChild(ASelected)) return c;
      return ATree.Parent(ASelected);
    default:
      return nullptr;
  }
}

}  // namespace palimpa
