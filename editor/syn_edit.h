// The editor control: a custom-drawn, multi-caret text view over a shared
// text buffer. The class is the control's face: its owned parts, the state
// other parts read, options (TKwEditorOptions), events and operations. The
// work is done by collaborators that own their data:
//   TKwEditModel      buffer in use, carets, column block, markers (edit_model.h)
//   TKwDisplayRows    the wrap table, lines to display rows (display_rows.h)
//   TKwTextView       text area: layout, painting, geometry, scrolling (text_view.h)
//   TKwMarginView     gutter and ruler (margin_view.h)
//   TKwMinimapView    minimap and micromap (minimap_view.h)
//   TKwViewScroller   scroll bars, scroll messages, scroll hint (view_scroller.h)
//   TKwCommandRunner  the command handlers (command_runner.h)
//   TKwMouseInput     clicks, drags, the wheel, popups by mouse (mouse_input.h)
// The names of state that the collaborators keep are references into them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/adapter_hilite.h"
#include "editor/canvas_proc.h"
#include "editor/carets.h"
#include "editor/commands.h"
#include "editor/editor_events.h"
#include "editor/editor_options.h"
#include "editor/editor_types.h"
#include "editor/fold_ranges.h"
#include "editor/folding.h"
#include "editor/gutter.h"
#include "editor/keymap.h"
#include "editor/line_parts.h"
#include "editor/link_finder.h"
#include "editor/markers.h"
#include "editor/scroll_bar.h"
#include "editor/text_storage.h"
#include "editor/wrap_info.h"
#include "platform/base/control.h"
#include "platform/base/menu.h"
#include "platform/base/platform_services.h"
#include "platform/base/timer.h"

namespace palimpa {

class TKwEditModel;
class TKwFolding;
class TKwDisplayRows;
class TKwTextView;
class TKwMarginView;
class TKwMinimapView;
class TKwViewScroller;
class TKwCommandRunner;
class TKwMouseInput;

// Whether a drop of text from another editor focuses the editor it lands in.
extern bool GlobalDropFocusesTarget;

class TKwSynEdit : public TControl, public TKwEditorOptions {
  // What the command runner may reach of the editor (syn_edit.cpp).
  class TCommandHost;
  // The collaborators come first: the state names below refer into them.
  std::unique_ptr<TKwEditModel> FModel;
  std::unique_ptr<TKwFolding> FFolding;
  std::unique_ptr<TKwDisplayRows> FRows;
  // What the mouse input may reach of the editor (syn_edit_mouse.cpp).
  class TMouseHost;
  std::unique_ptr<TMouseHost> FMouseHost;
  std::unique_ptr<TKwMouseInput> FMouseInput;
  std::unique_ptr<TKwMarginView> FMargins;
  std::unique_ptr<TKwMinimapView> FMinimap;
  std::unique_ptr<TKwTextView> FView;
  std::unique_ptr<TKwViewScroller> FScroller;
  std::unique_ptr<TCommandHost> FCommandHost;
  std::unique_ptr<TKwCommandRunner> FCommands;

 public:
  using TNotifyEvent = std::function<void(TKwSynEdit& ASender)>;
  using TCommandEvent =
      std::function<void(TKwSynEdit& ASender, int ACommand, const std::string& AText, bool& AHandled)>;
  using TCommandAfterEvent = std::function<void(TKwSynEdit& ASender, int ACommand, const std::string& AText)>;
  using TClickEvent = std::function<void(TKwSynEdit& ASender, bool& AHandled)>;
  using TClickGutterEvent = std::function<void(TKwSynEdit& ASender, int ABand, int ALineNum)>;
  using TClickMicromapEvent = std::function<void(TKwSynEdit& ASender, int AX, int AY)>;
  using TClickMoveCaretEvent = std::function<void(TKwSynEdit& ASender, TPoint APrevPnt, TPoint ANewPnt)>;
  using TClickGapEvent = std::function<void(TKwSynEdit& ASender, const TKwSynGapItem& AGapItem, TPixelPoint APos)>;
  using TDrawRectEvent = std::function<void(TKwSynEdit& ASender, TCanvas& C, const TRect& ARect)>;
  using TDrawGapEvent =
      std::function<void(TKwSynEdit& ASender, TCanvas& C, const TRect& ARect, const TKwSynGapItem& AGap)>;
  using TDrawBookmarkEvent = std::function<void(TKwSynEdit& ASender, TCanvas& C, int ALineNum, const TRect& ARect)>;
  using TCalcStapleEvent = std::function<void(TKwSynEdit& ASender, int ALine, int AIndent, TColor& AStapleColor)>;
  using TCalcBookmarkColorEvent = std::function<void(TKwSynEdit& ASender, int ABookmarkKind, TColor& AColor)>;
  // ACharIndex is the 1-based index of the row's first character in the line.
  using TCalcHiliteEvent = std::function<void(TKwSynEdit& ASender, TKwLineParts& AParts, int ALineIndex, int ACharIndex,
                                              int ALineLen, TColor& AColorAfterEol)>;
  using TShowMessageEvent = std::function<void(TKwSynEdit& ASender, const std::u16string& AText)>;
  using TKeyEvent = std::function<void(TKwSynEdit& ASender, uint16_t& AKey, TShiftState AShift)>;
  using TUtf8KeyPressEvent = std::function<void(TKwSynEdit& ASender, std::string& AUtf8Char)>;

