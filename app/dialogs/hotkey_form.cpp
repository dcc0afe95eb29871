// The hotkey dialogs: layout, key capture at the form and the functions
// that open them.
#include "app/dialogs/hotkey_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/app_paths.h"
#include "app/settings/key_files.h"
#include "app/settings/message_texts.h"
#include "app/settings/plugin_tables.h"
#include "app/window/translation.h"
#include "platform/base/file_access.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/ui/key_translate.h"

namespace palimpa {

namespace {

// Both dialogs read this section and share its "_" and "wait" entries.
constexpr const char* kSection = "d_keys";
// The commands that choose a lexer, and those that run plug-in commands.
constexpr int kFirstLexerCommand = 6000, kLastLexerCommand = 6399;
// A plug-in command's code is this base plus its index, so index 3 gives 6403. The range starts
// right after the last lexer command.
constexpr int kFirstPluginCommand = 6400;

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// The current caption is passed as the default, so an entry that is absent from the translation
// keeps the text already shown.
std::string Localized(const TIniFile& AIni, const char* AKey, const QString& ACurrent) {
  return AIni.ReadString(kSection, AKey, ACurrent.toStdString());
}

// ShortcutOverride is included because Qt sends it ahead of the key press to ask whether a widget
// wants the key. Accepting it keeps a matching shortcut from firing instead.
bool IsKeyEvent(const QEvent* AEvent) {
  return AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease ||
         AEvent->type() == QEvent::ShortcutOverride;
}

// Whether the event goes to the dialog or to one of its controls.
bool IsFor(const QDialog* ADialog, QObject* AObject) {
  // Objects that are not widgets fail the cast and are passed on. The dialog itself passes, since
  // window() of a top-level widget is that widget.
  const auto* w = qobject_cast<QWidget*>(AObject);
  return w && w->window() == ADialog;
}

bool IsModifierKey(uint16_t AKey) { return AKey == VK_SHIFT || AKey == VK_CONTROL || AKey == VK_MENU; }

}  // namespace

// Gives 0 when there is nothing to record yet: an untranslatable key or a modifier on its own.
// Pressing Ctrl and then K therefore yields 0 first and Ctrl+K second. Callers treat 0 as "keep
// waiting".
TShortCut ShortcutOfKeyEvent(const QKeyEvent& AEvent) {
  TNativeKeyEvent native;
  native.QtKey = AEvent.key();
  native.QtModifiers = uint32_t(AEvent.modifiers());
  native.ScanCode = AEvent.nativeScanCode();
  const TTranslatedKey t = TranslateKeyEvent(native);
  if (t.Key == 0 || IsModifierKey(t.Key)) return 0;
  return ShortCut(t.Key, t.Shift & (ssShift | ssCtrl | ssAlt));
}

// ---- TfmKeys ----

TfmKeys::TfmKeys(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Hotkey"));
  setObjectName(QStringLiteral("fmKeys"));
  panelInput = new QWidget(this);
  labelKey1 = new QLabel(panelInput);
  labelKey2 = new QLabel(panelInput);
  labelKey1->setMinimumWidth(260);
  bClear1 = new QPushButton(QStringLiteral("Clear"), panelInput);
  bClear2 = new QPushButton(QStringLiteral("Clear"), panelInput);
  bAdd1 = new QPushButton(QStringLiteral("Add key"), panelInput);
  bAdd2 = new QPushButton(QStringLiteral("Add key"), panelInput);
  chkForLexer = new QCheckBox(QStringLiteral("For current lexer"), panelInput);
  auto* grid = new QGridLayout(panelInput);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(labelKey1, 0, 0);
  grid->addWidget(bClear1, 0, 1);
  grid->addWidget(bAdd1, 0, 2);
  grid->addWidget(labelKey2, 1, 0);
  grid->addWidget(bClear2, 1, 1);
  grid->addWidget(bAdd2, 1, 2);
  grid->addWidget(chkForLexer, 2, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  // Push buttons in a QDialog are auto-default, so a focused one would take Enter away from OK.
  for (QPushButton* b : {bClear1, bClear2, bAdd1, bAdd2}) b->setAutoDefault(false);

  panelPress = new QLabel(QStringLiteral("Press a key..."), this);
  panelPress->setAlignment(Qt::AlignCenter);
  panelPress->hide();

  panelBtn = new QDialogButtonBox(this);
  bOk = panelBtn->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  bCancel = panelBtn->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  bOk->setDefault(true);
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(bClear1, &QPushButton::clicked, this, [this] { bClear1Click(); });
  connect(bClear2, &QPushButton::clicked, this, [this] { bClear2Click(); });
  connect(bAdd1, &QPushButton::clicked, this, [this] { bAdd1Click(); });
  connect(bAdd2, &QPushButton::clicked, this, [this] { bAdd2Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panelInput);
  layout->addWidget(panelPress, 1);
  layout->addWidget(panelBtn);
  UpdateState();
}

// Deleting the form during a wait must end the local loop in AddKey, which then finds its QPointer
// null and returns without touching the form.
TfmKeys::~TfmKeys() {
  if (FLoop) FLoop->quit();
}

void TfmKeys::Localize(const TIniFile& AIni) {
  setWindowTitle(Q(Localized(AIni, "_", windowTitle())));
  bClear1->setText(Q(Localized(AIni, "clr", bClear1->text())));
  bClear2->setText(bClear1->text());
  bAdd1->setText(Q(Localized(AIni, "add", bAdd1->text())));
  bAdd2->setText(bAdd1->text());
  panelPress->setText(Q(Localized(AIni, "wait", panelPress->text())));
  chkForLexer->setText(Q(Localized(AIni, "lex", chkForLexer->text())));
  bOk->setText(Q(txtButtonOk));
  bCancel->setText(Q(txtButtonCancel));
}

// Shows the two key arrays and must run after any change to them. An Add button is off once its
// array's length reaches the array's size, so AddKey is normally entered with a free slot.
void TfmKeys::UpdateState() {
  labelKey1->setText(Q("1) " + KeyArrayToString(Keys1)));
  labelKey2->setText(Q("2) " + KeyArrayToString(Keys2)));
  bAdd1->setEnabled(KeyArrayLength(Keys1) < int(Keys1.size()));
  bAdd2->setEnabled(KeyArrayLength(Keys2) < int(Keys2.size()));
}

// Clearing touches the form's own array only. DoDialogHotkeys copies it to the keymap after OK, so
// Cancel still discards it.
void TfmKeys::bClear1Click() {
  KeyArrayClear(Keys1);
  UpdateState();
}

void TfmKeys::bClear2Click() {
  KeyArrayClear(Keys2);
  UpdateState();
}

void TfmKeys::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  UpdateState();
}

// Waits in a nested event loop for one key and puts it in the first free slot: with two slots
// used, the third gets it. The loop pointer doubles as the waiting flag, so a second call during a
// wait returns at once.
void TfmKeys::AddKey(TKwKeyArray& AKeys) {
  if (FLoop) return;
  panelInput->hide();
  panelBtn->hide();
  panelPress->show();
  // The buttons are hidden by now, so the label takes the focus and key events keep going to a
  // widget of this dialog, which the filter requires.
  panelPress->setFocus();
  FPressed = 0;
  // Keys are taken at the application, before focus moves or the dialog's
  // own keys (Esc, Enter) act on them.
  QEventLoop loop;
  // Points to a local variable, so it has to be reset as soon as the loop has ended. The filter,
  // done and the destructor all test it.
  FLoop = &loop;
  qApp->installEventFilter(this);
  // The loop also ends when the application quits; the form may be gone by
  // then if its owner was freed meanwhile.
  const QPointer<TfmKeys> alive(this);
  loop.exec();
  // When the form was deleted during the wait, even resetting a member would write to freed
  // memory.
  if (!alive) return;
  qApp->removeEventFilter(this);
  FLoop = nullptr;
  panelPress->hide();
  panelInput->show();
  panelBtn->show();
  // Still 0 when the wait ended without a key, and then the array stays as it was.
  if (FPressed != 0)
    for (TShortCut& slot : AKeys)
      if (slot == 0) {
        slot = FPressed;
        break;
      }
  UpdateState();
}

void TfmKeys::done(int AResult) {
  // Closed from the title bar while waiting: the wait ends without a key.
  if (FLoop) FLoop->quit();
  // quit only tells the inner loop to end; AddKey resumes after this call has returned to it, and
  // only then can the dialog's own exec finish.
  QDialog::done(AResult);
}

bool TfmKeys::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Outside a wait the keys pass through, so Tab, Enter and Esc work the dialog as usual.
  if (!FLoop || !IsKeyEvent(AEvent) || !IsFor(this, AObject)) return QDialog::eventFilter(AObject, AEvent);
  AEvent->accept();
  // The first usable press wins. Further presses that arrive before the loop has ended are
  // swallowed without replacing it.
  if (AEvent->type() == QEvent::KeyPress && FPressed == 0) {
    if (const TShortCut sc = ShortcutOfKeyEvent(*static_cast<QKeyEvent*>(AEvent)); sc != 0) {
      FPressed = sc;
      FLoop->quit();
    }
  }
  // Releases, overrides and bare modifiers are consumed too. During the wait Esc is recorded like
  // any other key and does not close the dialog.
  return true;
}

// ---- TfmKeyInput ----

TfmKeyInput::TfmKeyInput(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStringLiteral("Hotkey"));
  setObjectName(QStringLiteral("fmKeyInput"));
  PanelPress = new QLabel(QStringLiteral("Press a hotkey..."), this);
  PanelPress->setAlignment(Qt::AlignCenter);
  PanelPress->setMinimumSize(260, 60);
  ButtonPanel1 = new QDialogButtonBox(this);
  bCancel = ButtonPanel1->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // Cancel is left to the mouse, because the filter takes the keys before a button could react to
  // them.
  bCancel->setFocusPolicy(Qt::NoFocus);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PanelPress, 1);
  layout->addWidget(ButtonPanel1);
}

