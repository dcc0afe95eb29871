// Qt's save dialog for a frame.
#include "app/window/frame_save_dialog.h"

#include <QFileDialog>
#include <vector>

namespace palimpa {

namespace {

// Empty pieces are kept, also at the end: "a;b;" gives "a", "b" and "", and an empty text gives
// one empty piece. The loop runs up to and including the size for that last piece.
std::vector<std::string> Split(const std::string& AText, char ASep) {
  std::vector<std::string> r;
  size_t from = 0;
  while (from <= AText.size()) {
    const size_t at = AText.find(ASep, from);
    r.push_back(AText.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return r;
}

class TQtFrameSaveDialog final : public TFrameSaveDialog {
 public:
  explicit TQtFrameSaveDialog(QWidget* AParent) : FParent(AParent) {}
  // FileName is both the name proposed and the name chosen; it stays as it was when the dialog is
  // cancelled.
  bool Execute() override {
    QFileDialog D(FParent);
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setFileMode(QFileDialog::AnyFile);
    if (!InitialDir.empty()) D.setDirectory(QString::fromStdString(InitialDir));
    if (!DefaultExt.empty()) D.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (const std::string filter = QtDialogFilter(Filter); !filter.empty())
      D.setNameFilters(QString::fromStdString(filter).split(";;"));
    if (!FileName.empty()) D.selectFile(QString::fromStdString(FileName));
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) return false;
    FileName = D.selectedFiles().front().toStdString();
    return !FileName.empty();
  }

 private:
  QWidget* FParent;
};

}  // namespace

// Takes the pieces in pairs of caption and masks; an unpaired last piece, such as the empty one
// after a closing bar, is passed over. "C++|*.cpp;*.h;|All|*|" splits into five pieces and gives
// "C++ (*.cpp *.h);;All (*)".
std::string QtDialogFilter(const std::string& AFilter) {
  const std::vector<std::string> pieces = Split(AFilter, '|');
  std::string r;
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    std::string masks;
    for (const std::string& m : Split(pieces[i + 1], ';')) {
      if (m.empty()) continue;
      if (!masks.empty()) masks += ' ';
      masks += m;
    }
    if (masks.empty()) continue;
    if (!r.empty()) r += ";;";
    r += pieces[i] + " (" + masks + ")";
  }
  return r;
}

std::unique_ptr<TFrameSaveDialog> MakeQtFrameSaveDialog(QWidget* AParent) {
  return std::make_unique<TQtFrameSaveDialog>(AParent);
}

}  // namespace palimpa
