// QMessageBox with our own button captions (not Qt's translations) and the
// line breaks of the message texts.
#include "platform/ui/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <vector>

namespace palimpa {

namespace {

// Fallback captions, used when ButtonCaption is unset; a result without its own case reads OK.
const char* EnglishCaption(int AResult) {
  switch (AResult) {
    case cIdCancel:
      return "Cancel";
    case cIdYes:
      return "Yes";
    case cIdNo:
      return "No";
    default:
      return "OK";
  }
}

QMessageBox::Icon QtIcon(TMessageIcon AIcon) {
  switch (AIcon) {
    case TMessageIcon::Error:
      return QMessageBox::Critical;
    case TMessageIcon::Question:
      return QMessageBox::Question;
    case TMessageIcon::Warning:
      return QMessageBox::Warning;
    case TMessageIcon::Information:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The role lets Qt order the buttons by platform custom; Show takes its answer from the clicked
// button, not from the role.
QMessageBox::ButtonRole Role(int AResult) {
  switch (AResult) {
    case cIdCancel:
      return QMessageBox::RejectRole;
    case cIdYes:
      return QMessageBox::YesRole;
    case cIdNo:
      return QMessageBox::NoRole;
    default:
      return QMessageBox::AcceptRole;
  }
}

}  // namespace

int TQtMessageBox::Show(const std::string& ACaption, const std::string& AText, int AFlags) {
  QMessageBox box(QtIcon(MessageBoxIcon(AFlags)), QString::fromStdString(ACaption),
                  QString::fromStdString(MessageBoxDisplayText(AText)), QMessageBox::NoButton, Parent);
  // Qt's default guesses the format, so text that looks like HTML would be rendered instead of
  // shown literally.
  box.setTextFormat(Qt::PlainText);
  const std::vector<int> results = MessageBoxButtons(AFlags);
  // exec does not return these result values for custom buttons, so each button is kept with its
  // own.
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  const int escape = MessageBoxEscapeResult(AFlags);
  for (int r : results) {
    const std::string caption = ButtonCaption ? ButtonCaption(r) : std::string(EnglishCaption(r));
    QPushButton* b = box.addButton(QString::fromStdString(caption), Role(r));
    buttons.emplace_back(b, r);
    // Esc and closing the window count as a click on this button.
    if (r == escape) box.setEscapeButton(b);
  }
  // The first result listed gets Enter; the cast holds because every stored pointer came from
  // addButton as a QPushButton.
  if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
  box.exec();
  for (auto [b, r] : buttons)
    if (box.clickedButton() == b) return r;
  return escape;
}

}  // namespace palimpa
