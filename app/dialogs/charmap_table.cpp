/*
 * Holds the lists of Unicode blocks and code pages and turns one entry of either into a grid of
 * cell texts. A grid stores its first and last code and a flat array of UTF-8 strings, row after
 * row, so the code and the text of a cell both follow from its row and column. Characters that
 * should not get into a text leave their cell empty but keep their code, so positions never shift.
 * The status text and the search work on a finished grid and do not change it.
 */
#include "app/dialogs/charmap_table.h"

#include <array>
#include <cstdio>
#include <memory>

#include "app/settings/message_texts.h"
#include "platform/base/code_pages.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// In ascending order of code, with gaps where no block is listed; both ends of a range belong to
// it. A position in this table is also a position in the form's combo, so blocks past U+FFFF would
// have to follow the others. The first two ranges start at 0x20 and 0xA0 and so skip the control
// codes. The surrogate blocks are listed, but IsInsertable leaves their cells empty.
constexpr TCharmapBlock kBlocks[] = {
    {"Basic Latin", 0x0020, 0x007F},
    {"Latin-1 Supplement", 0x00A0, 0x00FF},
    {"Latin Extended-A", 0x0100, 0x017F},
    {"Latin Extended-B", 0x0180, 0x024F},
    {"IPA Extensions", 0x0250, 0x02AF},
    {"Spacing Modifier Letters", 0x02B0, 0x02FF},
    {"Combining Diacritical Marks", 0x0300, 0x036F},
    {"Greek and Coptic", 0x0370, 0x03FF},
    {"Cyrillic", 0x0400, 0x04FF},
    {"Cyrillic Supplement", 0x0500, 0x052F},
    {"Armenian", 0x0530, 0x058F},
    {"Hebrew", 0x0590, 0x05FF},
    {"Arabic", 0x0600, 0x06FF},
    {"Syriac", 0x0700, 0x074F},
    {"Arabic Supplement", 0x0750, 0x077F},
    {"Thaana", 0x0780, 0x07BF},
    {"NKo", 0x07C0, 0x07FF},
    {"Devanagari", 0x0900, 0x097F},
    {"Bengali", 0x0980, 0x09FF},
    {"Gurmukhi", 0x0A00, 0x0A7F},
    {"Gujarati", 0x0A80, 0x0AFF},
    {"Oriya", 0x0B00, 0x0B7F},
    {"Tamil", 0x0B80, 0x0BFF},
    {"Telugu", 0x0C00, 0x0C7F},
    {"Kannada", 0x0C80, 0x0CFF},
    {"Malayalam", 0x0D00, 0x0D7F},
    {"Sinhala", 0x0D80, 0x0DFF},
    {"Thai", 0x0E00, 0x0E7F},
    {"Lao", 0x0E80, 0x0EFF},
    {"Tibetan", 0x0F00, 0x0FFF},
    {"Myanmar", 0x1000, 0x109F},
    {"Georgian", 0x10A0, 0x10FF},
    {"Hangul Jamo", 0x1100, 0x11FF},
    {"Ethiopic", 0x1200, 0x137F},
    {"Ethiopic Supplement", 0x1380, 0x139F},
    {"Cherokee", 0x13A0, 0x13FF},
    {"Unified Canadian Aboriginal Syllabics", 0x1400, 0x167F},
    {"Ogham", 0x1680, 0x169F},
    {"Runic", 0x16A0, 0x16FF},
    {"Tagalog", 0x1700, 0x171F},
    {"Hanunoo", 0x1720, 0x173F},
    {"Buhid", 0x1740, 0x175F},
    {"Tagbanwa", 0x1760, 0x177F},
    {"Khmer", 0x1780, 0x17FF},
    {"Mongolian", 0x1800, 0x18AF},
    {"Limbu", 0x1900, 0x194F},
    {"Tai Le", 0x1950, 0x197F},
    {"New Tai Lue", 0x1980, 0x19DF},
    {"Khmer Symbols", 0x19E0, 0x19FF},
    {"Buginese", 0x1A00, 0x1A1F},
    {"Balinese", 0x1B00, 0x1B7F},
    {"Phonetic Extensions", 0x1D00, 0x1D7F},
    {"Phonetic Extensions Supplement", 0x1D80, 0x1DBF},
    {"Combining Diacritical Marks Supplement", 0x1DC0, 0x1DFF},
    {"Latin Extended Additional", 0x1E00, 0x1EFF},
    {"Greek Extended", 0x1F00, 0x1FFF},
    {"General Punctuation", 0x2000, 0x206F},
    {"Superscripts and Subscripts", 0x2070, 0x209F},
    {"Currency Symbols", 0x20A0, 0x20CF},
    {"Combining Diacritical Marks for Symbols", 0x20D0, 0x20FF},
    {"Letterlike Symbols", 0x2100, 0x214F},
    {"Number Forms", 0x2150, 0x218F},
    {"Arrows", 0x2190, 0x21FF},
    {"Mathematical Operators", 0x2200, 0x22FF},
    {"Miscellaneous Technical", 0x2300, 0x23FF},
    {"Control Pictures", 0x2400, 0x243F},
    {"Optical Character Recognition", 0x2440, 0x245F},
    {"Enclosed Alphanumerics", 0x2460, 0x24FF},
    {"Box Drawing", 0x2500, 0x257F},
    {"Block Elements", 0x2580, 0x259F},
    {"Geometric Shapes", 0x25A0, 0x25FF},
    {"Miscellaneous Symbols", 0x2600, 0x26FF},
    {"Dingbats", 0x2700, 0x27BF},
    {"Miscellaneous Mathematical Symbols-A", 0x27C0, 0x27EF},
    {"Supplemental Arrows-A", 0x27F0, 0x27FF},
    {"Braille Patterns", 0x2800, 0x28FF},
    {"Supplemental Arrows-B", 0x2900, 0x297F},
    {"Miscellaneous Mathematical Symbols-B", 0x2980, 0x29FF},
    {"Supplemental Mathematical Operators", 0x2A00, 0x2AFF},
    {"Miscellaneous Symbols and Arrows", 0x2B00, 0x2BFF},
    {"Glagolitic", 0x2C00, 0x2C5F},
    {"Latin Extended-C", 0x2C60, 0x2C7F},
    {"Coptic", 0x2C80, 0x2CFF},
    {"Georgian Supplement", 0x2D00, 0x2D2F},
    {"Tifinagh", 0x2D30, 0x2D7F},
    {"Ethiopic Extended", 0x2D80, 0x2DDF},
    {"Supplemental Punctuation", 0x2E00, 0x2E7F},
    {"CJK Radicals Supplement", 0x2E80, 0x2EFF},
    {"Kangxi Radicals", 0x2F00, 0x2FDF},
    {"Ideographic Description Characters", 0x2FF0, 0x2FFF},
    {"CJK Symbols and Punctuation", 0x3000, 0x303F},
    {"Hiragana", 0x3040, 0x309F},
    {"Katakana", 0x30A0, 0x30FF},
    {"Bopomofo", 0x3100, 0x312F},
    {"Hangul Compatibility Jamo", 0x3130, 0x318F},
    {"Kanbun", 0x3190, 0x319F},
    {"Bopomofo Extended", 0x31A0, 0x31BF},
    {"CJK Strokes", 0x31C0, 0x31EF},
    {"Katakana Phonetic Extensions", 0x31F0, 0x31FF},
    {"Enclosed CJK Letters and Months", 0x3200, 0x32FF},
    {"CJK Compatibility", 0x3300, 0x33FF},
    {"CJK Unified Ideographs Extension A", 0x3400, 0x4DBF},
    {"Yijing Hexagram Symbols", 0x4DC0, 0x4DFF},
    {"CJK Unified Ideographs", 0x4E00, 0x9FFF},
    {"Yi Syllables", 0xA000, 0xA48F},
    {"Yi Radicals", 0xA490, 0xA4CF},
    {"Modifier Tone Letters", 0xA700, 0xA71F},
    {"Latin Extended-D", 0xA720, 0xA7FF},
    {"Syloti Nagri", 0xA800, 0xA82F},
    {"Phags-pa", 0xA840, 0xA87F},
    {"Hangul Syllables", 0xAC00, 0xD7AF},
    {"High Surrogates", 0xD800, 0xDB7F},
    {"High Private Use Surrogates", 0xDB80, 0xDBFF},
    {"Low Surrogates", 0xDC00, 0xDFFF},
    {"Private Use Area", 0xE000, 0xF8FF},
    {"CJK Compatibility Ideographs", 0xF900, 0xFAFF},
    {"Alphabetic Presentation Forms", 0xFB00, 0xFB4F},
    {"Arabic Presentation Forms-A", 0xFB50, 0xFDFF},
    {"Variation Selectors", 0xFE00, 0xFE0F},
    {"Vertical Forms", 0xFE10, 0xFE1F},
    {"Combining Half Marks", 0xFE20, 0xFE2F},
    {"CJK Compatibility Forms", 0xFE30, 0xFE4F},
    {"Small Form Variants", 0xFE50, 0xFE6F},
    {"Arabic Presentation Forms-B", 0xFE70, 0xFEFF},
    {"Halfwidth and Fullwidth Forms", 0xFF00, 0xFFEF},
    {"Specials", 0xFFF0, 0xFFFF},
};

