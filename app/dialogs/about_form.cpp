/*
 * Builds two small dialogs and the texts they show. The about form lays out labels, a link and a
 * button row, with a read-only editor holding the credits over them; showing the form refills and
 * hides that editor, and the credits button brings it to the front. The link and the editor are
 * not Qt widgets themselves but sit in hosts made by the platform object, so their widgets are
 * reached through those hosts. The report form turns a text into list rows and is run modally by a
 * free function.
 */
#include "app/dialogs/about_form.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "app/documents/text_commands.h"
#include "app/settings/app_version.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "editor/commands.h"
#include "platform/base/ini_file.h"
#include "platform/ui/qt_platform.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

constexpr int kNameFontPixels = 24;

QString FromStd(const std::string& AText) { return QString::fromStdString(AText); }

// The present caption goes in as the default, which is what keeps it when the key is missing. The
// trip through std::string is UTF-8 in both directions.
std::string Localized(const TIniFile& AIni, const char* ASection, const char* AKey, const QString& ACurrent) {
  return AIni.ReadString(ASection, AKey, ACurrent.toStdString());
}

}  // namespace

std::string AboutBuildDescription() {
  // Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as gcc.
  std::string compiler;
#if defined(__clang__)
  compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
  compiler = "gcc " __VERSION__;
#else
  compiler = "unknown compiler";
#endif
  // The kernel and the processor are asked for at run time, while the Qt major number and the
  // compiler are fixed when the program is built. On 64-bit x86 Linux with Qt 6 the part before
  // the comma reads linux-x86_64-qt6.
  return QSysInfo::kernelType().toLower().toStdString() + "-" + QSysInfo::currentCpuArchitecture().toStdString() +
         "-qt" + std::to_string(QT_VERSION_MAJOR) + ", " + compiler;
}

const std::u16string& AboutCreditsText() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::u16string text =
      u"Qt 6 (windows, dialogs, pictures, local sockets)\n"
      u"    https://www.qt.io  (LGPL 3)\n"
      u"RapidJSON (settings files)\n"
      u"    https://rapidjson.org  (MIT licence)\n"
      u"libzip (add-on archives)\n"
      u"    https://libzip.org  (BSD licence)\n"
      u"Python 3 (plug-ins)\n"
      u"    https://www.python.org  (PSF licence)\n"
      u"GNU C library iconv (double-byte code pages)\n"
      u"    https://www.gnu.org/software/libc  (LGPL 2.1)\n"
      u"DejaVu fonts (default editor font)\n"
      u"    https://dejavu-fonts.github.io  (free licence)\n";
  return text;
}

// Link and memo are initialised before FPlatform, which is declared after them; that is why they
// take their services from the parameter and not from the field.
TfmAbout::TfmAbout(TQtPlatform& APlatform, QWidget* AParent)
    : QDialog(AParent), Link(APlatform.Services()), memo(APlatform.Services()), FPlatform(APlatform) {
  setWindowTitle("About");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  LabelName = new QLabel("Palimpa", this);
  QFont big = LabelName->font();
  big.setPixelSize(kNameFontPixels);
  big.setBold(true);
  LabelName->setFont(big);
  labelVer = new QLabel(this);
  labelInf = new QLabel(FromStd(AboutBuildDescription()), this);
  layout->addWidget(LabelName);
  layout->addWidget(labelVer);
  layout->addWidget(labelInf);
  // The link under the build line, left-aligned with the name.
  Link.Caption = Utf8ToUtf16(cAppWebSite);
  Link.SetLink(Utf8ToUtf16(cAppWebSite));
  FLinkHost = FPlatform.CreateHost(Link, this);
  QWidget* link = TQtPlatform::HostWidget(*FLinkHost);
  // The height is pinned to that of a plain label, so the hosted link takes one text line in the
  // column.
  link->setFixedHeight(labelInf->sizeHint().height());
  layout->addWidget(link);
  layout->addStretch(1);
  ButtonPanel1 = new QDialogButtonBox(this);
  // The roles only decide where the box places the buttons. What the buttons do comes from the
  // clicked connections below, not from the box's own accepted or helpRequested signals.
  bOk = ButtonPanel1->addButton(FromStd(txtButtonOk), QDialogButtonBox::AcceptRole);
  bCredits = ButtonPanel1->addButton("&Credits", QDialogButtonBox::HelpRole);
  layout->addWidget(ButtonPanel1);
  connect(bOk, &QPushButton::clicked, this, [this] { accept(); });
  connect(bCredits, &QPushButton::clicked, this, [this] { bCreditsClick(); });

  // The credits cover the whole form once shown.
  // A plain read-only text: none of the editor's marks around it.
  memo.OptUnprintedVisible = false;
  memo.OptRulerVisible = false;
  memo.OptGutterVisible = false;
  FMemoHost = FPlatform.CreateHost(memo, this);
  MemoWidget()->hide();
  // Items receives copies of these four, so a later change of a caption must go to
  // PopupText.Items, as Localize does.
  TMenuItem copy, sel, line, url;
  copy.Caption = u"Copy";
  copy.OnClick = [this](TPopupMenu&, const TMenuItem&) { mnuTextCopyClick(); };
  sel.Caption = u"Select all";
  sel.OnClick = [this](TPopupMenu&, const TMenuItem&) { mnuTextSelClick(); };
  line.Caption = u"-";
  url.Caption = u"Open URL";
  url.OnClick = [this](TPopupMenu&, const TMenuItem&) { mnuTextOpenUrlClick(); };
  PopupText.Items = {copy, sel, line, url};
  PopupText.OnPopup = [this](TPopupMenu&) {
    // Remembered now, because by the time an item is clicked the mouse has moved onto the menu.
    // mnuTextOpenUrlClick looks for the link at this point.
    const QPoint at = QCursor::pos();
    PopupPoint = {at.x(), at.y()};
  };
  memo.PopupText = &PopupText;
  resize(420, 260);
}

