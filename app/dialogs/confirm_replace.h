// TfmConfirmReplace: the question asked before each replacement while the
// finder's confirm option is on. It names the match's line and answers with
// one of four modal results, each also on a single key.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "widgets/buttons.h"

class QLabel;

namespace palimpa {

class TControlHost;
class TIniFile;
class TQtPlatform;

// The dialog's modal results; the main window remembers the two "to all"
// answers for the rest of a run.
inline constexpr int cConfirmYes = 6;
inline constexpr int cConfirmNo = 7;
inline constexpr int cConfirmNoToAll = 9;
inline constexpr int cConfirmYesToAll = 10;

class TfmConfirmReplace final : public QDialog {
 public:
  TfmConfirmReplace(TQtPlatform& APlatform, QWidget* AParent);
  ~TfmConfirmReplace() override;

  QLabel* LabelInfo = nullptr;
  TKwButton bYes, bYesAll, bNo, bNoAll;
  // Holds one integer placeholder; a translation without exactly that one
  // is not used.
  std::string MsgFormat = "Replace match at line %d ?";
  // The match's line, counted from 1.
  int Line = 0;

  // Section "d_cfm_rep": the caption, the four buttons and the question
  // ("msg"; refused unless it keeps the one integer placeholder).
  void Localize(const TIniFile& AIni);
  // The "to all" buttons work only in a run over many matches.
  void SetForMany(bool AValue);
  // The question as shown.
  std::string InfoText() const;
  // Letter keys Y, A, N and Esc close the dialog; modifiers are not looked at.
  bool KeyDown(uint16_t AKey);

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  std::vector<std::unique_ptr<TControlHost>> FHosts;
};

}  // namespace palimpa
