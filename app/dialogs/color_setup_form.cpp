// The colour theme dialog: its two pages, the swatch rows, the picker and
// the Apply button.
#include "app/dialogs/color_setup_form.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_look.h"
#include "app/settings/message_texts.h"
#include "lexer/syntax_format.h"
#include "platform/base/ini_file.h"
#include "platform/base/keys.h"
#include "platform/ui/qt_canvas.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Lets the user edit a theme's interface colours and syntax styles on two pages of one dialog.
// Both pages work on the public Theme copy, and a list row is used directly as the index into
// Theme.Colors or Theme.Styles, so the order of those containers matters. Showing the dialog runs
// FormShow, which calls UpdateList to size the colour list and fill in the style names, so Theme
// has to be filled before that. Colour rows are drawn from Theme at paint time; an edit therefore
// just stores the new value and has the list repainted. Picking, style editing and applying go
// through replaceable callbacks.
constexpr const char* kSection = "d_theme";
// Room for the description right of the swatch.
constexpr int kTextGap = 6;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The button's present caption is the default, so a key the file lacks leaves the text as it was,
// including one set by an earlier translation.
void LocalizeButton(const TIniFile& AIni, const char* AKey, QPushButton* AButton) {
  AButton->setText(Q(AIni.ReadString(kSection, AKey, AButton->text().toStdString())));
}

}  // namespace