TfmAbout::~TfmAbout() {
  // The hosts were made around memo and Link, so they go while those members still exist. Doing it
  // here keeps that order even if the fields are rearranged.
  FMemoHost.reset();
  FLinkHost.reset();
}

// Dereferences FMemoHost without a check, so it may run only between the host's creation in the
// constructor and its reset in the destructor. The show and resize handlers rely on this.
QWidget* TfmAbout::MemoWidget() const { return TQtPlatform::HostWidget(*FMemoHost); }

// isHidden() looks at the editor's own state; isVisible() would also be false while the form
// itself is not on screen.
bool TfmAbout::CreditsShown() const { return !MemoWidget()->isHidden(); }

void TfmAbout::Localize(const TIniFile& AIni) {
  setWindowTitle(FromStd(Localized(AIni, "d_about", "_", windowTitle())));
  bCredits->setText(FromStd(Localized(AIni, "d_about", "cre", bCredits->text())));
  // Items are addressed by position: 0 copy, 1 select all, 3 open URL. Position 2 is the separator
  // and has no text, so reordering the menu means changing these indexes too.
  PopupText.Items[0].Caption =
      Utf8ToUtf16(Localized(AIni, "m_e", "cp", QString::fromStdU16String(PopupText.Items[0].Caption)));
  PopupText.Items[1].Caption =
      Utf8ToUtf16(Localized(AIni, "m_se", "al", QString::fromStdU16String(PopupText.Items[1].Caption)));
  PopupText.Items[3].Caption =
      Utf8ToUtf16(Localized(AIni, "ct", "url", QString::fromStdU16String(PopupText.Items[3].Caption)));
  bOk->setText(FromStd(txtButtonOk));
}

void TfmAbout::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  MemoWidget()->hide();
  MemoWidget()->setGeometry(rect());
  // A second show finds the editor read-only from the first one, so the flag is lifted for the
  // refill and set again afterwards.
  memo.SetReadOnly(false);
  memo.SetText(AboutCreditsText());
  memo.DoCaretSingle(0, 0);
  memo.SetModified(false);
  memo.SetReadOnly(true);
  // Read at each show, so a font chosen since the form was made is picked up.
  memo.Font.Name = Utf8ToUtf16(AppEditorOps.font_name);
  memo.Update(true);
}

void TfmAbout::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  MemoWidget()->setGeometry(rect());
}

void TfmAbout::bCreditsClick() {
  MemoWidget()->setGeometry(rect());
  MemoWidget()->show();
  MemoWidget()->raise();
  bCredits->setEnabled(false);
  // The buttons stay reachable over the credits.
  ButtonPanel1->raise();
}

void TfmAbout::mnuTextCopyClick() { memo.DoCommand(cCmdClipboardCopy, u""); }

void TfmAbout::mnuTextSelClick() { memo.DoCommand(cCmdSelectionSelectAll, u""); }

void TfmAbout::mnuTextOpenUrlClick() {
  const std::u16string link = EditorGetLinkAtScreenCoord(memo, PopupPoint);
  if (!link.empty() && FPlatform.Services().OpenUrl) FPlatform.Services().OpenUrl(link);
}

// The carriage return is removed before the test for an empty line, so a blank CR LF line ends the
// rows too. For "a\r\nb\n\nc" the rows are "a" and "b"; the empty third line stops the loop and
// "c" is left out.
std::vector<std::string> AddonReportRows(const std::string& AReport) {
  std::vector<std::string> rows;
  size_t from = 0;
  while (from < AReport.size()) {
    size_t end = AReport.find('\n', from);
    if (end == std::string::npos) end = AReport.size();
    std::string row = AReport.substr(from, end - from);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty()) break;
    rows.push_back(std::move(row));
    // After a last line without a line feed this is the size plus one, which still ends the loop.
    from = end + 1;
  }
  return rows;
}

TfmAddonReport::TfmAddonReport(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(FromStd(txtStatusAddonInstalled));
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  PanelInfo = new QLabel(this);
  PanelInfo->setWordWrap(true);
  btnOk = new QPushButton(FromStd(txtButtonOk), this);
  btnOk->setDefault(true);
  layout->addWidget(ListBox1, 1);
  layout->addWidget(PanelInfo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
  resize(480, 300);
}

void TfmAddonReport::SetReport(const std::string& AReport, const std::string& AInfo) {
  ListBox1->clear();
  for (const std::string& row : AddonReportRows(AReport)) ListBox1->addItem(FromStd(row));
  PanelInfo->setText(FromStd(AInfo));
  PanelInfo->setVisible(!AInfo.empty());
}

void TfmAddonReport::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // The shared texts are read again at each show, so a language change after construction reaches
  // the title and the button.
  setWindowTitle(FromStd(txtStatusAddonInstalled));
  btnOk->setText(FromStd(txtButtonOk));
  btnOk->setFocus();
}

void DoDialogAddonReport(const std::string& AReport, const std::string& AInfo) {
  // The form lives on the stack and is filled before exec(), which holds the caller until it is
  // closed. The result is ignored, as the form offers no choice.
  TfmAddonReport form(nullptr);
  form.SetReport(AReport, AInfo);
  form.exec();
}

}  // namespace palimpa
