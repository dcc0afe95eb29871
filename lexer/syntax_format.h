// A lexer style (TvdSyntaxFormat) and the style collection of a definition.
// The highlight adapter and the application's style dialogs and themes read
// and write styles; the parse itself only carries references to them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "lexer/lexer_graphics.h"
#include "lexer/synt_collection.h"

namespace palimpa {

enum TvdVertAlignment : uint8_t { vaTop, vaCenter, vaBottom };
enum TvdFormatType : uint8_t { ftCustomFont, ftFontAttr, ftColor, ftBackGround };
enum TvdBorderLineType : uint8_t {
  blNone,
  blSolid,
  blDash,
  blDot,
  blDashDot,
  blDashDotDot,
  blSolid2,
  blSolid3,
  blWavyLine,
  blDouble
};
enum TvdChangeCase : uint8_t { ccNone, ccUpper, ccLower, ccToggle, ccTitle };
enum TvdFormatFlag : uint8_t {
  ffBold,
  ffItalic,
  ffUnderline,
  ffStrikeOut,
  ffReadOnly,
  ffHidden,
  ffFontName,
  ffFontSize,
  ffFontCharset,
  ffVertAlign
};
using TvdFormatFlags = uint16_t;  // bit (1 << TvdFormatFlag)
inline constexpr TvdFormatFlags cAllFormatFlags = 0x3FF;

// Border sides, the index of the border arrays.
enum TvdBorderSide : uint8_t { bsLeft = 0, bsTop = 1, bsRight = 2, bsBottom = 3 };

class TvdSyntaxFormat : public TSyntCollectionItem {
 public:
  static constexpr const char* cDefaultFontName = "Courier New";
  static constexpr int cDefaultFontSize = 10;

  explicit TvdSyntaxFormat(TSyntCollection* collection);

  std::string GetItemBaseName() const override { return "Style"; }
  void AssignTo(TSyntCollectionItem& dest) const override;

  const TvdFont& Font() const { return fFont; }
  // Copies the given font.
  void SetFont(const TvdFont& font);
  TColor BgColor() const { return fBgColor; }
  void SetBgColor(TColor value);
  TvdVertAlignment VertAlignment() const { return fVertAlignment; }
  void SetVertAlignment(TvdVertAlignment value);
  TvdFormatType FormatType() const { return fFormatType; }
  void SetFormatType(TvdFormatType value);
  // True only when stored True and ffHidden is in FormatFlags.
  bool Hidden() const;
  bool StoredHidden() const { return fHidden; }
  void SetHidden(bool value);
  // Out-of-range sides read blNone / 0 and are ignored on writing.
  TvdBorderLineType BorderType(int side) const;
  void SetBorderType(int side, TvdBorderLineType value);
  TColor BorderColor(int side) const;
  void SetBorderColor(int side, TColor value);
  bool MultiLineBorder() const { return fMultiLineBorder; }
  void SetMultiLineBorder(bool value);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool value);
  TvdChangeCase ChangeCase() const { return fChangeCase; }
  void SetChangeCase(TvdChangeCase value);
  TvdFormatFlags FormatFlags() const { return fFormatFlags; }
  void SetFormatFlags(TvdFormatFlags value);

  // Reports an item change to the collection, then calls OnChange.
  virtual void Change();
  std::function<void(TvdSyntaxFormat& sender)> OnChange;

 private:
  TvdFont fFont;
  TColor fBgColor = cColorNone;
  TvdVertAlignment fVertAlignment = vaCenter;
  TvdFormatType fFormatType = ftFontAttr;
  bool fHidden = false;
  // Indexed by TvdBorderSide: 0 left, 1 top, 2 right, 3 bottom.
  std::array<TvdBorderLineType, 4> fBorderTypes{};
  std::array<TColor, 4> fBorderColors{};
  bool fMultiLineBorder = false;
  bool fReadOnly = false;
  TvdChangeCase fChangeCase = ccNone;
  TvdFormatFlags fFormatFlags = cAllFormatFlags;
};

using TvdStylesCollection = TSyntCollectionOf<TvdSyntaxFormat>;

}  // namespace palimpa
