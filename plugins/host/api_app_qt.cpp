// The Qt half of the application functions: the standard dialogs and the
// message loop.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/settings/app_paths.h"
#include "app/window/frame_save_dialog.h"
#include "app/window/main_window.h"
#include "plugins/host/api_app.h"

namespace palimpa {

namespace {

// Supplies the Qt side of the API's dialogs and message loop. QtApiDialogs fills a TApiDialogs
// with closures; each runs one modal dialog over the window and turns the answer into standard
// types, with nullopt or an empty list for a cancelled one. The closures keep a bare pointer to
// the window, so they must not be called once it is gone. The two message functions stand apart
// and work on the application's event loop.
std::vector<std::string> ToStrings(const QStringList& ANames) {
  std::vector<std::string> r;
  for (const QString& n : ANames) r.push_back(n.toStdString());
  return r;
}

}  // namespace

// Handlers of the pending events run inside this call, so the caller may find documents or
// controls changed when it returns.
void ApiProcessMessages() { QApplication::processEvents(); }

void ApiAppIdle(bool AWait) {
  // Pending events are handled first, so a wait begins only when they are done.
  QApplication::processEvents();
  // The idle step: deferred deletions and posted events; waiting for the
  // next message only when asked.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    dispatcher->processEvents(AWait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

TApiDialogs QtApiDialogs(TfmMain& AForm) {
  TApiDialogs d;
  QWidget* parent = &AForm;
  d.Input = [parent](const std::string& ALabel, const std::string& ADefault) -> std::optional<std::string> {
    // An accepted empty text and a cancelled dialog both come back as an empty string; only this
    // flag tells them apart.
    bool ok = false;
    const QString text = QInputDialog::getText(parent, cAppProductName, QString::fromStdString(ALabel),
                                               QLineEdit::Normal, QString::fromStdString(ADefault), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
  };
  d.InputMany = [parent](const std::string& ACaption, const std::vector<std::string>& ALabels,
                         const std::vector<std::string>& AValues) -> std::optional<std::vector<std::string>> {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromStdString(ACaption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    std::vector<QLineEdit*> edits;
    for (size_t i = 0; i < ALabels.size(); ++i) {
      // A label without a value starts empty, so three labels with one value give two empty edits;
      // surplus values are ignored.
      auto* edit = new QLineEdit(QString::fromStdString(i < AValues.size() ? AValues[i] : std::string()));
      form->addRow(new QLabel(QString::fromStdString(ALabels[i])), edit);
      edits.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The edits belong to the dialog, which dies on return, so their texts are copied out here.
    std::vector<std::string> r;
    for (QLineEdit* e : edits) r.push_back(e->text().toStdString());
    return r;
  };
  d.File = [parent](const TApiFileAsk& AAsk) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(AAsk.Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multi wins over MustExist when opening: several files can be chosen only among existing
    // ones.
    if (AAsk.Open)
      dialog.setFileMode(AAsk.Multi ? QFileDialog::ExistingFiles
                                    : (AAsk.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    else
      dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QString::fromStdString(AAsk.Folder));
    // The name is selected after the folder is set, so a bare name is looked up there.
    if (!AAsk.FileName.empty()) dialog.selectFile(QString::fromStdString(AAsk.FileName));
    if (const std::string filter = QtDialogFilter(AAsk.Filter); !filter.empty())
      dialog.setNameFilter(QString::fromStdString(filter));
    if (dialog.exec() != QDialog::Accepted) return std::vector<std::string>();
    return ToStrings(dialog.selectedFiles());
  };
  d.Dir = [parent](const std::string& AFolder) -> std::optional<std::string> {
    const QString dir = QFileDialog::getExistingDirectory(parent, QString(), QString::fromStdString(AFolder));
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdString();
  };
  d.Color = [parent](int AColor) -> std::optional<int> {
    // Colours cross the API as 0x00BBGGRR.
    const QColor initial(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return std::nullopt;
    // The bytes are packed in reverse of the unpacking above and alpha is dropped: red 255, green
    // 128, blue 0 gives 255 + 128 * 256 = 33023.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
  };
  return d;
}

}  // namespace palimpa
