/*
 * Puts text and named private formats on the desktop clipboard as one QMimeData object and reads
 * them back. SetText copies its argument and goes on to TakeText, which wraps the string in a
 * TTextMimeData; Put then adds the private formats and hands the object to Qt. The readers start
 * from Data() and treat a null result as an empty clipboard.
 */
#include "platform/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace palimpa {

namespace {

const QString kTextPlain = QStringLiteral("text/plain");

// Clipboard data whose plain text is a string of ours, handed out without a
// copy (a QString over its units); Qt converts it for other programs when
// they ask.
class TTextMimeData final : public QMimeData {
 public:
  explicit TTextMimeData(std::u16string AText) : FText(std::move(AText)) {}
  bool hasFormat(const QString& AType) const override { return AType == kTextPlain || QMimeData::hasFormat(AType); }
  QStringList formats() const override {
    QStringList f = QMimeData::formats();
    // The text is held in FText and not stored through setData, so the base class does not list
    // it; it goes first.
    if (!f.contains(kTextPlain)) f.prepend(kTextPlain);
    return f;
  }

 protected:
  // The returned string borrows the units of FText, so FText must stay unchanged after
  // construction.
  QVariant retrieveData(const QString& AType, QMetaType AType2) const override {
    if (AType == kTextPlain)
      return QString::fromRawData(reinterpret_cast<const QChar*>(FText.data()), qsizetype(FText.size()));
    return QMimeData::retrieveData(AType, AType2);
  }

 private:
  std::u16string FText;
};

void Put(std::unique_ptr<QMimeData> AData, const std::vector<TClipboardFormat>& AFormats) {
  for (const TClipboardFormat& F : AFormats)
    AData->setData(QString::fromStdString(F.Name), QByteArray(F.Data.data(), qsizetype(F.Data.size())));
  // Without a clipboard AData keeps ownership and frees the object on return.
  if (QClipboard* C = QGuiApplication::clipboard())
    C->setMimeData(AData.release(), QClipboard::Clipboard);  // the clipboard owns it
}

// The result belongs to the clipboard: use it at once and do not keep it.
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

void TQtClipboard::ReadText(const std::function<void(std::u16string_view)>& AReader) const {
  const QMimeData* D = Data();
  // Shares the clipboard's string; constData, unlike utf16, never copies a
  // string over raw units to end it with a zero.
  const QString T = D && D->hasText() ? D->text() : QString();
  // The view lives as long as T, so a reader that needs the text later must copy it. Without text
  // the reader still runs, with an empty view.
  AReader(std::u16string_view(reinterpret_cast<const char16_t*>(T.constData()), size_t(T.size())));
}

void TQtClipboard::SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats) {
  TakeText(std::u16string(AText), AFormats);
}

void TQtClipboard::TakeText(std::u16string&& AText, const std::vector<TClipboardFormat>& AFormats) {
  Put(std::make_unique<TTextMimeData>(std::move(AText)), AFormats);
}

bool TQtClipboard::HasFormat(const std::string& AName) const {
  const QMimeData* D = Data();
  return D && D->hasFormat(QString::fromStdString(AName));
}

std::optional<std::string> TQtClipboard::FormatData(const std::string& AName) const {
  const QMimeData* D = Data();
  QString Name = QString::fromStdString(AName);
  // An absent format gives nullopt, a present one without bytes an empty string.
  if (!D || !D->hasFormat(Name)) return std::nullopt;
  QByteArray B = D->data(Name);
  return std::string(B.constData(), size_t(B.size()));
}

void TQtClipboard::Clear() {
  if (QClipboard* C = QGuiApplication::clipboard()) C->clear(QClipboard::Clipboard);
}

}  // namespace palimpa
