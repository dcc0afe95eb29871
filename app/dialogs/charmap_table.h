// What the character map shows, without its widgets: the code pages and the
// Unicode blocks it offers, the character of each cell in its two modes, the
// cell texts of a whole grid and the status line of a cell.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

struct TCharmapBlock {
  std::string_view Name;
  char32_t First, Last;
};

// Every block of the map's table in ascending order; the map lists those
// that end at U+FFFF or below.
std::span<const TCharmapBlock> CharmapBlocks();
// The entries of the code-page list, "cp1250 - Central and East European
// Latin" and on; the page is the number after "cp" up to the first blank.
std::span<const std::string_view> CharmapCodePages();
// The number of a code-page entry (1250 for "cp1250 - ..."), 0 for none.
int CharmapCodePageOfEntry(std::string_view AEntry);
// The first entry whose text begins with "cp" + the page + a blank; -1 for a
// page below 437 or above 1258 or one the list lacks.
int CharmapEntryOfCodePage(int APage);

// The grids of the two modes. ANSI: 16 columns of the 256 codes, row r
// holding codes 16 r to 16 r + 15; the first row (codes 0 to 15, control
// characters) stays empty and inserts nothing. Unicode: 16 columns from the
// block's first code, as many rows as the block needs.
struct TCharmapGrid {
  bool Unicode = false;
  char32_t Start = 0;  // the code of row 0, column 0
  char32_t Last = 0;   // the last code with a cell
  int Rows = 0;
  // Row by row, 16 a row; a cell without a character (a code the code page
  // does not define, a control character, a surrogate) is empty.
  std::vector<std::string> Cells;

  static constexpr int cColumns = 16;
  // The code of a cell, -1 outside the grid.
  int64_t CodeAt(int ARow, int AColumn) const;
  // The UTF-8 text of a cell, empty outside the grid.
  const std::string& TextAt(int ARow, int AColumn) const;
};

// The 256 codes of a code page (cp1252 when the page is not one the
// converter knows).
TCharmapGrid CharmapAnsiGrid(int ACodePage);
TCharmapGrid CharmapUnicodeGrid(const TCharmapBlock& ABlock);

// The status formats ("Decimal %d, Hex %s, Char \"%s\"" and "U+%s, Char
// \"%s\""), filled for a cell: the code in decimal and as 2 hexadecimal
// digits, or as 4 hexadecimal digits, and the cell's text. A format from a
// translation whose placeholders differ from the English one is not used.
inline constexpr std::string_view cCharmapAnsiFormat = "Decimal %d, Hex %s, Char \"%s\"";
inline constexpr std::string_view cCharmapUnicodeFormat = "U+%s, Char \"%s\"";
std::string CharmapStatusText(const TCharmapGrid& AGrid, int ARow, int AColumn, const std::string& AAnsiFormat,
                              const std::string& AUnicodeFormat);

// The cell the map selects for a character when it opens: the columns are
// scanned left to right and each column's first match becomes the current
// cell, so the match in the rightmost column that has one wins. False when
// no cell holds the text (or it is empty).
bool CharmapFindText(const TCharmapGrid& AGrid, const std::string& AText, int& ARow, int& AColumn);

}  // namespace palimpa
