// The editor's published options, colours and font: how the editor looks
// and behaves, as the application sets it. The editor control derives from
// it, and its collaborators (edit model, painters, command runner) read
// the options through it without reaching the editor.
//
// Options whose writers do more than store (rebuild the wrap table, restart
// caret blinking) keep their value here behind a reader; the writers are
// the editor's (TKwSynEdit::SetOpt...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_colors.h"
#include "editor/editor_types.h"
#include "editor/scroll_bar.h"
#include "platform/base/cursors.h"
#include "platform/base/font.h"

namespace palimpa {

// Collaborators such as the edit model keep a const reference to this object, so they see a
// changed option at their next read, and the object must outlive them. Assigning a public field
// runs no code and tells nobody. An option whose change has to trigger further work therefore
// belongs among the protected values, with only a reader here.
class TKwEditorOptions {
 public:
  // ---- Appearance ----
  TKwSynEditColors Colors;
  TFont Font{cDefaultMonospaceFont, 9};
  // Extra pixels added to the measured cell (OptCharSpacingX, OptCharSpacingY).
  TPixelPoint CharSpacing{0, 1};
  // Extra margin columns (OptMarginString).
  std::vector<int> Margins;
  TCursor CursorText = crIBeam;    // over the text
  TCursor CursorBm = crHandPoint;  // over the bookmark band
  bool WantTabs = true;
  bool WantReturns = true;

  // ---- Options with writers on the editor ----
  int OptTabSize() const { return FOptTabSize; }
  // The readers return the stored value directly and compute nothing, so they can be called for
  // every row or character.
  TKwSynWrapMode OptWrapMode() const { return FOptWrapMode; }
  bool OptWrapIndented() const { return FOptWrapIndented; }
  int OptMarginRight() const { return FOptMarginRight; }
  // This and the next reader have no value of their own: they give the two halves of the public
  // CharSpacing, so an assignment to that field shows here at once.
  int OptCharSpacingX() const { return CharSpacing.X; }
  int OptCharSpacingY() const { return CharSpacing.Y; }
  bool OptMinimapVisible() const { return FOptMinimapVisible; }
  bool OptMicromapVisible() const { return FOptMicromapVisible; }
  // The extra margin columns joined by single spaces.
  std::string OptMarginString() const;
  TKwScrollArrowsKind OptScrollbarsNewArrowsKind() const { return FOptScrollbarsNewArrowsKind; }
  TKwSynCaretShape OptCaretShape() const { return FOptCaretShape; }
  TKwSynCaretShape OptCaretShapeOvr() const { return FOptCaretShapeOvr; }
  TKwSynCaretShape OptCaretShapeRO() const { return FOptCaretShapeRO; }
  bool OptCaretBlinkEnabled() const { return FOptCaretBlinkEnabled; }
  bool OptFoldEnabled() const { return FOptFoldEnabled; }
  // Returns a reference to the stored string, not a copy. A caller that needs the old expression
  // after the option changes must copy it first.
  const std::u16string& OptShowURLsRegex() const { return FOptShowURLsRegex; }