  // Timers and the off-screen picture come from AServices; missing services
  // fall back to timers driven by hand and painting straight onto the canvas.
  explicit TKwSynEdit(const TPlatformServices& AServices = {});
  ~TKwSynEdit() override;
  TKwSynEdit(const TKwSynEdit&) = delete;
  TKwSynEdit& operator=(const TKwSynEdit&) = delete;

  // ---- Owned parts ----
  // The editor's own scroll bars, shown instead of the platform's when
  // OptScrollbarsNew: child windows aligned right and bottom.
  std::unique_ptr<TKwScroll> ScrollbarVert, ScrollbarHorz;
  // The standard text popup menu (shown when PopupText is not set).
  std::unique_ptr<TPopupMenu> PopupTextDefault;
  // Its items, whose captions the application may translate (found by their
  // commands, so items the application adds do not move them; null once
  // removed).
  TMenuItem* PopupItemUndo() { return PopupItemOf(cCmdPerformUndo); }
  TMenuItem* PopupItemRedo() { return PopupItemOf(cCmdPerformRedo); }
  TMenuItem* PopupItemCut() { return PopupItemOf(cCmdClipboardCut); }
  TMenuItem* PopupItemCopy() { return PopupItemOf(cCmdClipboardCopy); }
  TMenuItem* PopupItemPaste() { return PopupItemOf(cCmdClipboardPaste); }
  TMenuItem* PopupItemDelete() { return PopupItemOf(cCmdSelectionDeleteSelectedText); }
  TMenuItem* PopupItemSelectAll() { return PopupItemOf(cCmdSelectionSelectAll); }
  TKwCarets& Carets;
  TKwMarkers& Markers;
  TKwMarkers& Attribs;
  TKwMarkers& MarkedRange;
  // Rows coloured by the adapter, while its colours do not follow the caret.
  TKwAdapterHiliteCache& HiliteCache;
  TKwSynWrapInfo& WrapInfo;
  TKwGutter& Gutter;
  // This view's fold ranges (the lexer adapter fills them after each parse).
  TKwSynRanges& FoldRanges;
  TTimer& TimerBlink() { return *FTimerBlink; }
  TTimer& TimerScroll() { return *FTimerScroll; }
  TTimer& TimerNiceScroll() { return *FTimerNiceScroll; }
  TRasterImage* Bitmap() const;

  // ---- Referenced, not owned ----
  TKwKeymap* Keymap = &EditorKeymap();
  // The highlight adapter (not owned; null shows plain text).
  TKwAdapterHilite* AdapterHilite = nullptr;
  // Builds the link finder from OptShowURLsRegex.
  TKwLinkFinderFactory LinkFinderFactory = DefaultLinkFinderFactory();
  // Menus the application sets (not owned; null: none).
  TPopupMenu* PopupText = nullptr;
  TPopupMenu* PopupGutterBm = nullptr;
  TPopupMenu* PopupGutterNum = nullptr;
  TPopupMenu* PopupGutterFold = nullptr;
  // The default menu of the folding band (rebuilt each time it shows).
  std::unique_ptr<TPopupMenu> PopupGutterFoldDefault;
  TPopupMenu* PopupMinimap = nullptr;
  TPopupMenu* PopupMicromap = nullptr;
  TPopupMenu* PopupRuler = nullptr;

