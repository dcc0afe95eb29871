#include "platform/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace palimpa {

namespace {
const QMimeData* Data() {
  QClipboard* C = QGuiApplication::clipboard();
  return C ? C->mimeData(QClipboard::Clipboard) : nullptr;
}
}  // namespace

bool TQtClipboard::HasText() const {
  const QMimeData* D = Data();
  return D && D->hasText();
}

std::u16string TQtClipboard::AsText() const {
  const QMimeData* D = Data();
  return D ? D->text().toStdU16String() : std::u16string();
}

void TQtClipboard::SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats) {
  auto M = std::make_unique<QMimeData>();
  M->setText(QString::fromStdU16String(AText));
  for (const TClipboardFormat& F : AFormats)
    M->setData(QString::fromStdString(F.Name), QByteArray(F.Data.data(), qsizetype(F.Data.size())));
  if (QClipboard* C = QGuiApplication::clipboard())
    C->setMimeData(M.release(), QClipboard::Clipboard);  // the clipboard owns it
}

bool TQtClipboard::HasFormat(const std::string& AName) const {
  const QMimeData* D = Data();
  return D && D->hasFormat(QString::fromStdString(AName));
}

std::optional<std::string> TQtClipboard::FormatData(const std::string& AName) const {
  const QMimeData* D = Data();
  QString Name = QString::fromStdString(AName);
  if (!D || !D->hasFormat(Name)) return std::nullopt;
  QByteArray B = D->data(Name);
  return std::string(B.constData(), size_t(B.size()));
}

void TQtClipboard::Clear() {
  if (QClipboard* C = QGuiApplication::clipboard()) C->clear(QClipboard::Clipboard);
}

}  // namespace palimpa