  // ---- Plain options ----
  bool OptTabSpaces = false;
  // The edit model hands this to GetWordExtent and SeekWordBoundary, so it affects selecting
  // words, widening a selection to whole words and reading the current word alike.
  std::u16string OptWordChars;
  int OptTextOffsetLeft = 0, OptTextOffsetTop = 0, OptTextOffsetFromLine = 0;
  std::u16string OptTextHint;
  TFontStyles OptTextHintFontStyle = fsItalic;
  bool OptTextHintCenter = false;
  TKwFoldStyle OptFoldStyle = cFoldHereWithTruncatedText;
  bool OptUnprintedVisible = true, OptUnprintedSpaces = true, OptUnprintedEnds = true, OptUnprintedEndsDetails = true,
       OptUnprintedEof = true;
  bool OptCaretVirtual = true;
  bool OptCaretStopUnfocused = true;
  bool OptCaretPreferLeftSide = true;
  // The default is not the enumeration's zero value, so the initialiser matters: a zeroed field
  // would mean cPasteCaretNoChange.
  TKwPasteCaret OptCaretPosAfterPasteColumn = cPasteCaretColumnRight;
  int OptMarkersSize = 4;
  bool OptShowCurLine = false, OptShowCurLineMinimal = true, OptShowCurLineOnlyFocused = false,
       OptShowCurColumn = false, OptShowFullSel = false, OptShowFullHilite = true, OptShowURLs = true;
  TKwLineStyle OptShowStapleStyle = cLineStyleSolid;
  int OptShowStapleIndent = -1, OptShowStapleWidthPercent = 100;
  bool OptShowIndentLines = true, OptShowGutterCaretBG = true, OptShowScrollHint = false;
  bool OptGutterVisible = true;
  int OptGutterPlusSize = 4;
  bool OptGutterShowFoldAlways = true, OptGutterShowFoldLines = true, OptGutterShowFoldLinesAll = false;
  TKwGutterIconsKind OptGutterIcons = cGutterIconsPlusMinus;
  bool OptNumbersAutosize = true;
  TKwAlignment OptNumbersAlignment = taRightJustify;
  int OptNumbersFontSize = 0;
  TKwSynNumbersStyle OptNumbersStyle = cNumbersEach5th;
  bool OptNumbersShowFirst = true, OptNumbersShowCarets = false;
  // A string rather than a single char16_t, so it can also hold a character that takes a surrogate
  // pair.
  std::u16string OptNumbersSkippedChar = u".";
  int OptNumbersIndentLeft = 5, OptNumbersIndentRight = 5;
  bool OptRulerVisible = true;
  int OptRulerSize = 20, OptRulerFontSize = 8, OptRulerMarkSizeSmall = 3, OptRulerMarkSizeBig = 7,
      OptRulerTextIndent = 0;
  bool OptBorderVisible = false;
  int OptMinimapCharWidth = 0;
  bool OptMinimapShowSelBorder = false, OptMinimapShowSelAlways = true, OptMinimapAtLeft = false;
  int OptMicromapWidth = 30;
  bool OptScrollbarsNew = false, OptAllowScrollbarVert = true, OptAllowScrollbarHorz = true, OptLastLineOnTop = false;
  bool OptAllowZooming = true, OptAllowReadOnly = true;
  bool OptAutoIndent = true;
  TKwAutoIndentKind OptAutoIndentKind = cIndentAsIs;
  int OptIndentSize = 2;
  bool OptIndentKeepsAlign = true;
  int OptMaxLinesToCountUnindent = 100;
  bool OptOverwriteSel = true, OptOverwriteAllowedOnPaste = false, OptCopyLinesIfNoSel = true,
       OptCutLinesIfNoSel = false, OptPasteAtEndMakesFinalEmptyLine = true;
  bool OptUndoGrouped = true;
  bool OptSavingForceFinalEol = false, OptSavingTrimSpaces = false;
  bool OptKeyBackspaceUnindent = true, OptKeyPageKeepsRelativePos = true, OptKeyUpDownNavigateWrapped = true,
       OptKeyHomeEndNavigateWrapped = true, OptKeyUpDownKeepColumn = true;
  TKwPageUpDownSize OptKeyPageUpDownSize = cPageSizeFullMinus1;
  bool OptKeyLeftRightSwapSel = true, OptKeyLeftRightSwapSelAndSelect = false, OptKeyHomeToNonSpace = true,
       OptKeyEndToNonSpace = true, OptKeyTabIndents = true;
  bool OptMouseEnableAll = true, OptMouseEnableNormalSelection = true, OptMouseEnableColumnSelection = true,
       OptMouseDownForPopup = false, OptMouseHideCursorOnType = false, OptMouse2ClickSelectsLine = false,
       OptMouse3ClickSelectsLine = true, OptMouse2ClickDragSelectsWords = true, OptMouseDragDrop = true,
       OptMouseNiceScroll = true, OptMouseRightClickMovesCaret = false, OptMouseGutterClickSelectsLine = true,
       OptMouseWheelScrollVert = true, OptMouseWheelScrollHorz = true;
  int OptMouseWheelScrollHorzColumns = 30;
  bool OptMouseWheelWithCtrlChangeSize = true;

 protected:
  // Protected, so an options object exists only as the base part of a derived class such as the
  // editor.
  TKwEditorOptions();
  // Not virtual, but being protected it keeps outside code from deleting a derived object through
  // a pointer to this class.
  ~TKwEditorOptions() = default;
  // Deleting the copy operations here also stops a derived class from getting implicit ones.
  // Assigning a whole set of options at once would change the protected values without going
  // through their writers.
  TKwEditorOptions(const TKwEditorOptions&) = delete;
  TKwEditorOptions& operator=(const TKwEditorOptions&) = delete;

  // The edit model passes this to each conversion between columns and character indexes. Its
  // cached block range also stores the tab size it was found with, so a change here makes that
  // range be found again without any notice.
  int FOptTabSize = 8;
  // cWrapOn is 1, while the enumeration's zero value is cWrapOff, so leaving out the initialiser
  // would not give the same default.
  TKwSynWrapMode FOptWrapMode = cWrapOn;
  bool FOptWrapIndented = true;
  int FOptMarginRight = 80;
  bool FOptMinimapVisible = false;
  bool FOptMicromapVisible = false;
  TKwScrollArrowsKind FOptScrollbarsNewArrowsKind = asaArrowsNormal;
  TKwSynCaretShape FOptCaretShape = cCaretShapeVertPixels1;
  TKwSynCaretShape FOptCaretShapeOvr = cCaretShapeFull;
  TKwSynCaretShape FOptCaretShapeRO = cCaretShapeHorzPixels1;
  bool FOptCaretBlinkEnabled = true;
  bool FOptFoldEnabled = true;
  // Has no initialiser here because the constructor fills it from cDefaultURLsRegex, which is only
  // declared further down. The string is a copy of its own, so changing it leaves the shared
  // default as it is.
  std::u16string FOptShowURLsRegex;
};

// The default link expression (addresses starting with a scheme or "www.").
extern const std::u16string_view cDefaultURLsRegex;

}  // namespace palimpa