  // ---- State used by painting and commands (pixel values are client
  // coordinates; the geometry is the last paint's) ----
  int& EditorIndex;  // per-view slot (0 or 1) of the buffer's fold marks
  TPixelPoint& CharSize;
  TPixelPoint& CharSizeMinimap;
  TPixelPoint& TextOffset;
  TRect &RectMain, &RectMinimap, &RectMicromap, &RectGutter, &RectRuler;
  TKwSynScrollInfo &ScrollHorz, &ScrollVert;
  TKwSynScrollInfo &ScrollHorzMinimap, &ScrollVertMinimap;
  bool& ScrollbarsUpdating;
  int& LineBottom;
  bool& WrapUpdateNeeded;
  int& WrapColumn;
  int& LastVisibleColumns;
  int& MinimapWidth;
  TKwPaintFlags& PaintFlags;
  int& PaintLocked;
  TRect& SelRect;  // column block in (column, line) units; all zero = none
  bool& OverwriteMode;
  // Corners of the keyboard column selection in (expanded column, line);
  // ColumnSelStart is (-1, -1) while none is active.
  TPoint& ColumnSelStart;
  TPoint& ColumnSelEnd;
  // The last command that changed the text, and its text.
  int& RepeatCmdCode;
  std::u16string& RepeatCmdText;
  // The file last loaded or saved.
  std::string FileName;
  // Whether painting goes through the off-screen picture. Qt widgets cannot
  // be drawn outside their paint event, so the editor paints through its
  // picture whenever the platform can make one.
  bool DoubleBuffered() const { return static_cast<bool>(FServices.Images); }

  // ---- Events ----
  // For the parties that listen together; the properties below are the
  // owner's single slots.
  TKwSynEditEvents Events;
  TNotifyEvent OnChange, OnChangeState, OnChangeCaretPos, OnScroll, OnBeforeCalcHilite;
  TCommandEvent OnCommand;
  TCommandAfterEvent OnCommandAfter;
  TClickEvent OnClickDouble, OnClickTriple, OnClickMiddle;
  TClickGutterEvent OnClickGutter;
  TClickMicromapEvent OnClickMicromap;
  TClickMoveCaretEvent OnClickMoveCaret, OnClickEndSelect;
  TClickGapEvent OnClickGap;
  TDrawBookmarkEvent OnDrawBookmarkIcon;
  TDrawGapEvent OnDrawGap;
  TDrawRectEvent OnDrawEditor, OnDrawRuler, OnDrawMicromap;
  TCalcStapleEvent OnCalcStaple;
  TCalcBookmarkColorEvent OnCalcBookmarkColor;
  // Paint-time events: handlers must not change the editor or paint it.
  TKwSynEditDrawLineEvent OnDrawLine;
  TCalcHiliteEvent OnCalcHilite;
  // Shows a message to the user ("Keymap not assigned ..."); without a
  // handler the message goes to the standard error stream.
  TShowMessageEvent OnShowMessage;
  // The platform's key events, raised first by the handlers below; setting
  // the key to 0 (or emptying the character) swallows it.
  TKeyEvent OnKeyDown, OnKeyUp;
  TUtf8KeyPressEvent OnUTF8KeyPress;

  // ---- Virtual operations ----
  virtual void DoEventCarets();
  virtual void DoEventScroll();
  virtual void DoEventChange();
  virtual void DoEventState();
  // Runs one editor command: its events, flag bits, handler and result work.
  virtual void DoCommand(int ACommand, std::u16string_view AText);
  virtual std::u16string DoGetText();
  // Unfolds every folded range holding the line.
  virtual void DoUnfoldLine(int ALine);
  // Folds (or unfolds) every range; the fold commands go through it.
  virtual void DoFoldAllRanges(bool AFold);
  // Unfolds everything, then folds the ranges at nesting depth ALevel (0:
  // the top level), then updates.
  virtual void FoldToLevel(int ALevel);