void TfmKeyInput::Localize(const TIniFile& AIni) {
  setWindowTitle(Q(Localized(AIni, "_", windowTitle())));
  PanelPress->setText(Q(Localized(AIni, "wait", PanelPress->text())));
  bCancel->setText(Q(txtButtonCancel));
}

void TfmKeyInput::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Installed only while the dialog is shown; hideEvent takes it off again, so the two must stay
  // paired.
  qApp->installEventFilter(this);
}

void TfmKeyInput::hideEvent(QHideEvent* AEvent) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(AEvent);
}

bool TfmKeyInput::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (!IsKeyEvent(AEvent) || !IsFor(this, AObject)) return QDialog::eventFilter(AObject, AEvent);
  AEvent->accept();
  // Once accept or reject has hidden the dialog, a late key is still swallowed but can't change
  // the result.
  if (AEvent->type() != QEvent::KeyPress || !isVisible()) return true;
  const auto& key = *static_cast<QKeyEvent*>(AEvent);
  const TShortCut sc = ShortcutOfKeyEvent(key);
  if (sc == 0) return true;
  // Only Esc without modifiers cancels. Shift+Esc has a different shortcut value and is returned
  // as a hotkey.
  if (sc == VK_ESCAPE) {
    reject();
    return true;
  }
  // Stored before accept, because the caller reads it once exec has returned.
  ResultText = ShortCutToText(sc);
  accept();
  return true;
}

