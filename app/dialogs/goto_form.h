// TfmGoto, the go-to bar: a borderless strip docked at the bottom of the
// editor groups with a line-number input. It decides nothing itself: it
// tells its owner "gotoline" (Go, Enter) or "x" (the cross, Esc).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/one_line_edits.h"
#include "platform/base/control.h"
#include "widgets/buttons.h"

class QLabel;

namespace palimpa {

class TIniFile;
class TQtPlatform;

class TfmGoto : public QWidget {
 public:
  // The designed height; the bar keeps it whatever its parent's layout.
  static constexpr int cHeight = 32;

  explicit TfmGoto(TQtPlatform& APlatform, QWidget* AParent = nullptr);
  ~TfmGoto() override;

  TKwButton bClose;
  QLabel* LabelGoto = nullptr;  // owned by the bar
  TKwEdit edInput;
  TKwButton bGoto;
  // The owner's answer handler: "gotoline" or "x".
  std::function<void(const std::string& AAction)> OnResult;

  // Section "d_f": "go_tx" the label, "go_b" the button; the input's menu
  // from the message texts.
  void Localize(const TIniFile& AIni);
  // Fonts and colours of the current options and theme.
  void FormShow();
  // Go is enabled exactly while the input holds text.
  void edInputChange();
  // Sees the keys meant for the bar's controls first; true when it took one.
  bool FormKeyDown(uint16_t AKey, TShiftState AShift);
  // The input's host, for giving it the focus.
  TControlHost* InputHost() const { return FInputHost.get(); }

 protected:
  void showEvent(QShowEvent* E) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  void Result(const std::string& AAction);

  std::unique_ptr<TControlHost> FCloseHost, FInputHost, FGoHost;
};

}  // namespace palimpa