  // ---- Folding ----
  // Fold or unfold range ARange of FoldRanges (an index); the marks of its
  // lines follow, the rows are built again at the next update.
  void DoRangeFold(int ARange);
  void DoRangeUnfold(int ARange);
  // The fold of the line's first range (the folding band's click).
  void ToggleFoldAtLine(int ALine);
  // The text of the line's fold mark ("..." without a hint).
  std::string GetFoldMarkText(int ALine) const;
  // After FoldRanges were replaced: folds again what was folded.
  void RestoreFoldedRanges();
  // Whether lines are hidden between row ARow - 1 and ARow with no fold mark
  // on the line above (a separator shows them).
  bool IsHiddenBlockBeforeRow(int ARow) const;
  // The folding band's menu for a line (the model of the default menu).
  std::vector<TKwFoldMenuEntry> FoldMenuEntries(int ALine) const;
  // The default menu of the folding band at a client point: PopupGutterFold
  // when the application set one, else the menu of FoldMenuEntries, shown
  // through the platform's popper at the screen point.
  void ShowGutterFoldMenu(TPixelPoint AClientPos, TPixelPoint AScreenPos);
  // The line under a client point of the folding band, -1 when the point
  // is not on that band or not on a row.
  int FoldBandLineAt(TPixelPoint AClientPos) const;

  // ---- Platform handlers ----
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;
  // Off the screen the picture is let go; the next paint makes it anew.
  void ShowingChanged(bool AShowing) override;
  void DoEnter() override;
  void DoExit() override;
  bool WantsKey(uint16_t AKey, TShiftState AShift) override;
  // Puts the custom scroll bars into the new window.
  void HostChanged() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;
  void UTF8KeyPress(std::string& AUtf8Char) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseLeave() override;
  void DblClick() override;
  void TripleClick() override;
  // Each notch of 120 runs the wheel once (DoMouseWheelUp or ...Down).
  bool MouseWheel(TShiftState AShift, int AWheelDelta, int X, int Y) override;
  // A sideways wheel (or touchpad swipe) scrolls as the wheel with Shift.
  bool MouseWheelHorz(TShiftState AShift, int AWheelDelta, int X, int Y) override;
  // The platform's own context menu is not used: the editor shows its menus
  // from the mouse release and the context-menu key.
  void ContextPopup(int X, int Y, bool& AHandled) override;
  void DragOver(TControl* ASource, int X, int Y, TDragState AState, bool& AAccept) override;
  void DragDrop(TControl* ASource, int X, int Y) override;
  void EndDrag(TControl* ATarget, int X, int Y) override;
  // Input-method composition: the string being composed is drawn at the
  // carets over the text and stays out of the buffer; the confirmed string
  // is typed as one typing command. Nothing happens on a read-only text.
  bool ImeComposition(const std::u16string& AText, bool AIsResult) override;
  // A confirmed string that replaces a range on each caret's line, counted
  // from the caret: one edit, one undo step, typed with its events.
  bool ImeCommit(const std::u16string& AText, int AReplaceStart, int AReplaceLength) override;
  TRect ImeCaretRect() override;
  // The first caret's line around it (at most cImeSurroundingUnits on each
  // side), the caret's and its anchor's places in that piece.
  bool ImeSurroundingText(TImeSurrounding& AOut) override;
  static constexpr int cImeSurroundingUnits = 1024;
  // The string being composed (empty when none).
  const std::u16string& ImePreedit() const { return FImePreedit; }

  // ---- Mouse (the mouse input's, mouse_input.h) ----
  bool DoMouseWheelDown(TShiftState AShift);
  bool DoMouseWheelUp(TShiftState AShift);
  void RefreshPointerShape();
  // The popup menu of the area under the client point, at the pointer.
  void PopupMenuAtPoint(int X, int Y);
  void ShowLineHint(int ALine);
  void SelectWordAtPointer();
  void SelectLineAtPointer();
  void DoDropSelection();
  void MinimapClickScroll(int Y);
  void MinimapDragScroll(int Y);
  bool IsNiceScrollActive() const;
  void SetNiceScroll(bool AOn);
  bool MouseDragDropPending() const;
  bool MouseDoubleClicked() const;
  int MouseGutterDragLine() const;
  int MouseDragDirection() const;

