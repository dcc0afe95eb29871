// TfmLexerStyle: one lexer style (TvdSyntaxFormat) edited outside a lexer,
// for the syntax styles of the theme. Its controls, TLexerStyleControls,
// are also the Styles page of the lexer properties dialog: the style type,
// three colour boxes, four font-style boxes and four border lists, filled
// from a style and written back into one.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/graphics.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;

namespace palimpa {

class TIniFile;
class TvdSyntaxFormat;

// The text of a key of a translation section; ACurrent when the key is
// missing. "\n" in the value becomes a line feed.
QString DialogIniText(const TIniFile& AIni, std::string_view ASection, std::string_view AKey, const QString& ACurrent);
// OK, Cancel and Close of a button box take the interface message texts.
void DialogLocalizeButtons(QDialogButtonBox& AButtons);

// A colour chosen from a list: the standard and extended colours, "none",
// optionally the system colours, the colour it was given when that is none
// of them, and "Custom..." (which asks the colour dialog).
class TColorBox final : public QComboBox {
 public:
  TColorBox(bool ASystemColors, QWidget* AParent);
  TColor Color() const;
  // A colour not in the list is added before "Custom...".
  void SetColor(TColor AColor);
  // Raised when the user picks another colour (not by SetColor).
  std::function<void()> OnChange;
  // Asks for a custom colour (starting from the current one); false:
  // cancelled. Qt's colour dialog when empty.
  std::function<bool(TColor& AColor)> AskColor;

 private:
  int AddColorItem(const QString& AText, TColor AColor);
  void Picked(int AIndex);
  int FCustomIndex = -1;  // the "Custom..." row
  int FLastIndex = -1;    // the row before the user opened "Custom..."
  bool FSetting = false;
};

class TLexerStyleControls final : public QWidget {
 public:
  TLexerStyleControls(bool ASystemColors, QWidget* AParent);

  QLabel *LabelStyleType, *LabelColorBg, *LabelColorFont, *LabelColorBorder, *LabelFontStyles, *LabelBorder;
  QLabel *LabelBorderL, *LabelBorderT, *LabelBorderR, *LabelBorderB;
  QComboBox* edStyleType;
  TColorBox *edColorBG, *edColorFont, *edColorBorder;
  QCheckBox *chkBold, *chkItalic, *chkUnder, *chkStrik;
  QComboBox *cbBorderL, *cbBorderT, *cbBorderR, *cbBorderB;

  // The controls from a style (no change is reported meanwhile), then the
  // enabling rule.
  void LoadStyle(const TvdSyntaxFormat& AStyle);
  // The font colour, background, bottom border colour (the other three keep
  // theirs), format type, the font style from the four boxes and the four
  // border types.
  void WriteStyle(TvdSyntaxFormat& AStyle) const;
  // The font colour off for "Color BG only"; the font-style boxes only for
  // the first two types.
  void ApplyEnabling();
  // Raised by every change the user makes (after the enabling rule when the
  // style type changed).
  std::function<void()> OnEdited;

  // The labels, the four style-type rows and the ten border names from
  // section ASection ("d_lex_prop").
  void Localize(const TIniFile& AIni, std::string_view ASection);

 private:
  void Edited();
  std::array<QComboBox*, 4> Borders() const { return {cbBorderL, cbBorderT, cbBorderR, cbBorderB}; }
  bool FLoading = false;
};

class TfmLexerStyle final : public QDialog {
 public:
  explicit TfmLexerStyle(QWidget* AParent = nullptr);
  TLexerStyleControls* Panel;
  QDialogButtonBox* ButtonPanel1;
  void Localize(const TIniFile& AIni);
};

// Shows the style dialog for a style; after OK the controls are written
// back into it (true), after Cancel nothing changes. AExec runs the dialog
// (its exec when empty) and gives its result.
bool DoDialogLexerStyle(TvdSyntaxFormat& AStyle, QWidget* AParent,
                        const std::function<int(TfmLexerStyle&)>& AExec = {});

}  // namespace palimpa