// Each entry is "cp", the page number, a space and then free text. The two functions that
// translate between entries and page numbers depend on that shape, and the position of an entry is
// its position in the form's combo.
constexpr std::string_view kCodePages[] = {
    "cp1250 - Central and East European Latin",
    "cp1251 - Cyrillic",
    "cp1252 - West European Latin",
    "cp1253 - Greek",
    "cp1254 - Turkish",
    "cp1255 - Hebrew",
    "cp1256 - Arabic",
    "cp1257 - Baltic",
    "cp1258 - Vietnamese",
    "cp437 - Original IBM PC hardware",
    "cp850 - Latin-1",
    "cp852 - Latin-2",
    "cp866 - Belarusian, Russian, Ukrainian",
};

// Characters a cell leaves out: they are invisible and, inserted, put a
// control character or half of a surrogate pair into the text, which no file
// encoding can hold.
bool IsInsertable(char32_t ACode) {
  // These are the two ranges of control characters, 0 to 0x1F and 0x80 to 0x9F, and DEL at 0x7F.
  // The codes are Unicode values, not bytes of a code page.
  if (ACode < 0x20 || ACode == 0x7F || (ACode >= 0x80 && ACode < 0xA0)) return false;
  if (ACode >= 0xD800 && ACode <= 0xDFFF) return false;
  return ACode <= 0x10FFFF;
}