  // ---- Keyboard input and command results ----
  // The command for a key, 0 when none; sets AKey to 0 when it returns one.
  int KeyToCommand(uint16_t& AKey, TShiftState AShift);
  // The work after a command for its result flags (scrolling, events, ...).
  void ApplyCommandOutcome(int AResults);
  void DoContextMenuKey();
  // The blink timer stops (and the carets repaint); started again it waits a
  // full interval before the next blink.
  void StopCaretBlink();
  void StartCaretBlink();
  // Fills PopupTextDefault (the constructor calls it).
  void BuildPopupTextDefault();
  // The sizes of the buffer's undo and redo lists.
  int GetUndoCount() const;
  int GetRedoCount() const;
  // The clipboard of the platform services (null: the clipboard commands
  // copy nothing and paste nothing).
  TClipboard* Clipboard() const { return FServices.Clipboard; }
  void SetClipboard(TClipboard* AClipboard) { FServices.Clipboard = AClipboard; }
  // The text that copying puts on the clipboard (UTF-16 here; the platform
  // clipboard converts).
  std::u16string GetTextForClipboard() const;
  int DoPasteColumnBlockText(std::u16string_view AText, bool AKeepCaret);
  // Font size one point up or down (commands 2003, 2004, the wheel with
  // Ctrl); the line on top stays on top.
  void ZoomByFontStep(bool AIn);

  // ---- Scroll messages and the scroll hint ----
  // Applies a scroll message to ScrollVert or ScrollHorz; false while the
  // thumb is still being dragged.
  bool ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo);
  void ShowScrollHint();
  void HideHint();
  // Both scroll positions move, each kept within 0..NPosLast.
  void ScrollByOffset(int ADeltaX, int ADeltaY);

