// The editor control: a custom-drawn, multi-caret text view over a shared
// text buffer. This header holds the object model (owned parts, state read
// by painting and commands, options, colours, events), the update cycle,
// the wrap table upkeep, caret geometry and scrolling, and the caret list
// operations. Painting beyond the background and the command set plug in
// through the virtual operations and events declared here.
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
#include "editor/display_rows.h"
#include "editor/edit_model.h"
#include "editor/editor_colors.h"
#include "editor/editor_events.h"
#include "editor/editor_options.h"
#include "editor/editor_types.h"
#include "editor/gutter.h"
#include "editor/keymap.h"
#include "editor/link_finder.h"
#include "editor/markers.h"
#include "editor/multicast.h"
#include "editor/scroll_bar.h"
#include "editor/text_storage.h"
#include "editor/wrap_info.h"
#include "platform/base/control.h"
#include "platform/base/menu.h"
#include "platform/base/platform_services.h"
#include "platform/base/timer.h"

namespace palimpa {

class TKwSynEdit;

class TKwSynEdit : public TControl, public TKwEditorOptions {
  // The collaborators come first: the state names below refer into them.
  std::unique_ptr<TKwEditModel> FModel;
  std::unique_ptr<TKwDisplayRows> FRows;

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
  TKwCarets& Carets;
  TKwMarkers& Markers;
  TKwMarkers& Attribs;
  TKwMarkers& MarkedRange;
  // Rows coloured by the adapter, while its colours do not follow the caret.
  TKwAdapterHiliteCache HiliteCache;
  TKwSynWrapInfo& WrapInfo;
  TKwGutter Gutter;
  TTimer& TimerBlink() { return *FTimerBlink; }
  TTimer& TimerScroll() { return *FTimerScroll; }
  TTimer& TimerNiceScroll() { return *FTimerNiceScroll; }
  TRasterImage* Bitmap() const { return FBitmap.get(); }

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
  TPopupMenu* PopupMinimap = nullptr;
  TPopupMenu* PopupMicromap = nullptr;
  TPopupMenu* PopupRuler = nullptr;

  // ---- State used by painting and commands ----
  int& EditorIndex;  // per-view slot (0 or 1) of the buffer's fold marks
  TPixelPoint CharSize{4, 4};
  TPixelPoint CharSizeMinimap{1, 2};
  TPixelPoint TextOffset{0, 0};
  TRect RectMain, RectMinimap, RectMicromap, RectGutter, RectRuler;
  TKwSynScrollInfo ScrollHorz, ScrollVert;
  TKwSynScrollInfo ScrollHorzMinimap, ScrollVertMinimap;
  TKwSynScrollInfo PrevScrollHorz{0, 0, 0, 0, 0}, PrevScrollVert{0, 0, 0, 0, 0};
  bool ScrollbarsUpdating = false;
  int LineBottom = 0;
  bool& WrapUpdateNeeded;
  int& WrapColumn;
  int& LastVisibleColumns;
  int MinimapWidth = 160;
  TKwPaintFlags PaintFlags = cPaintFlagBitmap | cPaintFlagScrollbars;
  int PaintLocked = 0;
  TRect& SelRect;  // column block in (column, line) units; all zero = none
  bool CaretVisible = false;
  bool CaretsDrawn = false;
  bool& OverwriteMode;
  // Set by the caret line up/down command, cleared before each command and
  // by mouse presses.
  bool VerticalMoveFlag = false;
  TPixelPoint MouseDownPos{-1, -1};
  TPixelPoint MouseNiceScrollPos{0, 0};
  bool MouseOverMinimap = false;
  bool MouseOverGutter = false;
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

  // ---- Virtual operations ----
  virtual void DoEventCarets();
  virtual void DoEventScroll();
  virtual void DoEventChange();
  virtual void DoEventState();
  // Runs one editor command; the command set plugs in here.
  virtual void DoCommand(int ACommand, std::u16string_view AText);
  virtual std::u16string DoGetText();

  // ---- Platform handlers ----
  void Paint(TCanvas& ACanvas, const TRect& AClip) override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;
  bool WantsKey(uint16_t AKey, TShiftState AShift) override;
  // Puts the custom scroll bars into the new window.
  void HostChanged() override;

