// What the frame paints into its editors (colour-code underlines, bookmark
// colours and icons, the micromap) and the picture view.
#include <algorithm>

#include "app/documents/editor_frame.h"
#include "app/settings/app_theme.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "editor/color_text.h"
#include "platform/base/image_list.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Draws the extras laid over the text editors and, for a picture frame, the whole client area.
// UpdateNameFacts decides from the file name whether colour codes get underlined, and
// DrawLineUnderlines reads only that stored flag, so the flag has to be refreshed when the name or
// the option list changes. The bookmark and micromap methods work on the editor or line they are
// given, and the micromap's state rows also depend on FStateEpoch. Paint leaves text frames to the
// panel and otherwise centres the picture through PictureBounds.
constexpr TColor kPicturePanelColor = 0xF0CAA6;  // #A6CAF0
constexpr TColor kCheckerColor = 0xC0C0C0;
constexpr int kCheckerSize = 8;

}  // namespace

void TEditorFrame::UpdateNameFacts() {
  // The extension list is matched here once, not for each painted line. The name "?" belongs to
  // picture frames and never counts as a file.
  FUnderlineFile =
      !FileName.empty() && FileName != "?" && IsFileExtInList(FileName, AppEditorOps.underline_color_files);
  // An untitled document has no extension to match, so it is underlined only when the option is
  // exactly "*".
  if (FileName.empty() && AppEditorOps.underline_color_files == "*") FUnderlineFile = true;
}

void TEditorFrame::DrawLineUnderlines(TCanvas& C, int AX, int AY, std::u16string_view AStr, TPixelPoint ACharSize,
                                      const TKwIntArray& AExtent) {
  if (!FUnderlineFile) return;
  const int bottom = AY + ACharSize.Y;
  const int top = bottom - AppEditorOps.underline_color_size;
  for (size_t i = 0; i < AStr.size(); ++i) {
    if (AStr[i] != u'#') continue;
    // The parser gets at most seven characters after the '#'. Each non-ASCII unit becomes one '?',
    // so the length it returns still counts positions in AStr.
    const std::u16string_view next = AStr.substr(i + 1, 7);
    std::string ascii;
    for (char16_t ch : next) ascii += ch < 128 ? char(ch) : '?';
    int len = 0;
    const TColor color = HtmlStringToColor(ascii, len, clNone);
    if (color == clNone || len <= 0) continue;
    // AExtent[k] is the right edge of character k relative to AX. With '#' at index 2 and a length
    // of 6, the strip runs from AExtent[1] to AExtent[8]. A code reaching past the measured
    // characters is skipped.
    const size_t last = i + size_t(len);
    if (last >= AExtent.size()) continue;
    const int left = AX + (i > 0 ? AExtent[i - 1] : 0);
    const int right = AX + AExtent[last];
    C.FillRect({left, top, right, bottom}, color);
  }
}

// Kinds up to 1 take the editor's own bookmark colour and 2 to 255 index the setup table. A larger
// kind leaves AColor as the caller set it.
void TEditorFrame::CalcBookmarkColor(int AKind, TColor& AColor) const {
  if (AKind <= 1)
    AColor = Editor().Colors.BookmarkBG;
  else if (AKind <= 255)
    AColor = AppBookmarkSetup[size_t(AKind)].Color;
}

void TEditorFrame::DrawBookmarkIcon(TKwSynEdit& AEditor, TCanvas& C, int ALine, const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  const TKwStrings& S = AEditor.GetStrings();
  if (!S.IsIndexValid(ALine)) return;
  const int kind = S.GetLineBookmark(ALine);
  if (kind >= 2) {
    if (const TBitmap* B = AppBookmarkImagelist.Get(AppBookmarkSetup[size_t(kind)].ImageIndex))
      C.Draw(R.Left, R.Top, *B, true);
    return;
  }
  // The default icon is a triangle pointing right. For a row from 0 to 20, t is 1 and d is 8, so
  // its corners lie at heights 1, 9 and 17.
  const int t = R.Top + 1, l = R.Left + 4, d = (R.Bottom - t) / 2 - 1;
  const TPixelPoint pts[3] = {{l, t}, {l + d, t + d}, {l, t + 2 * d}};
  const TColor color = GetAppColor("EdBookmarkIcon");
  C.SetPen({color});
  C.SetBrushColor(color);
  C.Polygon(pts);
}

