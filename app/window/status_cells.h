// The main status bar's cells: laid out from the layout option
// ("id,align,width|..."), the kind each cell shows remembered by index, the
// message cell stretched over the width the others leave, and the texts of
// a tab's state. Qt-free.
#pragma once

#include <array>
#include <string>

namespace palimpa {

class TKwStatus;
class TEditorFrame;

enum TStatusCellKind : int { sckCaret = 0, sckEnc, sckEnds, sckLexer, sckTabSize, sckIns, sckMsg };
inline constexpr int cStatusCellKindCount = 7;

// Where each kind's cell is; -1 when the layout gave it none.
struct TStatusCellIndexes {
  // The cells the window is created with (caret, encoding, line ends,
  // lexer, tab size, message); no insert-mode cell.
  std::array<int, cStatusCellKindCount> Index{0, 1, 2, 3, 4, -1, 5};
  int operator[](TStatusCellKind AKind) const { return Index[size_t(AKind)]; }
  // The kind of the cell at AIndex, -1 when no kind has it.
  int KindOfCell(int AIndex) const;
};

// Removes every cell and appends one per known item of ALayout (an unknown
// id adds no cell; a kind named twice keeps its last cell); width 200 when
// not a number, at least 20; "L" left, "R" right, anything else centred.
// Stretches the message cell.
TStatusCellIndexes UpdateStatusbarPanels(TKwStatus& AStatus, const std::string& ALayout);
// The message cell takes the width the other cells leave free.
void StretchMessageCell(TKwStatus& AStatus, const TStatusCellIndexes& ACells);

// Fills every cell but the message cell for the frame (null: nothing).
void FillStatusCells(TKwStatus& AStatus, const TStatusCellIndexes& ACells, const TEditorFrame* AFrame);

// The window caption: "*" when modified, the name (the file name with
// AFullPath, else the tab caption), " {session}" unless the session file is
// the default one, " - Palimpa".
std::string MainWindowCaption(const TEditorFrame& AFrame, const std::string& ASessionFile, bool AFullPath);

}  // namespace palimpa