  // ---- Scroll messages and the scroll hint ----
  // Applies a scroll message to ScrollVert or ScrollHorz; false while the
  // thumb is still being dragged.
  bool ApplyScrollMessage(const TKwScrollMessage& AMsg, TKwSynScrollInfo& AInfo);
  // The handler of the vertical or horizontal scroll message.
  void DoScrollMessage(TScrollBarKind AKind, const TKwScrollMessage& AMsg);
  void ShowScrollHint();
  void HideHint();
  // Whether the custom scroll bar of that kind is shown now.
  bool CustomScrollbarVisible(TScrollBarKind AKind) const;

  // ---- Update cycle ----
  // Sets the wrap flag when asked, the scroll-bar (and caret-coordinate)
  // paint flags, and invalidates.
  void Update(bool AUpdateWrapInfo = false, bool AUpdateCaretsCoords = false);
  void Invalidate();
  void BeginUpdate();
  void EndUpdate();
  void InvalidateHiliteCache();
  // Paints now: into the off-screen picture (or the given canvas without
  // one); ALineFrom >= 0 puts that line's first row on top.
  void DoPaint(int ALineFrom, TCanvas* ACanvas = nullptr);
  // One full picture on a canvas.
  void DoPaintAllTo(TCanvas& C, TKwPaintFlags AFlags, int ALineFrom);
  // Returns whether a platform scroll bar appeared or disappeared.
  bool UpdateScrollbars();
  void UpdateLinksAttribs();
  TColor GetColorTextBG() const;
  TColor GetColorTextFont() const;
  int ClientWidth() const;
  int ClientHeight() const;

  // ---- Text buffer ----
  TKwStrings& GetStrings() const { return FModel->GetStrings(); }
  const std::shared_ptr<TKwStrings>& GetStringsShared() const { return FModel->GetStringsShared(); }
  // Shows another buffer (nullptr: back to the own one). Both views keep the
  // buffer alive.
  void SetStringsExternal(std::shared_ptr<TKwStrings> AStrings);
  TKwSynGaps& GetGaps() const { return FModel->GetGaps(); }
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

  // ---- Wrap table ----
  void UpdateWrapInfo();
  void BuildWrapItemsForLine(int ALine, int AIndentMaximal, std::vector<TKwSynWrapItem>& AItems) const;
  // Rebuilds the whole table at the next update even when only text changed
  // (options, folding).
  void SetWrapFullRebuildNeeded() { FRows->SetFullRebuildNeeded(); }
  bool IsLineFolded(int ALine) const { return FModel->IsLineFolded(ALine); }

  // ---- Caret geometry ----
  TPixelPoint CaretPosToClientPos(TPoint APos) const;
  TPoint ClientPosToCaretPos(TPixelPoint APos, TKwPosDetails& ADetails,
                             TKwGapClickMode AGapMode = cGapClickLineEndAbove) const;
  void RefreshCaretCoords(bool AOnlyLast = false);
  bool IsLineWithCaret(int ALine) const;
  bool HasCaretOnRow(int ALine, int ACoordY) const;
  void DoShowPos(TPoint APos, int AIndentHorz, int AIndentVert);
  void DoGotoCaret(int AEdge);
  void DoGotoPos(TPoint APos, TPoint APosEnd, int AIndentHorz, int AIndentVert, bool AProcessMessages);
  void AddCaretsColumnToPoint(int AX, int AY);
  // Unfolds every folded range holding the line; the folding layer plugs in
  // here (without fold ranges there is nothing to unfold).
  virtual void DoUnfoldLine(int ALine);

