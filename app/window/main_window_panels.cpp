// The main window's side of the code tree and the output lists: filling the
// tree from the current document's parse, its timers, jumping from a node,
// opening the file an output line names, and the commands of both.
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/documents/text_commands.h"
#include "app/settings/message_texts.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "app/window/app_commands.h"
#include "app/window/code_tree_panel.h"
#include "app/window/main_window.h"
#include "app/window/panel_tables.h"
#include "app/window/plugin_hook.h"
#include "app/window/window_panels.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/client_analyzer.h"
#include "text/utf_convert.h"

namespace palimpa {

void TfmMain::InitPanelHandlers() {
  TCodeTreePanel& T = FPanels->CodeTree();
  T.OnTimerTreeFill = [this] { UpdateTree(true, true, false); };
  T.OnTimerTreeFocus = [this] { UpdateTree(false, true, false); };
  T.OnPointerEntered = [this] { TreeMouseMove(); };
  T.Tree.OnDblClick = [this](TTreeView*) { TreeClick(); };
  // Esc goes back to the text; Enter jumps as a double click does.
  T.Tree.OnKeyDown = [this](TTreeView*, uint16_t& AKey, TShiftState AShift) {
    if ((AShift & (ssShift | ssAlt | ssCtrl)) != 0) return;
    if (AKey == VK_ESCAPE) {
      FocusCurrentEditor();
      AKey = 0;
    } else if (AKey == VK_RETURN) {
      AKey = 0;
      TreeClick();
    }
  };
  FPanels->OnSideShown = [this] { UpdateTree(true, true, false); };
  FPanels->Tables().FocusEditor = [this] { FocusCurrentEditor(); };
  for (TOutputList* L : {&FPanels->Out, &FPanels->Val}) {
    L->FocusEditor = [this] { FocusCurrentEditor(); };
    L->Clipboard = [this] { return Clipboard(); };
    L->List().OnDblClick = [this](TKwListbox* S) { ListboxOutClick(S); };
  }
  ApplySplitterColors();
  ApplyFontOutput();
}

void TfmMain::InitFramePanelEvents(TEditorFrame& AFrame) {
  // The tree follows the caret once it has rested, unless the caret moves
  // because of a jump from the tree (which keeps the clicked node).
  AFrame.OnChangeCaretPos = [this, previous = AFrame.OnChangeCaretPos](TEditorFrame& F) {
    if (previous) previous(F);
    if (!FTreeJumping) FPanels->CodeTree().TimerTreeFocus().start(std::max(AppUiOps.ui_tree_time_focus, 1));
  };
  AFrame.OnFocusEditor = [this, previous = AFrame.OnFocusEditor](TKwSynEdit& E) {
    if (previous) previous(E);
    TreeFrameFocused();
  };
  if (AFrame.Adapter)
    FTreeParseDone[&AFrame] = AFrame.Adapter->ParseDone.Subscribe(
        [this] { FPanels->CodeTree().TimerTreeFill().start(std::max(AppUiOps.ui_tree_time_fill, 1)); });
}

void TfmMain::TreeFrameFocused() {
  // Frames that went take their subscriptions along.
  const std::vector<TEditorFrame*> frames = Frames();
  std::erase_if(FTreeParseDone, [&](const auto& AEntry) {
    return std::find(frames.begin(), frames.end(), AEntry.first) == frames.end();
  });
  // A tree that already shows this document is kept up to date by the timers.
  const TEditorFrame* F = CurrentFrame();
  if (F && FPanels->CodeTree().FilledFrom != F) UpdateTree(true, true, false);
}

void TfmMain::UpdateTree(bool AFill, bool AOnlyWhenShown, bool AParse) {
  TCodeTreePanel& T = FPanels->CodeTree();
  T.SetShowIcons(AppUiOps.ui_tree_icons);
  if (AOnlyWhenShown && !FPanels->GetShowSidePanel()) return;
  TEditorFrame* F = CurrentFrame();
  if (!F || !F->IsText() || !F->Adapter) return;
  TKwSynEdit& E = F->Editor();
  if (E.GetStrings().Count() == 0) return;
  const TPoint caret = E.Carets.GetCaretPosByEdge(0);
  TKwAdapterVandor& A = *F->Adapter;
  // Waiting for a parse under way means finishing it here, without pumping
  // the message queue: no other event runs meanwhile, so the frame and its
  // adapter are the same ones afterwards (the last line is parsed again,
  // then the rest of the deferred work runs to the end).
  if (A.Parser() && !A.Parser()->Finished()) A.ParseUpToLine(E.GetStrings().Count() - 1, true);
  if (AParse) {
    // The change event first: it restarts the adapter's own parse, which
    // the full parse here then completes, so the tree gets whole results.
    E.DoEventChange();
    A.ParseUpToLine(0, true);
  }
  if (AFill) {
    A.FillCodeTree(T.Model);
    // A refill after an edit keeps what the user opened.
    T.FillFromModel(T.FilledFrom == F);
    T.FilledFrom = F;
  }
  if (AppUiOps.ui_tree_auto_sync && T.FilledFrom == F) {
    const int node = A.SelectTreeNodeAtCaret(T.Model, caret);
    if (node >= 0) T.SelectModelNode(node);
  }
}

void TfmMain::TreeClick() {
  TCodeTreePanel& T = FPanels->CodeTree();
  TEditorFrame* F = CurrentFrame();
  const TvdTextRange* range = T.RangeOf(T.Tree.Selected());
  // Ranges belong to the parse of the document the tree was filled from.
  if (!range || !F || F != T.FilledFrom || !F->Adapter) return;
  TPoint start{-1, -1}, end{-1, -1};
  F->Adapter->GetRangeBounds(range, start, end);
  if (start.Y < 0) return;
  TKwSynEdit& E = F->Editor();
  FTreeJumping = true;
  E.DoGotoPos(start, TPoint{-1, -1}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert, false);
  FTreeJumping = false;
  EditorFocus(E);
  UpdateStatus();
}

void TfmMain::TreeMouseMove() {
  // Editors paint nothing for a pointer over the tree; what a pointer left
  // on them (a line hint, a drop mark) is cleared once as it comes over,
  // not at every move.
  for (TEditorFrame* F : Frames()) {
    if (!F->IsText() || !F->Editor().Host() || !F->Editor().Host()->Visible()) continue;
    F->Ed1->Invalidate();
    F->Ed2->Invalidate();
    F->Splitter.Invalidate();
  }
  for (int n = 1; n <= 5; ++n) FGroups->Splitter(n).Invalidate();
}

void TfmMain::ApplySplitterColors() {
  const TColor groups = ThemeColorOr("SplitGroups", clBtnFace);
  for (int n = 1; n <= 5; ++n) {
    FGroups->Splitter(n).Color = groups;
    FGroups->Splitter(n).Invalidate();
  }
  FPanels->SetSplitterColor(ThemeColorOr("SplitMain", clBtnFace));
}

void TfmMain::GotoOutputPosition(TEditorFrame& AFrame, const TOutputPosition& APos) {
  TKwSynEdit& E = AFrame.Editor();
  const TKwStrings& S = E.GetStrings();
  // A line or column past the text ends at its last line, at the line's
  // end; an empty document has its caret at the start.
  const int last = std::max(0, S.Count() > 1 && S.IsLastLineFake() ? S.Count() - 2 : S.Count() - 1);
  const int y = std::clamp(APos.Line, 0, last);
  const int len = S.Count() > 0 ? static_cast<int>(S.GetLine(y).size()) : 0;
  const int x = std::clamp(APos.Col, 0, len);
  E.DoCaretSingle(x, y);
  E.DoShowPos({x, y}, AppUiOps.find_indent_horz, AppUiOps.find_indent_vert);
  E.Update();
  UpdateStatus();
}

void TfmMain::ListboxOutClick(TKwListbox* AList) {
  TOutputList* L = FPanels->OutputListOf(AList);
  if (!L) return;
  const int index = AList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(AList->Items.size())) return;
  const TOutputPosition pos = L->PositionOf(index);
  if (pos.NamesFile()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(pos.File, error))
      if (TEditorFrame* F = DoFileOpen(pos.File); F && F->IsText()) GotoOutputPosition(*F, pos);
    // After the open, which tells of itself: the position is what the user
    // asked for.
    MsgStatus(FormatMessage(txtStatusFileLineCol, {pos.File, pos.Line + 1, pos.Col + 1}));
    return;
  }
  MsgStatus(txtStatusClickingLogLine);
  const TKwListboxItem& item = AList->Items[static_cast<size_t>(index)];
  FPlugins->DoPyEvent(CurrentEditor(), cEventOnOutputNav,
                      {Utf16ToUtf8(StrToPythonLiteral(item.Text)), std::to_string(item.Data)});
}

bool TfmMain::DoTreeCommand(int ACode) {
  if (ACode != cmd_TreeUpdateTreePanel) return false;
  UpdateTree(true, false, true);
  return true;
}

}  // namespace palimpa
