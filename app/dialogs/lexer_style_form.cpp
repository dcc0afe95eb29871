// The style controls and the lexer style dialog.
#include "app/dialogs/lexer_style_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/message_texts.h"
#include "app/window/translation.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"
#include "platform/base/system_colors.h"

namespace palimpa {

namespace {

// Edits one syntax style through a panel of controls, and supplies the colour list and translation
// helpers that go with it. LoadStyle copies a style into the controls with reporting switched off,
// user changes then pass through Edited to OnEdited, and WriteStyle copies the controls back. Row
// numbers of the type and border lists are used directly as enum values, so their tables must keep
// the enum order. Colours travel as TColor with red in the low byte and become QColor only for
// painting and for the colour dialog.
struct TNamedColor {
  const char* Name;
  TColor Color;  // 0x00BBGGRR
};

// The sixteen standard colours and four extended ones.
constexpr TNamedColor kListColors[] = {
    {"Black", 0x000000},       {"Maroon", 0x000080},   {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},        {"Purple", 0x800080},   {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},      {"Red", 0x0000FF},      {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A4},
};

// These hold system colour identifiers, not RGB values; ToQColor resolves them when a swatch is
// painted. SetColor also searches this table in boxes built without the system rows.
constexpr TNamedColor kSystemColors[] = {
    {"Window", clWindow},       {"Window Text", clWindowText}, {"Button Face", clBtnFace},
    {"Button Text", clBtnText}, {"Highlight", clHighlight},    {"Highlight Text", clHighlightText},
    {"Gray Text", clGrayText},  {"Info Background", clInfoBk}, {"Info Text", clInfoText},
};

constexpr TColor kNoColor = clNone;

// Resolves system colours first, then unpacks from the low byte up: Sky Blue, 0xF0CAA6, gives red
// 0xA6, green 0xCA and blue 0xF0.
QColor ToQColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QIcon Swatch(TColor AColor) {
  QPixmap p(16, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  // With no brush set only the outline is drawn, so "none" shows as an empty frame on the
  // transparent pixmap.
  if (AColor != kNoColor) g.setBrush(ToQColor(AColor));
  // A one-pixel pen draws one pixel beyond the given width and height, so 15 by 11 fills the 16 by
  // 12 pixmap exactly.
  g.drawRect(0, 0, 15, 11);
  return QIcon(p);
}

// The style-type rows in TvdFormatType order, and the border names in
// TvdBorderLineType order, with their translation keys.
constexpr const char* kTypeKeys[] = {"typ_mi", "typ_col_st", "typ_col", "typ_col_bg"};
constexpr const char* kTypeTexts[] = {"Misc font (not supp.)", "Colors, styles", "Colors", "Color BG only"};
// Keys and texts are parallel arrays, and Localize walks them with fixed counts of four types and
// ten borders; a new entry needs both arrays and the count changed together.
constexpr const char* kBorderKeys[] = {"bty_none",       "bty_solid",  "bty_dash",   "bty_dot",  "bty_dashdot",
                                       "bty_dashdotdot", "bty_solid2", "bty_solid3", "bty_wave", "bty_double"};
constexpr const char* kBorderTexts[] = {"none",         "solid",  "dash",   "dot",  "dash dot",
                                        "dash dot dot", "solid2", "solid3", "wave", "double"};

}  // namespace

// Tests for the key and not for an empty value, so a key that is present but empty does blank the
// text. Callers pass the text now on the control, which keeps untranslated captions as they are.
QString DialogIniText(const TIniFile& AIni, std::string_view ASection, std::string_view AKey, const QString& ACurrent) {
  if (!AIni.ValueExists(ASection, AKey)) return ACurrent;
  QString s = QString::fromStdString(AIni.ReadString(ASection, AKey, ""));
  // The ini value holds a backslash followed by the letter n, two characters, which become one
  // line feed.
  s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  return s;
}

void DialogLocalizeButtons(QDialogButtonBox& AButtons) {
  // button() gives null for a button the box was not built with, so one helper serves boxes with
  // different sets of buttons.
  if (QPushButton* b = AButtons.button(QDialogButtonBox::Ok)) b->setText(QString::fromStdString(txtButtonOk));
  if (QPushButton* b = AButtons.button(QDialogButtonBox::Cancel)) b->setText(QString::fromStdString(txtButtonCancel));
  if (QPushButton* b = AButtons.button(QDialogButtonBox::Close)) b->setText(QString::fromStdString(txtButtonClose));
}

// ---- TColorBox ----

TColorBox::TColorBox(bool ASystemColors, QWidget* AParent) : QComboBox(AParent) {
  // FCustomIndex is still -1 here, so AddColorItem appends. The twenty list colours take rows 0 to
  // 19 and "none" row 20; the nine system colours, when wanted, take 21 to 29.
  for (const TNamedColor& c : kListColors) AddColorItem(QString::fromLatin1(c.Name), c.Color);
  AddColorItem(QStringLiteral("none"), kNoColor);
  if (ASystemColors)
    for (const TNamedColor& c : kSystemColors) AddColorItem(QString::fromLatin1(c.Name), c.Color);
  addItem(QStringLiteral("Custom..."));
  // Row 21 without system colours, row 30 with them. From here on AddColorItem inserts before this
  // row, and "Custom..." stays last.
  FCustomIndex = count() - 1;
  setCurrentIndex(0);
  FLastIndex = 0;
  // activated comes only from the user's choice, unlike currentIndexChanged, so SetColor does not
  // reach OnChange through it.
  connect(this, &QComboBox::activated, this, [this](int I) { Picked(I); });
}

// Returns the row of the new colour. Once "Custom..." exists the new row takes its place and
// pushes it down by one, so FCustomIndex has to follow; rows above it, FLastIndex among them, keep
// their numbers.
int TColorBox::AddColorItem(const QString& AText, TColor AColor) {
  const int at = FCustomIndex < 0 ? count() : FCustomIndex;
  // The colour is stored as uint because SetColor searches with a uint variant; both sides must
  // use the same type.
  insertItem(at, Swatch(AColor), AText, QVariant::fromValue<uint>(AColor));
  if (FCustomIndex >= 0) ++FCustomIndex;
  return at;
}

// "Custom..." carries no data and an unset row has none either, so both read as kNoColor, just
// like the "none" row.
TColor TColorBox::Color() const {
  const QVariant v = itemData(currentIndex());
  return v.isValid() ? TColor(v.toUInt()) : kNoColor;
}

void TColorBox::SetColor(TColor AColor) {
  FSetting = true;
  int i = findData(QVariant::fromValue<uint>(AColor));
  // Runs only to some effect when the colour has no row yet: a system colour is then added under
  // its name. The test on i also stops further additions after the first match.
  for (const TNamedColor& named : kSystemColors)
    if (i < 0 && named.Color == AColor) i = AddColorItem(QString::fromLatin1(named.Name), AColor);
  if (i < 0) {
    const TColor c = ColorToRGB(AColor);
    // The caption is in RGB order while the value is not: 0x804020 is shown as "#204080". The row
    // keeps AColor itself as data, so Color() returns exactly what was set, and a later SetColor
    // finds this row and adds no duplicate.
    i = AddColorItem(QStringLiteral("#%1%2%3")
                         .arg(c & 0xFF, 2, 16, QChar('0'))
                         .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                         .arg((c >> 16) & 0xFF, 2, 16, QChar('0'))
                         .toUpper(),
                     AColor);
  }
  setCurrentIndex(i);
  // Recorded so that a cancelled custom choice can come back to this colour.
  FLastIndex = i;
  FSetting = false;
}

// By the time this runs the box already stands on the picked row, so for "Custom..." the former
// row is known only from FLastIndex.
void TColorBox::Picked(int AIndex) {
  if (FSetting) return;
  if (AIndex == FCustomIndex) {
    TColor c = Color() == kNoColor ? 0 : ColorToRGB(itemData(FLastIndex).toUInt());
    bool ok = false;
    if (AskColor) {
      ok = AskColor(c);
    } else {
      const QColor q = QColorDialog::getColor(ToQColor(c), this);
      ok = q.isValid();
      // Packs back into TColor order, the reverse of ToQColor: red in the low byte, then green,
      // then blue.
      if (ok) c = TColor(q.red()) | TColor(q.green()) << 8 | TColor(q.blue()) << 16;
    }
    if (!ok) {
      // Cancelling puts the former row back and returns before OnChange, so the owner sees no
      // change.
      setCurrentIndex(FLastIndex);
      return;
    }
    // Selects the row of the chosen colour, adding it if needed, so the box never rests on
    // "Custom..." after a successful choice.
    SetColor(c);
  }
  // Read after SetColor, because AIndex may still be the number "Custom..." had before a row was
  // inserted.
  FLastIndex = currentIndex();
  if (OnChange) OnChange();
}

// ---- TLexerStyleControls ----

TLexerStyleControls::TLexerStyleControls(bool ASystemColors, QWidget* AParent) : QWidget(AParent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  LabelStyleType = new QLabel(QStringLiteral("Style type:"), this);
  edStyleType = new QComboBox(this);
  for (const char* t : kTypeTexts) edStyleType->addItem(QString::fromLatin1(t));
  LabelColorFont = new QLabel(QStringLiteral("Color of font:"), this);
  edColorFont = new TColorBox(ASystemColors, this);
  LabelColorBg = new QLabel(QStringLiteral("Color of BG:"), this);
  edColorBG = new TColorBox(ASystemColors, this);
  LabelFontStyles = new QLabel(QStringLiteral("Font styles:"), this);
  chkBold = new QCheckBox(QStringLiteral("Bold"), this);
  chkItalic = new QCheckBox(QStringLiteral("Italic"), this);
  chkUnder = new QCheckBox(QStringLiteral("Underline"), this);
  chkStrik = new QCheckBox(QStringLiteral("Stikeout"), this);
  LabelBorder = new QLabel(QStringLiteral("Borders:"), this);
  LabelBorderL = new QLabel(QStringLiteral("Left"), this);
  LabelBorderT = new QLabel(QStringLiteral("Top"), this);
  LabelBorderR = new QLabel(QStringLiteral("Right"), this);
  LabelBorderB = new QLabel(QStringLiteral("Bottom"), this);
  cbBorderL = new QComboBox(this);
  cbBorderT = new QComboBox(this);
  cbBorderR = new QComboBox(this);
  cbBorderB = new QComboBox(this);
  // Borders() reads the four pointers, so it may be called only after all of them are created.
  for (QComboBox* b : Borders())
    for (const char* t : kBorderTexts) b->addItem(QString::fromLatin1(t));
  LabelColorBorder = new QLabel(QStringLiteral("Color of border:"), this);
  edColorBorder = new TColorBox(ASystemColors, this);

  int row = 0;
  grid->addWidget(LabelStyleType, row, 0);
  grid->addWidget(edStyleType, row++, 1, 1, 3);
  grid->addWidget(LabelColorFont, row, 0);
  grid->addWidget(edColorFont, row++, 1, 1, 3);
  grid->addWidget(LabelColorBg, row, 0);
  grid->addWidget(edColorBG, row++, 1, 1, 3);
  grid->addWidget(LabelFontStyles, row, 0);
  auto* checks = new QHBoxLayout;
  for (QCheckBox* c : {chkBold, chkItalic, chkUnder, chkStrik}) checks->addWidget(c);
  grid->addLayout(checks, row++, 1, 1, 3);
  grid->addWidget(LabelBorder, row++, 0);
  grid->addWidget(LabelBorderL, row, 0);
  grid->addWidget(cbBorderL, row, 1);
  grid->addWidget(LabelBorderT, row, 2);
  grid->addWidget(cbBorderT, row++, 3);
  grid->addWidget(LabelBorderR, row, 0);
  grid->addWidget(cbBorderR, row, 1);
  grid->addWidget(LabelBorderB, row, 2);
  grid->addWidget(cbBorderB, row++, 3);
  grid->addWidget(LabelColorBorder, row, 0);
  grid->addWidget(edColorBorder, row++, 1, 1, 3);
  // row now points past the last used row; giving that empty row the stretch keeps the controls
  // together at the top.
  grid->setRowStretch(row, 1);

  // Unlike the colour boxes, the lists and check boxes also signal changes made in code, which is
  // what FLoading filters out in Edited.
  connect(edStyleType, &QComboBox::currentIndexChanged, this, [this] {
    ApplyEnabling();
    Edited();
  });
  for (TColorBox* c : {edColorFont, edColorBG, edColorBorder}) c->OnChange = [this] { Edited(); };
  for (QCheckBox* c : {chkBold, chkItalic, chkUnder, chkStrik})
    connect(c, &QCheckBox::toggled, this, [this] { Edited(); });
  for (QComboBox* b : Borders()) connect(b, &QComboBox::currentIndexChanged, this, [this] { Edited(); });
  ApplyEnabling();
}

void TLexerStyleControls::Edited() {
  if (!FLoading && OnEdited) OnEdited();
}

void TLexerStyleControls::LoadStyle(const TvdSyntaxFormat& AStyle) {
  // Setting the controls one by one would otherwise report half-loaded states, and an owner that
  // answers OnEdited with WriteStyle would mix old control values into the style.
  FLoading = true;
  edStyleType->setCurrentIndex(AStyle.FormatType());
  edColorFont->SetColor(AStyle.Font().Color);
  edColorBG->SetColor(AStyle.BgColor());
  // One box serves the border colour, and the bottom side is the one read here and written in
  // WriteStyle.
  edColorBorder->SetColor(AStyle.BorderColor(bsBottom));
  const TFontStyles s = AStyle.Font().Style;
  chkBold->setChecked(s & fsBold);
  chkItalic->setChecked(s & fsItalic);
  chkUnder->setChecked(s & fsUnderline);
  chkStrik->setChecked(s & fsStrikeOut);
  const std::array<QComboBox*, 4> borders = Borders();
  // The side value is the index into Borders(), so the array's left, top, right, bottom order must
  // match the side constants. The border type is likewise the row number.
  for (int side = bsLeft; side <= bsBottom; ++side) borders[size_t(side)]->setCurrentIndex(AStyle.BorderType(side));
  ApplyEnabling();
  FLoading = false;
}

// Writes all the controls, including disabled ones: ApplyEnabling only greys them out, so a style
// switched to "Color BG only" keeps its font colour and font styles.
void TLexerStyleControls::WriteStyle(TvdSyntaxFormat& AStyle) const {
  const int type = edStyleType->currentIndex();
  // The combo box gives -1 when no row is selected; the range test then leaves the style's type
  // alone instead of casting a bad value.
  if (type >= ftCustomFont && type <= ftBackGround) AStyle.SetFormatType(TvdFormatType(type));
  // Starts from the style's own font, so whatever the panel has no control for is carried over.
  TvdFont font = AStyle.Font();
  font.Color = edColorFont->Color();
  // Each box contributes its own bit: bold and underline checked give fsBold | fsUnderline, and
  // none checked gives 0, which clears the styles.
  font.Style = TFontStyles((chkBold->isChecked() ? fsBold : 0) | (chkItalic->isChecked() ? fsItalic : 0) |
                           (chkUnder->isChecked() ? fsUnderline : 0) | (chkStrik->isChecked() ? fsStrikeOut : 0));
  AStyle.SetFont(font);
  AStyle.SetBgColor(edColorBG->Color());
  AStyle.SetBorderColor(bsBottom, edColorBorder->Color());
  const std::array<QComboBox*, 4> borders = Borders();
  for (int side = bsLeft; side <= bsBottom; ++side) {
    const int b = borders[size_t(side)]->currentIndex();
    // As with the type, a list with no selection leaves that side's border unchanged.
    if (b >= blNone && b <= blDouble) AStyle.SetBorderType(side, TvdBorderLineType(b));
  }
}

// For example, "Colors" leaves the font colour on and the four boxes off, while "Colors, styles"
// has both on.
void TLexerStyleControls::ApplyEnabling() {
  const int type = edStyleType->currentIndex();
  edColorFont->setEnabled(type != ftBackGround);
  edColorBG->setEnabled(true);
  const bool styles = type == ftCustomFont || type == ftFontAttr;
  for (QCheckBox* c : {chkBold, chkItalic, chkUnder, chkStrik}) c->setEnabled(styles);
}

// Replaces captions and row texts in place. The rows keep their numbers and the selection does not
// move, so translating raises no edit and the index still matches the enum.
void TLexerStyleControls::Localize(const TIniFile& AIni, std::string_view ASection) {
  auto label = [&](QLabel* L, const char* AKey) { L->setText(DialogIniText(AIni, ASection, AKey, L->text())); };
  label(LabelColorBg, "col_bg");
  label(LabelColorFont, "col_fon");
  label(LabelColorBorder, "col_bor");
  label(LabelBorder, "bor");
  label(LabelBorderL, "bor_l");
  label(LabelBorderR, "bor_r");
  label(LabelBorderT, "bor_t");
  label(LabelBorderB, "bor_b");
  label(LabelFontStyles, "fon_st");
  label(LabelStyleType, "typ_");
  auto check = [&](QCheckBox* C, const char* AKey) { C->setText(DialogIniText(AIni, ASection, AKey, C->text())); };
  check(chkBold, "fon_b");
  check(chkItalic, "fon_i");
  check(chkUnder, "fon_u");
  check(chkStrik, "fon_s");
  for (int i = 0; i < 4; ++i)
    edStyleType->setItemText(i, DialogIniText(AIni, ASection, kTypeKeys[i], edStyleType->itemText(i)));
  for (QComboBox* b : Borders())
    for (int i = 0; i < 10; ++i) b->setItemText(i, DialogIniText(AIni, ASection, kBorderKeys[i], b->itemText(i)));
}

// ---- TfmLexerStyle ----

TfmLexerStyle::TfmLexerStyle(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Lexer style"));
  setObjectName(QStringLiteral("fmLexerStyle"));
  auto* layout = new QVBoxLayout(this);
  // The system colours are offered here in all three colour boxes.
  Panel = new TLexerStyleControls(true, this);
  layout->addWidget(Panel);
  ButtonPanel1 = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(ButtonPanel1);
  connect(ButtonPanel1, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfmLexerStyle::Localize(const TIniFile& AIni) {
  // Uses the section of the lexer properties dialog, where the panel's captions live as well; only
  // the title has a key of its own.
  setWindowTitle(DialogIniText(AIni, "d_lex_prop", "_style", windowTitle()));
  Panel->Localize(AIni, "d_lex_prop");
  DialogLocalizeButtons(*ButtonPanel1);
}

bool DoDialogLexerStyle(TvdSyntaxFormat& AStyle, QWidget* AParent, const std::function<int(TfmLexerStyle&)>& AExec) {
  TfmLexerStyle form(AParent);
  LocalizeFromLanguageFile(form);
  // The panel holds its own copy of the values from here on, so AStyle is untouched while the
  // dialog runs.
  form.Panel->LoadStyle(AStyle);
  const int result = AExec ? AExec(form) : form.exec();
  // Any result but Accepted, closing the window included, returns before the write.
  if (result != QDialog::Accepted) return false;
  form.Panel->WriteStyle(AStyle);
  return true;
}

}  // namespace palimpa