// The one character of a UTF-8 text, or -1 when it is not exactly one
// (an undefined byte the converter keeps raw).
int64_t SingleCharacter(std::string_view AText) {
  const std::u16string s = Utf8ToUtf16(AText);
  // U+FFFD is the replacement character, so it counts as no character at all. One above U+FFFF
  // takes two UTF-16 units and fails the size test as well.
  return s.size() == 1 && s[0] != 0xFFFD ? int64_t(s[0]) : -1;
}

// Upper-case digits, filled with zeros up to ADigits but never cut: 65 with two digits gives 41,
// 0x20AC with two would still give 20AC. The value must not be negative, which the caller ensures
// by testing the code first.
std::string Hex(int64_t AValue, int ADigits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*llX", ADigits, static_cast<unsigned long long>(AValue));
  return buf;
}

// TextAt returns a reference, so an empty cell needs a string that outlives the call.
const std::string kEmpty;

}  // namespace

std::span<const TCharmapBlock> CharmapBlocks() { return kBlocks; }

std::span<const std::string_view> CharmapCodePages() { return kCodePages; }

// Reads the digits between "cp" and the first space: for "cp866 - ..." the number grows 8, 86,
// 866. An entry without the prefix, or with anything but digits before the space, gives 0.
int CharmapCodePageOfEntry(std::string_view AEntry) {
  if (!AEntry.starts_with("cp")) return 0;
  int page = 0;
  for (size_t i = 2; i < AEntry.size() && AEntry[i] != ' '; ++i) {
    if (AEntry[i] < '0' || AEntry[i] > '9') return 0;
    page = page * 10 + (AEntry[i] - '0');
  }
  return page;
}

int CharmapEntryOfCodePage(int APage) {
  // 437 and 1258 are the lowest and highest pages in the list, so a page added outside them needs
  // wider bounds here.
  if (APage < 437 || APage > 1258) return -1;
  // The space after the number is part of the prefix, so the whole number has to match. Page 1251
  // becomes "cp1251 " and is found at position 1.
  const std::string prefix = "cp" + std::to_string(APage) + " ";
  for (size_t i = 0; i < std::size(kCodePages); ++i)
    if (kCodePages[i].starts_with(prefix)) return int(i);
  return -1;
}

int64_t TCharmapGrid::CodeAt(int ARow, int AColumn) const {
  if (ARow < 0 || ARow >= Rows || AColumn < 0 || AColumn >= cColumns) return -1;
  // Counted in 64 bits, which leaves room for -1 as the answer for no code. With sixteen columns,
  // row 1, column 2 of a grid starting at 0x20 is 0x20 + 16 + 2 = 0x32. Places in the last row
  // beyond Last give -1 too.
  const int64_t code = int64_t(Start) + int64_t(ARow) * cColumns + AColumn;
  return code <= int64_t(Last) ? code : -1;
}

