// The hotkey dialogs. TfmKeys edits the two key sequences (up to three
// shortcuts each) of one command and saves them to keys.json or the current
// lexer's key file; TfmKeyInput waits for one key combination and gives its
// text. Both capture keys at the form, before any control sees them, so
// Esc, Enter and Tab can be bound like any other key.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "editor/keymap.h"

class QCheckBox;
class QDialogButtonBox;
class QEventLoop;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace palimpa {

class TIniFile;

// The shortcut of a key press (the key with the Shift, Ctrl and Alt state);
// 0 for a modifier key alone or a key without a code.
TShortCut ShortcutOfKeyEvent(const QKeyEvent& AEvent);

class TfmKeys : public QDialog {
 public:
  explicit TfmKeys(QWidget* AParent = nullptr);
  ~TfmKeys() override;

  QWidget* panelInput = nullptr;
  QLabel* labelKey1 = nullptr;
  QLabel* labelKey2 = nullptr;
  QPushButton* bClear1 = nullptr;
  QPushButton* bClear2 = nullptr;
  QPushButton* bAdd1 = nullptr;
  QPushButton* bAdd2 = nullptr;
  QCheckBox* chkForLexer = nullptr;
  QLabel* panelPress = nullptr;  // "Press a key..."
  QDialogButtonBox* panelBtn = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

  // The edited copies of the command's two sequences.
  TKwKeyArray Keys1{}, Keys2{};

  void Localize(const TIniFile& AIni);
  // The labels and the Add buttons from the two sequences.
  void UpdateState();
  // Waits for one shortcut and puts it into the first empty slot (dropped
  // when the sequence is full).
  void bAdd1Click() { AddKey(Keys1); }
  void bAdd2Click() { AddKey(Keys2); }
  void bClear1Click();
  void bClear2Click();
  // Whether the form is waiting for a key now.
  bool Waiting() const { return FLoop != nullptr; }

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void done(int AResult) override;

 private:
  void AddKey(TKwKeyArray& AKeys);
  QEventLoop* FLoop = nullptr;
  TShortCut FPressed = 0;  // the last captured key, 0 while waiting
};

class TfmKeyInput : public QDialog {
 public:
  explicit TfmKeyInput(QWidget* AParent = nullptr);

  QLabel* PanelPress = nullptr;  // "Press a hotkey..."
  QDialogButtonBox* ButtonPanel1 = nullptr;
  QPushButton* bCancel = nullptr;
  // The captured combination as key files write it ("Ctrl+Shift+K").
  std::string ResultText;

  void Localize(const TIniFile& AIni);

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
};

// Edits the keys of a command of the key map. True when the user confirmed:
// the keys are then in the key map and in keys.json (or, with the box
// checked, the lexer's key file). Lexer selections and commands the map
// does not have give false without a dialog.
bool DoDialogHotkeys(QWidget* AParent, TKwKeymap& AKeymap, int ACode, const std::string& ALexer);
// The same for a plug-in command given as "module,method,param"; false
// when there is none.
bool DoDialogHotkeysPlugin(QWidget* AParent, TKwKeymap& AKeymap, const std::string& ACommand,
                           const std::string& ALexer);
// Waits for one key combination; false and an empty text when cancelled. A
// non-empty caption replaces the form's.
bool DoDialogKeyInput(QWidget* AParent, const std::string& ACaption, std::string& AText);
// The same as a value, for callers outside the window (the plug-in API's
// single-hotkey dialog): the combination's text, none when cancelled.
std::optional<std::string> AskHotkey(QWidget* AParent, const std::string& ATitle);

}  // namespace palimpa
