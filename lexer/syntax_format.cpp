// Lexer styles: property writers, the Hidden mask and copying.
#include "lexer/syntax_format.h"

namespace palimpa {

TvdSyntaxFormat::TvdSyntaxFormat(TSyntCollection* collection) : TSyntCollectionItem(collection) {
  fFont.Name = cDefaultFontName;
  fFont.SetSize(cDefaultFontSize);
}

void TvdSyntaxFormat::Change() {
  Changed();
  if (OnChange) OnChange(*this);
}

// Reports a change even when the new font equals the old one. The other setters here do the same
// for a value they accept, SetFormatFlags apart.
void TvdSyntaxFormat::SetFont(const TvdFont& font) {
  fFont = font;
  Change();
}

void TvdSyntaxFormat::SetBgColor(TColor value) {
  fBgColor = value;
  Change();
}

void TvdSyntaxFormat::SetVertAlignment(TvdVertAlignment value) {
  fVertAlignment = value;
  Change();
}

void TvdSyntaxFormat::SetFormatType(TvdFormatType value) {
  fFormatType = value;
  Change();
}

// ffHidden is 5, so the mask is 0x20: with flags 0x3DF a stored True reads as False, and it shows
// again once the bit is set.
bool TvdSyntaxFormat::Hidden() const { return fHidden && (fFormatFlags & (1u << ffHidden)) != 0; }

void TvdSyntaxFormat::SetHidden(bool value) {
  fHidden = value;
  Change();
}

TvdBorderLineType TvdSyntaxFormat::BorderType(int side) const {
  return side >= 0 && side < 4 ? fBorderTypes[static_cast<size_t>(side)] : blNone;
}

void TvdSyntaxFormat::SetBorderType(int side, TvdBorderLineType value) {
  if (side < 0 || side >= 4) return;
  fBorderTypes[static_cast<size_t>(side)] = value;
  Change();
}

TColor TvdSyntaxFormat::BorderColor(int side) const {
  return side >= 0 && side < 4 ? fBorderColors[static_cast<size_t>(side)] : 0;
}

void TvdSyntaxFormat::SetBorderColor(int side, TColor value) {
  if (side < 0 || side >= 4) return;
  fBorderColors[static_cast<size_t>(side)] = value;
  Change();
}

void TvdSyntaxFormat::SetMultiLineBorder(bool value) {
  fMultiLineBorder = value;
  Change();
}

void TvdSyntaxFormat::SetReadOnly(bool value) {
  fReadOnly = value;
  Change();
}

void TvdSyntaxFormat::SetChangeCase(TvdChangeCase value) {
  fChangeCase = value;
  Change();
}

void TvdSyntaxFormat::SetFormatFlags(TvdFormatFlags value) {
  // Bits above the ten known flags are dropped before the comparison, so 0xFFFF on a new style
  // becomes 0x3FF, equals the default and reports nothing.
  value &= cAllFormatFlags;
  if (fFormatFlags == value) return;
  fFormatFlags = value;
  Change();
}

void TvdSyntaxFormat::AssignTo(TSyntCollectionItem& dest) const {
  // A dest that is not a style receives just the name and Enabled.
  auto* style = dynamic_cast<TvdSyntaxFormat*>(&dest);
  if (!style) {
    TSyntCollectionItem::AssignTo(dest);
    return;
  }
  TSyntCollectionItem::AssignTo(dest);
  // Written straight to the fields instead of through the setters, so the style properties are
  // reported by the one Change at the end. OnChange is not copied: dest keeps its own handler, and
  // that Change calls it.
  style->fBgColor = fBgColor;
  style->fFont = fFont;
  style->fVertAlignment = fVertAlignment;
  style->fFormatType = fFormatType;
  style->fHidden = fHidden;
  style->fReadOnly = fReadOnly;
  style->fMultiLineBorder = fMultiLineBorder;
  style->fChangeCase = fChangeCase;
  style->fBorderTypes = fBorderTypes;
  style->fBorderColors = fBorderColors;
  style->fFormatFlags = fFormatFlags;
  style->Change();
}

}  // namespace palimpa