// Empty both for a place without a code and for a code whose character was left out; only CodeAt
// tells the two apart. The reference into Cells lasts as long as the grid is neither changed nor
// destroyed.
const std::string& TCharmapGrid::TextAt(int ARow, int AColumn) const {
  if (CodeAt(ARow, AColumn) < 0) return kEmpty;
  const size_t i = size_t(ARow) * cColumns + size_t(AColumn);
  return i < Cells.size() ? Cells[i] : kEmpty;
}

TCharmapGrid CharmapAnsiGrid(int ACodePage) {
  TCharmapGrid G;
  G.Unicode = false;
  G.Start = 0;
  G.Last = 255;
  G.Rows = 16;
  G.Cells.resize(256);
  std::unique_ptr<CodePageConverter> conv;
  // The cells are decoded one byte at a time, which cannot work for a page whose characters may
  // take two bytes. Such a page, like an unknown one, is replaced by 1252.
  const int page = IsCodePageKnown(ACodePage) && !IsDoubleBytePage(ACodePage) ? ACodePage : 1252;
  conv = std::make_unique<CodePageConverter>(page);
  // The cells of codes 0 to 15 are never filled and stay empty; the index into Cells is the byte
  // itself.
  for (int code = 16; code < 256; ++code) {
    std::string text;
    const char byte = char(code);
    conv->Decode(std::string_view(&byte, 1), text);
    const int64_t cp = SingleCharacter(text);
    // The decoded character is tested, not the byte. Byte 0x80 lies in a control range as a
    // number, but in page 1252 it is the euro sign, U+20AC, so its cell is filled.
    if (cp >= 0 && IsInsertable(char32_t(cp))) G.Cells[size_t(code)] = std::move(text);
  }
  return G;
}

TCharmapGrid CharmapUnicodeGrid(const TCharmapBlock& ABlock) {
  TCharmapGrid G;
  G.Unicode = true;
  G.Start = ABlock.First;
  G.Last = ABlock.Last;
  // The last row may be partly used, hence the division and the added one: 0x20A0 to 0x20CF with
  // sixteen columns gives 47 / 16 + 1 = 3 rows. A block that ends before it starts gets no rows,
  // since the unsigned difference would wrap, and the loop below does not run for it either.
  G.Rows = ABlock.Last >= ABlock.First ? int((ABlock.Last - ABlock.First) / TCharmapGrid::cColumns) + 1 : 0;
  G.Cells.resize(size_t(G.Rows) * TCharmapGrid::cColumns);
  for (char32_t c = ABlock.First; c <= ABlock.Last; ++c) {
    if (!IsInsertable(c)) continue;
    // The map's blocks end at U+FFFF: one UTF-16 unit each.
    G.Cells[c - ABlock.First] = Utf16ToUtf8(std::u16string(1, char16_t(c)));
  }
  return G;
}

std::string CharmapStatusText(const TCharmapGrid& AGrid, int ARow, int AColumn, const std::string& AAnsiFormat,
                              const std::string& AUnicodeFormat) {
  const int64_t code = AGrid.CodeAt(ARow, AColumn);
  if (code < 0) return {};
  const std::string& text = AGrid.TextAt(ARow, AColumn);
  // A Unicode code is written with at least four hex digits, such as 20AC. The ANSI line gets the
  // code twice, in decimal and in two hex digits, so byte 65 passes 65, 41 and the character. The
  // built-in format goes along as the pattern the translated one is checked against.
  if (AGrid.Unicode) return FormatMessageChecked(AUnicodeFormat, cCharmapUnicodeFormat, {Hex(code, 4), text});
  return FormatMessageChecked(AAnsiFormat, cCharmapAnsiFormat, {code, Hex(code, 2), text});
}

// Compares whole cell texts, going down one column after another. ARow and AColumn are written
// only on a match, so the caller's values survive a failed search. The empty text is refused at
// the start, because it would match the cells that were left empty.
bool CharmapFindText(const TCharmapGrid& AGrid, const std::string& AText, int& ARow, int& AColumn) {
  bool found = false;
  if (AText.empty()) return false;
  for (int c = 0; c < TCharmapGrid::cColumns; ++c)
    for (int r = 0; r < AGrid.Rows; ++r) {
      if (AGrid.TextAt(r, c) != AText) continue;
      ARow = r;
      AColumn = c;
      found = true;
      break;
    }
  return found;
}

}  // namespace palimpa