std::optional<TColor> PickColorWithQt(QWidget* AParent, TColor AInitial) {
  // Qt keeps the custom colours for the whole application, not for one dialog. They are written
  // again at each call, which replaces what the user put into those slots the last time.
  for (int i = 0; i < QColorDialog::customCount() && i < int(cColorSetupCustomColors.size()); ++i)
    QColorDialog::setCustomColor(i, ToQColor(cColorSetupCustomColors[size_t(i)]));
  // The none colour is no paintable colour, so black stands in for it. Accepting the picker
  // unchanged then returns black, not none. A cancelled picker gives an invalid QColor, which
  // becomes nullopt below.
  const QColor chosen = QColorDialog::getColor(ToQColor(AInitial == clNone ? clBlack : AInitial), AParent);
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

TfmColorSetup::TfmColorSetup(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      List(APlatform.Services()) {
  setWindowTitle(QStringLiteral("Color theme"));
  setObjectName(QStringLiteral("fmColorSetup"));
  resize(560, 420);

  PanelUi = new QWidget(this);
  PanelUi->setObjectName(QStringLiteral("PanelUi"));
  List.Font = DialogUiFont();
  // Converts points to pixels at 96 dpi and adds 8 pixels of room. The integer division rounds
  // down: size 9 gives 12 + 8 = 20, size 10 gives 13 + 8 = 21.
  List.SetItemHeight(List.Font.Size * 96 / 72 + 8);
  List.SetCanGetFocus(true);
  // The list stores no texts of its own here. It gets a row count from UpdateList and asks
  // ListDrawItem for each row's look.
  List.OnDrawItem = [this](TKwListbox*, TCanvas& C, int I, const TRect& R) { ListDrawItem(C, I, R); };
  List.OnKeyDown = [this](TKwListbox*, uint16_t& AKey, TShiftState AShift) { ListKeyDown(AKey, AShift); };
  List.OnDblClick = [this](TKwListbox*) { bChangeClick(); };
  FListHost = APlatform.CreateHost(List, PanelUi);
  bChange = new QPushButton(QStringLiteral("Change color..."), PanelUi);
  bNone = new QPushButton(QStringLiteral("Set \"none color\""), PanelUi);
  connect(bChange, &QPushButton::clicked, this, [this] { bChangeClick(); });
  connect(bNone, &QPushButton::clicked, this, [this] { bNoneClick(); });
  auto* uiButtons = new QVBoxLayout;
  uiButtons->addWidget(bChange);
  uiButtons->addWidget(bNone);
  uiButtons->addStretch(1);
  auto* uiLayout = new QHBoxLayout(PanelUi);
  uiLayout->setContentsMargins(0, 0, 0, 0);
  uiLayout->addWidget(TQtPlatform::HostWidget(*FListHost), 1);
  uiLayout->addLayout(uiButtons);

  PanelSyntax = new QWidget(this);
  PanelSyntax->setObjectName(QStringLiteral("PanelSyntax"));
  ListStyles = new QListWidget(PanelSyntax);
  bStyle = new QPushButton(QStringLiteral("Config style..."), PanelSyntax);
  connect(bStyle, &QPushButton::clicked, this, [this] { bStyleClick(); });
  connect(ListStyles, &QListWidget::itemDoubleClicked, this, [this] { bStyleClick(); });
  auto* synButtons = new QVBoxLayout;
  synButtons->addWidget(bStyle);
  synButtons->addStretch(1);
  auto* synLayout = new QHBoxLayout(PanelSyntax);
  synLayout->setContentsMargins(0, 0, 0, 0);
  synLayout->addWidget(ListStyles, 1);
  synLayout->addLayout(synButtons);

  ButtonPanel1 = new QDialogButtonBox(this);
  bOk = ButtonPanel1->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  bCancel = ButtonPanel1->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  bApply = ButtonPanel1->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
  bOk->setDefault(true);
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // HelpButtonClick is the Apply action despite its name. Unlike the two buttons above it is not
  // tied to accept or reject, so the dialog stays open.
  connect(bApply, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

  // Both pages fill the client area; only one is shown.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PanelUi, 1);
  layout->addWidget(PanelSyntax, 1);
  layout->addWidget(ButtonPanel1);
  // Set as a default that the owner may replace after construction; bChangeClick does nothing when
  // it is empty.
  PickColor = [this](TColor AInitial) { return PickColorWithQt(this, AInitial); };
  ShowPage(true);
}

// The host is dropped first, while List and the panel that holds its widget still exist. The
// members and then QDialog's child widgets are destroyed after this body.
TfmColorSetup::~TfmColorSetup() { FListHost.reset(); }

QWidget* TfmColorSetup::ListWidget() const { return TQtPlatform::HostWidget(*FListHost); }

void TfmColorSetup::ShowPage(bool AIsUi) {
  PanelUi->setVisible(AIsUi);
  PanelSyntax->setVisible(!AIsUi);
}

void TfmColorSetup::Localize(const TIniFile& AIni) {
  setWindowTitle(Q(AIni.ReadString(kSection, "_", windowTitle().toStdString())));
  LocalizeButton(AIni, "ch", bChange);
  LocalizeButton(AIni, "non", bNone);
  LocalizeButton(AIni, "sty", bStyle);
  // These three take the shared message texts as they stand at this moment, not keys of the
  // dialog's own section.
  bOk->setText(Q(txtButtonOk));
  bCancel->setText(Q(txtButtonCancel));
  bApply->setText(Q(txtButtonApply));
}

// Brings both lists in line with Theme and repaints the colours. The selected row is read before
// the count changes and set again only if it is still in range: row 35 is not restored when 30
// colours are left.
void TfmColorSetup::UpdateList() {
  const int selected = List.ItemIndex();
  List.SetItemCount(int(Theme.Colors.size()));
  // Style names are added only while the list is empty, so repeated calls neither duplicate them
  // nor move the current row. Replacing Theme.Styles later does not refresh the names.
  if (ListStyles->count() == 0)
    for (const auto& style : Theme.Styles) ListStyles->addItem(Q(style->DisplayName()));
  if (selected >= 0 && selected < List.ItemCount()) List.SetItemIndex(selected);
  List.Invalidate();
}

// Starts each showing on the first row of both lists and puts the focus on the page in view.
// isVisibleTo asks about the panel relative to the dialog, so the answer does not depend on the
// dialog itself being on screen yet.
void TfmColorSetup::FormShow() {
  UpdateList();
  List.SetItemIndex(0);
  if (ListStyles->count() > 0) ListStyles->setCurrentRow(0);
  if (PanelUi->isVisibleTo(this))
    FListHost->SetFocus();
  else if (PanelSyntax->isVisibleTo(this))
    ListStyles->setFocus();
}

void TfmColorSetup::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  FormShow();
}

// Shared by the button, a double click and the space key. Without a valid row or a picker nothing
// happens, and a cancelled picker leaves both the theme and the list untouched.
void TfmColorSetup::bChangeClick() {
  const int row = List.ItemIndex();
  if (row < 0 || row >= int(Theme.Colors.size()) || !PickColor) return;
  if (const std::optional<TColor> c = PickColor(Theme.Colors[size_t(row)].Color)) {
    Theme.Colors[size_t(row)].Color = *c;
    UpdateList();
  }
}

void TfmColorSetup::bNoneClick() {
  const int row = List.ItemIndex();
  if (row < 0 || row >= int(Theme.Colors.size())) return;
  Theme.Colors[size_t(row)].Color = clNone;
  UpdateList();
}

// The current row alone is not enough: a QListWidget item can stay current after it was
// deselected, and then no style is opened. ConfigStyle gets the style inside Theme by reference,
// so its changes need no copying back.
void TfmColorSetup::bStyleClick() {
  const int row = ListStyles->currentRow();
  if (row < 0 || row >= int(Theme.Styles.size()) || !ListStyles->currentItem() ||
      !ListStyles->currentItem()->isSelected())
    return;
  if (ConfigStyle) ConfigStyle(*Theme.Styles[size_t(row)]);
}

// The receiver gets a reference to the dialog's working copy, which later edits go on changing.
// One that needs the state of this moment has to copy it.
void TfmColorSetup::HelpButtonClick() {
  if (OnApply) OnApply(*this, Theme);
}

// Only a plain space opens the picker. With Shift, Ctrl or Alt held, AKey is left as it came.
void TfmColorSetup::ListKeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_SPACE && (AShift & (ssShift | ssCtrl | ssAlt)) == 0) {
    AKey = 0;
    bChangeClick();
  }
}