  // ---- Caret list operations ----
  void DoCaretSingle(int AX, int AY, int AEndX = -1, int AEndY = -1) { FModel->DoCaretSingle(AX, AY, AEndX, AEndY); }
  void DoCaretSingleAtPos(int AX, int AY, bool AClearSelection) { FModel->DoCaretSingleAtPos(AX, AY, AClearSelection); }
  void DoCaretSingleAsIs() { FModel->DoCaretSingleAsIs(); }
  void DoCaretsDeleteOnSameLines() { Carets.DeleteOnSameLines(); }
  void SortCarets() { Carets.Sort(); }
  void AssignCarets(const TKwCarets& ACarets) { FModel->AssignCarets(ACarets); }
  // Adds a caret without selection at the position, or removes the caret
  // there unless it is the only one; the list stays sorted and joined.
  void ToggleCaretAtPos(int AX, int AY) { FModel->ToggleCaretAtPos(AX, AY); }
  void ExtendCaretsVertically(bool ADown, int ALines) { FModel->ExtendCaretsVertically(ADown, ALines); }
  int FindCaretSelectingPos(TPoint APos) const { return Carets.IndexOfCaretSelectingPos(APos.X, APos.Y); }
  bool CollapseSelectionToEdge(bool ALeft) { return FModel->CollapseSelectionToEdge(ALeft); }
  void DoCaretsFixIncorrectPos() { FModel->DoCaretsFixIncorrectPos(); }
  void FixCaretsInFolds() { FModel->FixCaretsInFolds(); }
  void ShiftCaretsAfterEdit(int AX, int AY, int AShiftX, int AShiftY, TPoint APosAfter, int AShiftBelowX) {
    FModel->ShiftCaretsAfterEdit(AX, AY, AShiftX, AShiftY, APosAfter, AShiftBelowX);
  }
  void ShowCaretsNow();
  bool IsCaretHiddenUnfocused() const;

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
  // Whether the link expression could not be compiled (links are then off).
  bool LinkRegexFailed() const { return FLinkState == cLinkFailed; }

  // ---- Painting (line colours, text rows, gutter, ruler, carets) ----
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

  // How many wrap rows the last update re-split (a full rebuild counts every
  // row); lets tests and benchmarks see which path ran.
  int WrapRowsBuiltLastUpdate() const { return FRows->RowsBuiltLastUpdate(); }

#include "editor/syn_edit_commands.inc"

 private:
  enum TLinkState : uint8_t { cLinkNotCompiled, cLinkReady, cLinkFailed };

  void RestartBlinking();
  void StopBlinking();
  // Geometry helpers.
  int RowAt(TPoint APos) const;
  // Pixel width of characters at the start of a row.
  int RowPixelWidth(std::u16string_view APiece) const;
  int ColumnAtPixelInRow(int ARow, int APx, bool& AAfterEnd) const;
  void ScrollRowNearBottom(int ARow, int AIndentVert);
  void SetLineTopRow(int ALine);
  void OnPlatformScroll(TScrollBarKind AKind, TScrollCode ACode, int APos);
  void OnCustomScrollbarChange(TKwScroll& ABar);
  void LayoutRects(TCanvas& C);
  // Painting helpers.
  void EnsureBitmap();
  void DoPaintGutterOfRow(TCanvas& C, int ALine, int ATop, bool AFirstRow, bool ALineWithCaret);
  // Whether it filled anything.
  bool DoPaintSelectionBeyondText(TCanvas& C, const TRect& ARect, TPixelPoint ACharSize, int ALine, int ATop,
                                  int ATextStart, int AScrollPos, bool AEolSelected);
  void DoPaintGap(TCanvas& C, const TRect& ARect, const TKwSynGapItem& AGap);
  void DoPaintMargins(TCanvas& C);
  void DoPaintMarkers(TCanvas& C);
  void DoPaintCaretBlink();
  const std::u16string& PaintLineText(int ALine);
  int64_t RowWidthInCells(int ALine, int ACharIndex, std::u16string_view APiece, int ATabSize,
                          std::vector<int64_t>& AScratch);

  TPlatformServices FServices;
  mutable std::vector<int64_t> FCellOffsets;  // scratch of the geometry code
  std::unique_ptr<TTimer> FTimerBlink, FTimerScroll, FTimerNiceScroll;
  std::unique_ptr<TRasterImage> FBitmap;
  bool FPainting = false;
  bool FHintShown = false;           // the scroll hint is up
  bool FScrollEventPending = false;  // raised once the paint is over
  int FPaintLineIndex = -1;          // the line last fetched by the paint
  TColor FFilledWith = clNone;       // the colour the whole picture was just filled with
  TKwShortTextWriter FShortText;     // numbers, ruler marks, line-end names
  struct TRowWidth {
    int Line, CharIndex;
    size_t Length;
    int Generation;  // FHiliteCacheResets when measured
    int TabSize;
    int64_t Cells;
  };
  std::vector<TRowWidth> FRowWidths;  // of long rows, newest last
  std::u16string FPaintLineText;
  bool FOneLine = false;

  std::unique_ptr<TKwLinkFinder> FLinkFinder;
  TLinkState FLinkState = cLinkNotCompiled;
  int FHiliteCacheResets = 0;
};

}  // namespace palimpa