  // ---- Update cycle ----
  // Sets the wrap flag when asked, the scroll-bar (and caret-coordinate)
  // paint flags, and invalidates.
  void Update(bool AUpdateWrapInfo = false, bool AUpdateCaretsCoords = false);
  // The colours or fold ranges changed, not the text (a parse's results):
  // repaints the rows that look different now, or everything when only a
  // whole repaint can tell.
  void UpdateRecolored();
  void Invalidate();
  void BeginUpdate();
  void EndUpdate();
  void InvalidateHiliteCache();
  // Paints now: into the off-screen picture (or the given canvas without
  // one); ALineFrom >= 0 puts that line's first row on top.
  void DoPaint(int ALineFrom, TCanvas* ACanvas = nullptr);
  // The same outside the paint event (resize, scrolling to a line): paints
  // into the picture when there is one, else only lays the editor out, so
  // that an editor not on the screen never makes a picture.
  void LayOutNow(int ALineFrom);
  // One full picture on a canvas.
  void DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom);
  // Returns whether a platform scroll bar appeared or disappeared, or the
  // horizontal position moved into its range.
  bool UpdateScrollbars();
  void UpdateLinksAttribs();
  TColor GetColorTextBG() const;
  TColor GetColorTextFont() const;
  int ClientWidth() const;
  int ClientHeight() const;
  // The micromap's width while shown (OptMicromapWidth kept within the
  // client width), else 0.
  int MicromapWidth() const;

  // ---- Painting ----
  // The rows of text in ARect; the main text (AMainText) or the minimap.
  void DoPaintTextTo(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, bool AWithGutter, bool AMainText,
                     TKwSynScrollInfo& AScrollHorz, TKwSynScrollInfo& AScrollVert, int ALineFrom);
  // Toggles the carets on the canvas (twice restores the picture).
  void DoPaintCarets(TCanvas& ACanvas, bool AWithInvalidate);
  // The parts of one painted row.
  void DoCalcLineHilite(const TKwSynWrapItem& AItem, TKwLineParts& AParts, int ACharsSkipped, int ACharsMax,
                        TColor AColorBG, bool AColorForced, TColor& AColorAfterEol);
  // The colour of a whole row (bookmark, current line, marked lines).
  void DoCalcLineEntireColor(int ALine, int ACoordTop, bool& AColorForced, TColor& AColor, bool ALineWithCaret);
  void DoCalcPosColor(int AX, int AY, TColor& AColor);
  // The parts of a whole line (for export); false for an invalid line.
  bool DoCalcLineHiliteEx(int ALineIndex, TKwLineParts& AParts, TColor AColorBG, TColor& AColorAfterEol);
  void UpdateGutterAutosize(TCanvas& C);
  // The text shown for a 1-based line number; throws "Unknown num-style".
  std::u16string DoFormatLineNumber(int ANumber) const;
  // Fills one band between two y values; ATop < 0: the gutter's whole height.
  void DoPaintGutterBandBG(TCanvas& C, int ABand, TColor AColor, int ATop, int ABottom);
  void DoPaintRulerTo(TCanvas& C);

  // ---- Minimap and micromap (the minimap view's, minimap_view.h) ----
  void UpdateMinimapAutosize();
  int GetMinimapVisibleLines() const;
  int GetMinimapScrollPos() const;
  int GetMinimapActualHeight() const;
  TRect GetRectMinimapSel() const;
  int GetMinimapClickedRow(int APosY) const;
  void DoPaintMinimapTo(TCanvas& C);
  void DoPaintMinimapSelTo(TCanvas& C);
  void DoPaintMicromapTo(TCanvas& C);

  // ---- Text buffer ----
  TKwStrings& GetStrings() const;
  const std::shared_ptr<TKwStrings>& GetStringsShared() const;
  // Shows another buffer (nullptr: back to the own one). Both views keep the
  // buffer alive.
  void SetStringsExternal(std::shared_ptr<TKwStrings> AStrings);
  TKwSynGaps& GetGaps() const { return GetStrings().Gaps(); }
  // Loads into a fresh buffer first: when loading fails the text, carets and
  // file name stay as they were and the error reaches the caller.
  void LoadFromFile(const std::string& AFileName);
  void SaveToFile(const std::string& AFileName);
  void SetText(std::u16string_view AText);
  std::u16string Text() { return DoGetText(); }
  bool Modified() const { return GetStrings().Modified; }
  void SetModified(bool AValue);
  bool ReadOnly() const { return GetStrings().ReadOnly; }
  void SetReadOnly(bool AValue);
  bool OneLine() const { return FOneLine; }
  void SetOneLine(bool AValue);

  // ---- Scrolling and page geometry ----
  int LineTop() const;
  void SetLineTop(int ALine);
  int ColumnLeft() const { return ScrollHorz.NPos; }
  void SetColumnLeft(int AValue);
  int GetVisibleLines() const;
  int GetVisibleColumns() const;
  // At least 1; throws std::runtime_error "Unknown pagesize" for other values.
  int GetPageLines() const;
  // Row of the first caret in the view (for keeping it after page moves).
  int GetFirstCaretRow() const;
  void RestoreFirstCaretRow(int AOldRow);

  // ---- Marked lines, links ----
  void SetMarkedLines(int AFrom, int ATo);
  void GetMarkedLines(int& AFrom, int& ATo) const;
  std::u16string GetLinkAtPos(int AX, int AY);
  // Whether the link expression could not be compiled (links are then off).
  bool LinkRegexFailed() const;

  // ---- Wrap table ----
  void UpdateWrapInfo();
  void BuildWrapItemsForLine(int ALine, int AIndentMaximal, std::vector<TKwSynWrapItem>& AItems) const;
  // Rebuilds the whole table at the next update even when only text changed
  // (options, folding).
  void SetWrapFullRebuildNeeded();
  bool IsLineFolded(int ALine) const;

  // ---- Caret geometry ----
  TPixelPoint CaretPosToClientPos(TPoint APos) const;
  TPoint ClientPosToCaretPos(TPixelPoint APos, TKwPosDetails& ADetails,
                             TKwGapClickMode AGapMode = cGapClickLineEndAbove) const;
  void RefreshCaretCoords(bool AOnlyLast = false);
  bool IsLineWithCaret(int ALine) const { return Carets.IsLineListed(ALine); }
  bool HasCaretOnRow(int ALine, int ACoordY) const;
  void DoShowPos(TPoint APos, int AIndentHorz, int AIndentVert);
  void DoGotoCaret(int AEdge);
  void DoGotoPos(TPoint APos, TPoint APosEnd, int AIndentHorz, int AIndentVert, bool AProcessMessages);
  void AddCaretsColumnToPoint(int AX, int AY);

  // ---- Caret list operations ----
  void DoCaretSingle(int AX, int AY, int AEndX = -1, int AEndY = -1);
  void DoCaretSingleAtPos(int AX, int AY, bool AClearSelection);
  void DoCaretSingleAsIs();
  void DoCaretsDeleteOnSameLines() { Carets.DeleteOnSameLines(); }
  void SortCarets() { Carets.Sort(); }
  void AssignCarets(const TKwCarets& ACarets);
  // Adds a caret without selection at the position, or removes the caret
  // there unless it is the only one; the list stays sorted and joined.
  void ToggleCaretAtPos(int AX, int AY);
  void ExtendCaretsVertically(bool ADown, int ALines);
  int FindCaretSelectingPos(TPoint APos) const { return Carets.IndexOfCaretSelectingPos(APos.X, APos.Y); }
  bool CollapseSelectionToEdge(bool ALeft);
  void DoCaretsFixIncorrectPos();
  void FixCaretsInFolds();
  void ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX);
  void ShowCaretsNow();
  bool IsCaretHiddenUnfocused() const;

  // ---- Selections ----
  bool IsSelRectEmpty() const;
  // Whether a text position is selected (by a caret or the column block).
  bool IsTextPosSelected(int AX, int ALine) const;
  // Removes the column selection and every anchor.
  void DoSelectNone();
  // The column block between two corners (expanded column, line), with one
  // selecting caret per line.
  void DoSelectColumnBlock(TPoint P1, TPoint P2);
  // Deletes the column block SelRect line by line; 0x11, or 0 without a
  // block (or on a read-only text).
  int DeleteColumnBlockText();
  void SelectWordAtPos(TPoint P);
  void SelectLineAtPos(TPoint P);
  void SelectLinesFromLine(int AFromLine, TPoint P);
  void CaretSelectToPos(int AIndex, TPoint P);
  void CaretSelectWords(int AIndex, TPoint P1, TPoint P2);
  void SelectWholeText();
  void InvertSelections();
  void SplitSelectionsToLines();
  void ExtendSelectionsByLine();
  void SelectWordsAtCarets();
  void SelectLinesAtCarets();
  // The first caret's selection, lines joined by LF.
  std::u16string GetTextSelected() const;
  std::u16string GetTextCurrentWord() const;
  // The end of the text: after the last line's break when it has one.
  TPoint GetTextEndPos() const;

  // ---- Lines hidden by folding in this view ----
  bool IsLineHiddenInView(int ALine, bool APartially) const;
  // ALine, or the nearest shown line from it in the direction; ALine itself
  // when the walk leaves the text.
  int NextShownLine(int ALine, bool ADown) const;
  int FirstShownLine() const { return NextShownLine(0, true); }
  int LastShownLine() const { return NextShownLine(GetStrings().Count() - 1, false); }
  bool IsPosHiddenInView(int AX, int ALine) const;

  // ---- Writers of options (the values are TKwEditorOptions') ----
  void SetOptTabSize(int AValue);
  void SetOptWrapMode(TKwSynWrapMode AValue);
  void SetOptWrapIndented(bool AValue);
  void SetOptMarginRight(int AValue);
  void SetOptCharSpacingX(int AValue);
  void SetOptCharSpacingY(int AValue);
  void SetOptMinimapVisible(bool AValue);
  void SetOptMicromapVisible(bool AValue);
  void SetOptMarginString(std::string_view AValue);
  int OptCaretBlinkTime() const { return FTimerBlink->Interval(); }
  void SetOptCaretBlinkTime(int AValue);
  void SetOptScrollbarsNewArrowsKind(TKwScrollArrowsKind AValue);
  int OptUndoLimit() const { return GetStrings().GetUndoLimit(); }
  void SetOptUndoLimit(int AValue) { GetStrings().SetUndoLimit(AValue); }
  bool OptUndoAfterSave() const { return GetStrings().KeepUndoAfterSave; }
  void SetOptUndoAfterSave(bool AValue) { GetStrings().KeepUndoAfterSave = AValue; }
  bool OptCaretManyAllowed() const { return Carets.ManyAllowed; }
  void SetOptCaretManyAllowed(bool AValue);
  void SetOptCaretShape(TKwSynCaretShape AValue);
  void SetOptCaretShapeOvr(TKwSynCaretShape AValue);
  void SetOptCaretShapeRO(TKwSynCaretShape AValue);
  void SetOptCaretBlinkEnabled(bool AValue);
  void SetOptFoldEnabled(bool AValue);
  void SetOptShowURLsRegex(std::u16string_view AValue);

 private:
  // Tests reach the collaborators through it (tests/editor/editor_internals.h).
  friend struct TKwSynEditInternals;

  void RestartBlinking();
  void StopBlinking();
  void ShowMessage(const std::u16string& AText);
  // The mode toggles (commands 300 to 311).
  void ToggleMode(int ACmd);

  TMenuItem* PopupItemOf(int ACommand);
  // Brings the default popup's items up to date before it shows.
  void UpdatePopupTextDefault();

  TPlatformServices FServices;
  std::u16string FImePreedit;
  std::unique_ptr<TTimer> FTimerBlink, FTimerScroll, FTimerNiceScroll;
  bool FOneLine = false;
};

}  // namespace palimpa