void TfmColorSetup::ListDrawItem(TCanvas& C, int AIndex, const TRect& ARect) {
  if (AIndex < 0 || AIndex >= int(Theme.Colors.size())) return;
  const TAppColor& item = Theme.Colors[size_t(AIndex)];
  const bool selected = AIndex == List.ItemIndex();
  const TColor bg = selected ? RGBToColor(51, 153, 255) : clWhite;
  C.FillRect(ARect, bg);
  // The swatch is inset by the offset and has a fixed width. A row from (0, 20) with its bottom at
  // 40 gets a swatch from (1, 21) to (33, 39), and its text starts at 33 + 6 = 39.
  const TRect swatch{ARect.Left + cColorRectOffset, ARect.Top + cColorRectOffset,
                     ARect.Left + cColorRectOffset + cColorRectWidth, ARect.Bottom - cColorRectOffset};
  if (item.Color == clNone) {
    // No colour: an empty frame crossed out.
    C.FillRect(swatch, clWhite);
    C.SetPen(TPen{clGray});
    C.Line(swatch.Left, swatch.Top, swatch.Right - 1, swatch.Bottom - 1);
  } else {
    C.FillRect(swatch, item.Color);
  }
  C.FrameRect(swatch, clGray);
  TFont font = List.Font;
  font.Color = selected ? clWhite : clBlack;
  C.SetFont(font);
  C.SetBrush({bg, bsClear});
  // Centres the text by the height of a fixed sample with a capital and descenders, so the
  // position does not vary with the description. A row 20 high and a text 14 high give an offset
  // of 3. The font has to be set before measuring.
  const int textY = ARect.Top + (ARect.Bottom - ARect.Top - C.TextExtent(u"Pyj").cy) / 2;
  C.TextOut(swatch.Right + kTextGap, textY, Utf8ToUtf16(item.Desc));
}

}  // namespace palimpa
