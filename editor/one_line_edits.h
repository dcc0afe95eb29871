// The one-line editors of dialogs: TKwEdit, the editor control in one-line
// mode with an optional length limit, and TKwComboEdit, which adds a history
// of earlier entries shown as a menu from a drop-down arrow in the micromap
// area and stepped through with the caret line up and down commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/syn_edit.h"
#include "platform/base/menu.h"

namespace palimpa {

class TKwEdit : public TKwSynEdit {
 public:
  // The height in pixels the dialogs give the control's window.
  static constexpr int cDefaultHeight = 26;

  explicit TKwEdit(const TPlatformServices& AServices = {});

  // The longest text allowed (UTF-16 units); 0: no limit.
  int OptMaxLen() const { return FOptMaxLen; }
  // A shorter limit cuts the text at once.
  void SetOptMaxLen(int AValue);

  // The text without the line breaks a one-line buffer may end with.
  std::u16string DoGetText() override;
  // After every change: one caret, one line, and the length limit.
  void DoEventChange() override;

 protected:
  const TPlatformServices& Services() const { return FServices; }

 private:
  TPlatformServices FServices;
  int FOptMaxLen = 0;
};

class TKwComboEdit : public TKwEdit {
 public:
  explicit TKwComboEdit(const TPlatformServices& AServices = {});

  // Earlier entries, newest first, as UTF-8.
  std::vector<std::string> HistoryItems;
  // The entry shown last by stepping; -1: none.
  int HistoryIndex = -1;
  // The drop-down menu, filled each time it opens.
  TPopupMenu HistoryMenu;
  // Half the width of the drop-down triangle in pixels.
  int OptComboboxArrowSize = 4;

  // Puts a non-empty text first (an equal older entry goes), keeping at most
  // AMaxItems entries.
  void AddToHistory(std::u16string_view AText, int AMaxItems);
  // The inherited command, then: the recent-items command opens the menu,
  // and in one-line mode line up and down step through the history.
  void DoCommand(int ACommand, std::u16string_view AText) override;
  // Fills HistoryMenu with one item per entry (its tag the entry's index).
  void BuildHistoryMenu();
  // Fills the menu and pops it up under the control, at the arrow area's
  // left edge.
  void ShowHistoryMenu();
  // Shows entry AIndex selected, as choosing it from the menu does.
  void ChooseHistoryItem(int AIndex);
  // The arrow in the micromap rectangle ARect.
  void PaintArrow(TCanvas& C, const TRect& ARect) const;

 private:
  void StepHistory(bool ADown);
};

}  // namespace palimpa
