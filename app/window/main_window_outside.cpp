// Files that come to the main window from outside: the command line at the
// end of start-up, the command lines of later starts, and files dropped onto
// the window. Hand-overs and drops that arrive while a modal dialog is up
// wait until it has gone.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "app/documents/text_commands.h"
#include "app/settings/option_records.h"
#include "app/window/main_window.h"
#include "app/window/plugin_hook.h"
#include "platform/base/control.h"

namespace palimpa {

namespace {

bool IsFile(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(APath, ec);
}

bool IsFolder(const std::string& APath) {
  std::error_code ec;
  return std::filesystem::is_directory(APath, ec);
}

// Watches the modal widget that made files wait and calls back, from the
// event loop, once it is hidden or gone.
class TModalWatcher final : public QObject {
 public:
  TModalWatcher(QObject* AOwner, std::function<void()> AOnGone) : QObject(AOwner), FOnGone(std::move(AOnGone)) {}
  void Watch(QWidget* AModal) {
    if (FWatched == AModal) return;
    if (FWatched) FWatched->removeEventFilter(this);
    FWatched = AModal;
    AModal->installEventFilter(this);
    connect(AModal, &QObject::destroyed, this, [this] { Later(); });
  }

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AObject == FWatched && (AEvent->type() == QEvent::Hide || AEvent->type() == QEvent::Close)) Later();
    return false;
  }

 private:
  void Later() { QTimer::singleShot(0, this, FOnGone); }
  std::function<void()> FOnGone;
  QPointer<QWidget> FWatched;
};

}  // namespace

bool TfmMain::OutsideFilesWait() const {
  return QApplication::activeModalWidget() != nullptr || FPlugins->IsDialogCustomShown();
}

void TfmMain::WhenNoModal(std::function<void()> AWork) {
  FOutsideWaiting.push_back(std::move(AWork));
  RunWaitingOutsideFiles();
}

void TfmMain::RunWaitingOutsideFiles() {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (!FModalWatcher) FModalWatcher = new TModalWatcher(this, [this] { RunWaitingOutsideFiles(); });
    static_cast<TModalWatcher*>(FModalWatcher)->Watch(modal);
    return;
  }
  // In arrival order: work that arrives while one runs (behind a question
  // it asks) runs after it, not inside it.
  if (FRunningOutside) return;
  FRunningOutside = true;
  while (!FOutsideWaiting.empty() && !OutsideFilesWait()) {
    std::function<void()> work = std::move(FOutsideWaiting.front());
    FOutsideWaiting.pop_front();
    work();
  }
  FRunningOutside = false;
  if (!FOutsideWaiting.empty()) RunWaitingOutsideFiles();
}

void TfmMain::PlaceCaretFromCommandLine(TEditorFrame& AFrame, int ALine, int AColumn) {
  if (!AFrame.IsText() || ALine <= 0) return;
  TKwSynEdit& E = AFrame.Editor();
  const TKwStrings& S = E.GetStrings();
  if (S.Count() == 0) return;
  // A line or column past the text ends at the last line, at its end (the
  // empty place after a final line end is no line of the file).
  const int last = S.Count() > 1 && S.IsLastLineFake() ? S.Count() - 2 : S.Count() - 1;
  const int y = std::min(ALine - 1, last);
  const int x = std::min(AColumn > 0 ? AColumn - 1 : 0, int(S.GetLine(y).size()));
  E.SetLineTop(y);
  // The first parse may set the top line again (folding restored): it keeps
  // this one.
  AFrame.TopLineToRestore = y;
  E.DoCaretSingle(x, y);
  E.DoShowPos({x, y}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert);
  E.Update();
  UpdateStatus();
}

void TfmMain::OpenCommandLineFiles() {
  for (const std::string& name : std::exchange(FFilesDroppedEarly, {}))
    if (IsFile(name)) DoFileOpen(name);
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  const TCommandLine line = ParseCommandLine(FSetup.Files, ec ? std::string("/") : cwd.string());
  const bool readOnly = FSetup.ReadOnly || line.OptionReadOnly;
  for (const TCommandLineFile& f : line.Files) {
    // A folder (also one made since the line was read) is not opened.
    if (IsFolder(f.FileName)) continue;
    TEditorFrame* F = OpenOrOfferToCreate(f.FileName);
    if (!F) continue;
    PlaceCaretFromCommandLine(*F, f.Line, f.Column);
    if (readOnly && F->IsText()) {
      F->SetReadOnly(true);
      UpdateStatus();
    }
  }
}

void TfmMain::HandOverFiles(const THandOverMessage& AMessage) {
  WhenNoModal([this, AMessage] {
    if (FClosing) return;
    for (const TCommandLineFile& f : AMessage.Files) {
      if (IsFolder(f.FileName)) continue;
      TEditorFrame* F = OpenOrOfferToCreate(f.FileName);
      if (!F) continue;
      PlaceCaretFromCommandLine(*F, f.Line, f.Column);
      // The later start's own "--ro" (this window's flag is for its own
      // command line only).
      if (AMessage.ReadOnly && F->IsText()) F->SetReadOnly(true);
    }
    UpdateStatus();
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
  });
}

int TfmMain::GroupAtScreenPos(QPoint AScreenPos) {
  for (int g = 1; g <= FGroups->PagesVisibleCount(); ++g) {
    TControlHost* H = FGroups->Pages(g).Host();
    if (!H || !H->Visible()) continue;
    const TPixelPoint P = H->ScreenToClient({AScreenPos.x(), AScreenPos.y()});
    if (P.X >= 0 && P.Y >= 0 && P.X < H->ClientWidth() && P.Y < H->ClientHeight()) return g;
  }
  return 0;
}

void TfmMain::FormDropFiles(const std::vector<std::string>& ANames, QPoint AScreenPos) {
  if (!FHandledOnShow) {
    FFilesDroppedEarly.insert(FFilesDroppedEarly.end(), ANames.begin(), ANames.end());
    return;
  }
  // The group under the drop point as it was when the user dropped.
  const int group = GroupAtScreenPos(AScreenPos);
  WhenNoModal([this, ANames, group] {
    if (FClosing) return;
    const int g = group <= FGroups->PagesVisibleCount() ? group : 0;
    for (const std::string& name : ANames)
      if (IsFile(name)) DoFileOpen(name, g);
  });
}

void TfmMain::dragEnterEvent(QDragEnterEvent* AEvent) {
  if (AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent* AEvent) {
  std::vector<std::string> names;
  for (const QUrl& U : AEvent->mimeData()->urls())
    if (U.isLocalFile()) names.push_back(U.toLocalFile().toStdString());
  if (names.empty()) return;
  AEvent->acceptProposedAction();
  FormDropFiles(names, mapToGlobal(AEvent->position().toPoint()));
}

}  // namespace palimpa
