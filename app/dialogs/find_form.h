// TfmFind: the find-and-replace bar. It holds the two inputs with their
// histories, the option toggles and the action buttons, and searches nothing
// itself: every action goes to its owner as an action string (OnResult).
// Docked, it is a borderless strip under the editor groups; in the separate
// layout it is a tool window of its own with the toggles on a top row.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/one_line_edits.h"
#include "platform/base/keys.h"
#include "widgets/buttons.h"

class QLabel;
class QGridLayout;

namespace palimpa {

class TControlHost;
class TIniFile;
class TQtPlatform;

class TfmFind final : public QWidget {
 public:
  using TFindResultEvent = std::function<void(TfmFind* ASender, const std::string& AAction)>;

  TfmFind(TQtPlatform& APlatform, QWidget* AParent);
  ~TfmFind() override;

  TKwComboEdit edFind, edRep;
  TKwButton chkRegex, chkCase, chkWords, chkWrap, chkMulLine, chkConfirm;
  TKwButton bFindFirst, bFindNext, bFindPrev, bCount, bSelectAll, bMarkAll, bRep, bRepAll, bCancel;
  QLabel* LabelFind = nullptr;
  QLabel* LabelRep = nullptr;

  TFindResultEvent OnResult;
  // Window captions of the two modes.
  std::string CaptionFind = "Find", CaptionReplace = "Replace";
  // The first shortcuts of the find and replace dialog commands (0: none).
  TShortCut HotkeyFind = 0, HotkeyReplace = 0;

  bool ReplaceMode() const { return FReplaceMode; }
  void SetReplaceMode(bool AValue);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue);
  bool SeparateLayout() const { return FSeparateLayout; }
  // Switched on once; there is no way back to the docked layout.
  void SetSeparateLayout();
  void SetInputsBuffered(bool AValue);

  std::u16string FindText() { return edFind.Text(); }
  std::u16string ReplaceText() { return edRep.Text(); }
  // Both inputs, all their text selected.
  void SetTexts(const std::u16string& AFind, const std::u16string& AReplace);

  // Sends an action to the owner (with the rules of an empty search text,
  // the regex toggle and the histories).
  void DoResult(const std::string& AAction);
  // The form's key table; true when the key was taken.
  bool KeyDown(uint16_t AKey, TShiftState AShift);
  // Whether the key table has the key (the menus' shortcuts yield to it).
  bool IsFormKey(uint16_t AKey, TShiftState AShift) const;
  void UpdateState();
  // The toggle hints with their shortcuts, the English texts.
  void Localize();
  // The English hints, then section "d_f" of a translation: the captions of
  // both modes, the buttons, the labels, the hints (each followed by its
  // shortcut), and the inputs' menus from the message texts.
  void Localize(const TIniFile& AIni);
  // Focus into the search input, its text selected.
  void FocusFind();
  bool FocusInside() const;
  // Fonts and colours, then the window is kept on the screen.
  void FormShow();

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void Toggle(TKwButton& AButton);
  void FocusNextControl(bool AForward);
  QWidget* HostOf(TControl& AControl) const;
  void LayOut();
  void UpdateSize();

  std::vector<std::unique_ptr<TControlHost>> FHosts;
  QGridLayout* FGrid = nullptr;
  QWidget* FPanelTop = nullptr;
  bool FReplaceMode = false;
  bool FMultiLine = false;
  bool FSeparateLayout = false;
};

}  // namespace palimpa
