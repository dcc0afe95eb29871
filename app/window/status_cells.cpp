// Status bar cells of the main window.
#include "app/window/status_cells.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "app/documents/editor_frame.h"
#include "app/settings/editor_procs.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "text/string_items.h"
#include "text/utf_convert.h"
#include "widgets/status.h"

namespace palimpa {

namespace {

// Both limits are applied in CellWidth: the first replaces a width that can't be read, the second
// is then a floor under any width.
constexpr int kWidthNotANumber = 200;
constexpr int kWidthMin = 20;

// The position in kIds is returned as the TStatusCellKind value, so the list must keep the enum's
// order. Matching is exact and case-sensitive; an empty id matches nothing and gives -1.
int CellKindOfId(std::string_view AId) {
  static constexpr std::string_view kIds[cStatusCellKindCount] = {"caret",   "enc", "ends", "lexer",
                                                                  "tabsize", "ins", "msg"};
  for (int k = 0; k < cStatusCellKindCount; ++k)
    if (kIds[k] == AId) return k;
  return -1;
}

// The number must fill the whole text, as from_chars skips no leading blanks and may stop early:
// "120" gives 120, "120px" and "" give 200, "5" and "-3" are raised to 20.
int CellWidth(std::string_view AText) {
  int w = 0;
  const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), w);
  if (ec != std::errc() || end != AText.data() + AText.size() || AText.empty()) w = kWidthNotANumber;
  return std::max(w, kWidthMin);
}

TAlignment CellAlignment(std::string_view AText) {
  if (AText == "L") return taLeftJustify;
  if (AText == "R") return taRightJustify;
  return taCenter;
}

// A kind without a cell arrives here as -1 and is skipped, so callers needn't check. An unchanged
// caption is not set again, which spares the bar needless updates on frequent refills.
void SetCell(TKwStatus& AStatus, int AIndex, const std::string& AText) {
  if (AIndex < 0) return;
  const std::u16string text = Utf8ToUtf16(AText);
  if (const TKwStatusData* D = AStatus.GetPanelData(AIndex); D && D->ItemCaption == text) return;
  AStatus.SetCaption(AIndex, text);
}

std::string LineEndsText(TKwLineEnds AEnds) {
  switch (AEnds) {
    case cEndWin:
      return txtEndsWin;
    case cEndUnix:
      return txtEndsUnix;
    case cEndMac:
      return txtEndsMac;
    default:
      return "?";
  }
}

// The selection kind indexes the templates, so their order must follow the cSelKind values; the
// clamp keeps an unexpected kind inside the table.
std::string CaretText(const TKwSynEdit& AEd) {
  const std::string* templates[] = {&AppUiOps.ui_statusbar_no_sel, &AppUiOps.ui_statusbar_small_sel,
                                    &AppUiOps.ui_statusbar_str_sel, &AppUiOps.ui_statusbar_col_sel,
                                    &AppUiOps.ui_statusbar_carets};
  const int kind = std::clamp(EditorGetSelectionKind(AEd), cSelKindNone, cSelKindCarets);
  return EditorFormatStatus(AEd, *templates[kind]);
}

}  // namespace

// Kinds without a cell store -1, so a negative AIndex must be turned away first, or it would match
// the first such kind.
int TStatusCellIndexes::KindOfCell(int AIndex) const {
  if (AIndex < 0) return -1;
  for (int k = 0; k < cStatusCellKindCount; ++k)
    if (Index[size_t(k)] == AIndex) return k;
  return -1;
}

// With "caret,C,120|foo,L,50|ins,,x" the caret gets cell 0, foo is skipped without using up an
// index, and ins gets cell 1, centred and 200 wide. The first empty item ends the layout.
TStatusCellIndexes UpdateStatusbarPanels(TKwStatus& AStatus, const std::string& ALayout) {
  TStatusCellIndexes cells;
  cells.Index.fill(-1);
  AStatus.DeletePanels();
  std::string rest = ALayout;
  while (true) {
    std::string item = TakeNextItem(rest, "|");
    if (item.empty()) break;
    const std::string id = TakeNextItem(item, ",");
    const std::string align = TakeNextItem(item, ",");
    const std::string width = TakeNextItem(item, ",");
    const int kind = CellKindOfId(id);
    if (kind < 0) continue;
    // The count before AddPanel is the new cell's index, so this line must come first.
    cells.Index[size_t(kind)] = AStatus.PanelCount();
    AStatus.AddPanel(CellWidth(width), CellAlignment(align), u"");
  }
  // Stretching waits until every cell is there, because the free width depends on the others.
  StretchMessageCell(AStatus, cells);
  return cells;
}

void StretchMessageCell(TKwStatus& AStatus, const TStatusCellIndexes& ACells) {
  if (ACells[sckMsg] < 0) return;
  AStatus.DoPanelAutosize(ACells[sckMsg]);
  AStatus.Invalidate();
}

// For a picture, the caret cell shows its size and the other text cells are emptied, so nothing
// stays from the tab shown before.
void FillStatusCells(TKwStatus& AStatus, const TStatusCellIndexes& ACells, const TEditorFrame* AFrame) {
  if (!AFrame) return;
  if (!AFrame->IsText()) {
    const TPixelPoint size = AFrame->GetPictureSize();
    SetCell(AStatus, ACells[sckCaret], FormatMessage(txtStatusPictureSize, {size.X, size.Y}));
    for (TStatusCellKind k : {sckEnc, sckEnds, sckLexer, sckTabSize, sckIns}) SetCell(AStatus, ACells[k], "");
    return;
  }
  const TKwSynEdit& ed = AFrame->Editor();
  SetCell(AStatus, ACells[sckCaret], CaretText(ed));
  SetCell(AStatus, ACells[sckEnc], AFrame->GetEncodingName());
  SetCell(AStatus, ACells[sckEnds], LineEndsText(AFrame->GetLineEnds()));
  const std::string lexer = AFrame->GetLexerName();
  SetCell(AStatus, ACells[sckLexer], lexer.empty() ? txtNoneItem : lexer);
  SetCell(AStatus, ACells[sckTabSize], EditorFormatTabsize(ed, AppUiOps.ui_statusbar_tabsize));
  SetCell(AStatus, ACells[sckIns], ed.OverwriteMode ? "Ovr" : "Ins");
}

// A modified tab "a.txt" with the session file "/s/work.json" gives "*a.txt {work} - Palimpa" when
// AFullPath is false. With AFullPath, an empty file name falls back to the tab caption.
std::string MainWindowCaption(const TEditorFrame& AFrame, const std::string& ASessionFile, bool AFullPath) {
  std::string name;
  if (AFullPath) name = AFrame.IsText() ? AFrame.FileName : AFrame.PictureFileName;
  if (name.empty()) name = AFrame.TabCaption;
  const std::string mark = AFrame.Ed1->Modified() ? "*" : "";
  // The stem drops the folder and the last extension, so the comparison below sees the bare name;
  // an empty path gives an empty stem and no braces.
  std::string session = std::filesystem::path(ASessionFile).stem().string();
  if (session == "history session") session.clear();
  return mark + name + (session.empty() ? "" : " {" + session + "}") + " - Palimpa";
}

}  // namespace palimpa
