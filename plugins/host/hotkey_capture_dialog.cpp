// The minimal hotkey dialogs: a window that waits for one key combination.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/key_files.h"
#include "app/settings/settings_unit.h"
#include "platform/ui/key_translate.h"
#include "plugins/host/api_hotkeys.h"

namespace palimpa {

namespace {

// Takes every key before focus handling sees it (Tab and Enter included).
class THotkeyCaptureDialog : public QDialog {
 public:
  explicit THotkeyCaptureDialog(const std::string& ATitle) : QDialog(QApplication::activeWindow()) {
    setWindowTitle(ATitle.empty() ? QStringLiteral("Hotkey") : QString::fromStdString(ATitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Press a hotkey..."), this));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Without focus and auto-default the button can't take Tab, Space or Enter from the dialog; it
    // is there for the mouse.
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    setFocusPolicy(Qt::StrongFocus);
  }
  std::string Captured;

 protected:
  bool event(QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return QDialog::event(AEvent);
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // A modifier pressed alone is swallowed and the dialog goes on waiting, since it arrives later
    // as part of the full combination. Escape cancels and so can't be captured itself.
    switch (key->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_Meta:
      case Qt::Key_AltGr:
        return true;
      case Qt::Key_Escape:
        reject();
        return true;
      default:
        break;
    }
    const uint16_t vk = QtKeyToVirtualKey(key->key(), key->modifiers() & Qt::KeypadModifier);
    const std::string text = ShortCutToText(ShortCut(vk, QtModifiersToShift(key->modifiers())));
    // A key that yields no shortcut text leaves the dialog open for another try.
    if (!text.empty()) {
      Captured = text;
      accept();
    }
    return true;
  }
};

std::optional<std::string> CaptureKey(const std::string& ATitle) {
  THotkeyCaptureDialog dialog(ATitle);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Captured;
}

}  // namespace

// KeyInput hands back the captured combination as text, while Hotkeys assigns it to a command and
// saves it. Hotkeys returns true just when the new key was saved; an unknown command, a cancelled
// capture or a failed save gives false.
THotkeyDialogs MinimalHotkeyDialogs() {
  THotkeyDialogs d;
  d.KeyInput = CaptureKey;
  d.Hotkeys = [](int ACommand, const std::string& ACommandText, const std::string& /*ALexer*/) {
    TKwKeymapItem* item = AppKeymap.Items(AppKeymap.IndexOf(ACommand));
    if (!item) return false;
    const std::optional<std::string> key = CaptureKey("Hotkey - " + item->Name);
    if (!key) return false;
    // The item is changed in place in the key map, so a copy is taken first to restore it if
    // saving throws.
    const TKwKeymapItem before = *item;
    // Replaces the whole first key sequence: the captured combination takes the first slot, and
    // the zeros clear any further steps of the old one.
    item->Keys1 = {TextToShortCut(*key), 0, 0};
    try {
      SaveKeymapItemToFile(*item, ACommandText, "");
    } catch (const std::exception&) {
      // Not saved: the key map keeps what the file still says.
      *item = before;
      return false;
    }
    return true;
  };
  return d;
}

}  // namespace palimpa