// ---- Opening them ----

bool DoDialogHotkeys(QWidget* AParent, TKwKeymap& AKeymap, int ACode, const std::string& ALexer) {
  // Both ends are included: 6399 is refused, while 6400, the first plug-in command, goes on.
  if (ACode >= kFirstLexerCommand && ACode <= kLastLexerCommand) return false;
  TKwKeymapItem* item = AKeymap.Items(AKeymap.IndexOf(ACode));
  if (!item) return false;
  const std::string id = KeymapCommandId(ACode);
  TfmKeys form(AParent);
  LocalizeFromLanguageFile(form);
  form.setWindowTitle(form.windowTitle() + " - " + Q(item->Name));
  // Without a lexer the box is disabled, and the test after OK requires it to be enabled as well
  // as checked.
  form.chkForLexer->setEnabled(!ALexer.empty());
  // The form edits copies, so the keymap stays unchanged until OK.
  form.Keys1 = item->Keys1;
  form.Keys2 = item->Keys2;
  form.UpdateState();
  if (form.exec() != QDialog::Accepted) return false;
  // The keymap is updated before the file is written, which is why a failed save still returns
  // true: the caller has new keys to show.
  item->Keys1 = form.Keys1;
  item->Keys2 = form.Keys2;
  const bool forLexer = form.chkForLexer->isEnabled() && form.chkForLexer->isChecked();
  try {
    SaveKeymapItemToFile(*item, id, forLexer ? ALexer : std::string());
  } catch (const FileError& e) {
    // The keys work for this run; the message says they were not kept.
    MsgBox(txtErrCannotSaveFile + "\r" + e.what(), cMbOk | cMbIconError);
  }
  return true;
}

bool DoDialogHotkeysPlugin(QWidget* AParent, TKwKeymap& AKeymap, const std::string& ACommand,
                           const std::string& ALexer) {
  // A negative index means the command is not known, and adding it to the base would land among
  // the lexer commands.
  const int index = PluginCommandIndex(ACommand);
  if (index < 0) return false;
  return DoDialogHotkeys(AParent, AKeymap, kFirstPluginCommand + index, ALexer);
}

bool DoDialogKeyInput(QWidget* AParent, const std::string& ACaption, std::string& AText) {
  // Cleared first, so the caller never keeps an old text after a cancel.
  AText.clear();
  TfmKeyInput form(AParent);
  LocalizeFromLanguageFile(form);
  // Set after localizing, which would otherwise replace the caller's caption with the translated
  // one.
  if (!ACaption.empty()) form.setWindowTitle(Q(ACaption));
  if (form.exec() != QDialog::Accepted) return false;
  AText = form.ResultText;
  return !AText.empty();
}

// Turns the flag and text into one value: a cancelled dialog gives nullopt, and a returned string
// is never empty.
std::optional<std::string> AskHotkey(QWidget* AParent, const std::string& ATitle) {
  std::string text;
  if (!DoDialogKeyInput(AParent, ATitle, text)) return std::nullopt;
  return text;
}

}  // namespace palimpa