void TEditorFrame::DrawMicromap(TKwSynEdit& AEditor, TCanvas& C, const TRect& R) {
  const TKwStrings& S = AEditor.GetStrings();
  const int count = S.Count();
  if (count <= 0) return;
  const int height = R.Height();
  const int mark = AppEditorOps.MicromapMarkWidth;
  // Turns a range of lines into a rectangle, adding R.Top because the computed rows count from the
  // top of the map.
  auto rowRect = [&](int AFrom, int ATo, int ALeft, int ARight) {
    const TMicromapRows rows = MicromapRowsOfLines(AFrom, ATo, count, height);
    return TRect{ALeft, R.Top + rows.Top, ARight, R.Top + rows.Bottom};
  };
  C.FillRect(R, GetAppColor("EdMicromapBg"));
  const int viewTop = AEditor.LineTop();
  // A bottom line smaller than the top one would give an inverted range, so the view covers at
  // least its top line.
  const int viewBottom = std::max(viewTop, AEditor.LineBottom);
  C.FillRect(rowRect(viewTop, viewBottom, R.Left, R.Right), GetAppColor("EdMicromapViewBg"));

  // Line states, one state per pixel row, runs of a state in one fill.
  const std::vector<uint8_t>& rows = FMicromap.StateRows(S, height, FStateEpoch);
  // Indexed by the row's state. State 0 has no colour and is skipped below, as is a value of 4 or
  // more.
  const TColor stateColors[4] = {clNone, AEditor.Colors.StateChanged, AEditor.Colors.StateAdded,
                                 AEditor.Colors.StateSaved};
  for (int y = 0; y < int(rows.size());) {
    const uint8_t st = rows[size_t(y)];
    int end = y + 1;
    while (end < int(rows.size()) && rows[size_t(end)] == st) ++end;
    if (st > 0 && st < 4) C.FillRect({R.Left, R.Top + y, R.Left + mark, R.Top + end}, stateColors[st]);
    y = end;
  }
  for (int i = 0; i < AEditor.Carets.Count(); ++i) {
    const TKwCaretItem& K = *AEditor.Carets.Items(i);
    if (!K.IsSelection()) continue;
    // Both start at -1, so a selection that yields no lines is recognised and skipped.
    int from = -1, to = -1;
    K.GetSelLines(from, to, false);
    if (from < 0) continue;
    C.FillRect(rowRect(from, to, R.Right - mark, R.Right), AEditor.Colors.TextSelBG);
  }
  const TColor occur = GetAppColor("EdMicromapOccur"), spell = GetAppColor("EdMicromapSpell");
  // Markers share the right-hand strip with the selections and are painted later, so they stay
  // visible over a selection.
  for (int i = 0; i < AEditor.Attribs.Count(); ++i) {
    const TKwMarkerItem& M = *AEditor.Attribs.Items(i);
    if (M.Tag == 101)
      C.FillRect(rowRect(M.PosY, M.PosY, R.Right - mark, R.Right), occur);
    else if (M.Tag == 105)
      C.FillRect(rowRect(M.PosY, M.PosY, R.Right - mark, R.Right), spell);
  }
}

TRect TEditorFrame::PictureBounds() const {
  const TPixelPoint size = GetPictureSize();
  // Without a picture the size is zero, and a 400 by 400 area stands in for it.
  const int w = size.X > 0 ? size.X : 400, h = size.Y > 0 ? size.Y : 400;
  const TRect area = ChildArea();
  // A 400 pixel picture in a 1000 pixel area starts at 300. One that is wider than the area starts
  // at 0 and runs over the right edge.
  const int left = w < area.Width() ? (area.Width() - w) / 2 : 0;
  const int top = h < area.Height() ? (area.Height() - h) / 2 : 0;
  return {left, top, left + w, top + h};
}

void TEditorFrame::Paint(TCanvas& ACanvas, const TRect& AClip) {
  if (IsText()) {
    TPanel::Paint(ACanvas, AClip);
    return;
  }
  ACanvas.FillRect({0, 0, ClientWidth(), ClientHeight()}, kPicturePanelColor);
  const TRect P = PictureBounds();
  ACanvas.FillRect(P, clWhite);
  for (int row = 0; P.Top + row * kCheckerSize < P.Bottom; ++row)
    for (int col = 0; P.Left + col * kCheckerSize < P.Right; ++col)
      if ((row + col) % 2 == 0) {
        // Tiles at the edge are cut to the picture: at a width of 20 the third tile covers only 16
        // to 20.
        const int x = P.Left + col * kCheckerSize, y = P.Top + row * kCheckerSize;
        ACanvas.FillRect({x, y, std::min(x + kCheckerSize, P.Right), std::min(y + kCheckerSize, P.Bottom)},
                         kCheckerColor);
      }
  // The picture keeps its own transparency (laid on white by the reader);
  // no colour of it is keyed out.
  if (FPicture) ACanvas.Draw(P.Left, P.Top, *FPicture, false);
}

}  // namespace palimpa
