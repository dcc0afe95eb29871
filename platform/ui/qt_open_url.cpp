/*
 * Builds a QUrl from a link that ClassifyUrl accepts and hands it to the desktop.
 */
#include "platform/ui/qt_open_url.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/base/open_url.h"

namespace palimpa {

bool QtOpenUrl(const std::u16string& ALink) {
  const TUrlKind Kind = ClassifyUrl(ALink);
  if (Kind == ukRefused) return false;
  const QString S = QString::fromStdU16String(ALink);
  // A leading slash marks a path, so "/tmp/a b" becomes a file URL.
  const QUrl Url = S.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(S) : QUrl(S, QUrl::StrictMode);
  if (!Url.isValid()) return false;
  return QDesktopServices::openUrl(Url);
}

}  // namespace palimpa
