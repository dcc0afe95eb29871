// The editor controls of the console and of the plug-in menu dialog: a
// one-line input (the editor in one-line mode with the one-line key map), the
// console's input line that steps through the console history (and shows it
// as a menu from a drop-down arrow at its right edge), and the
// console's log, which places the caret where it is clicked, reports double
// clicks and keeps its newest line in view.
#pragma once

#include <string>
#include <vector>

#include "editor/one_line_edits.h"
#include "editor/syn_edit.h"

namespace palimpa {

class TOneLineEdit : public TKwEdit {
 public:
  explicit TOneLineEdit(const TPlatformServices& AServices = {}) : TKwEdit(AServices), FServices(AServices) {}

 protected:
  TPlatformServices FServices;
};

class TConsoleInputEdit : public TOneLineEdit {
 public:
  // The drop-down arrow's area at the right edge, and half the arrow's width.
  static constexpr int cArrowAreaWidth = 22;
  static constexpr int cArrowSize = 4;

  explicit TConsoleInputEdit(const TPlatformServices& AServices = {});

  // Earlier entries, newest first (not owned: the console's history).
  const std::vector<std::string>* History = nullptr;
  // The entry shown by the last step; -1 = none.
  int HistoryIndex = -1;

  // Caret line up and down step through the history (down = older), and
  // the recent-items command shows it as a menu under the control.
  void DoCommand(int ACommand, std::u16string_view AText) override;
  // The arrow is painted over the micromap area; a press there opens the
  // history menu.
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;

 private:
  void ShowHistoryEntry(int AIndex);
  void StepHistory(bool ADown);
  void ShowHistoryMenu();
  TPopupMenu FHistoryMenu;
};

class TConsoleLogEdit : public TKwSynEdit {
 public:
  explicit TConsoleLogEdit(const TPlatformServices& AServices = {});

  // A log whose caret follows its newest line keeps it in view when its size
  // changes, also the first time it is shown after lines came in hidden.
  void Resize() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void DblClick() override;
  void ContextPopup(int X, int Y, bool& AHandled) override;

 private:
  TPlatformServices FServices;
};

}  // namespace palimpa
