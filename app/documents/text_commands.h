// Application commands that work on one editor: tabs and spaces, bookmarked
// lines, the fold range at the caret and the folding state as text, markers
// dropped and collected at the caret, links, the automatic closing bracket,
// the replay of a recorded caret move, and small queries.
#pragma once

#include <string>
#include <string_view>

#include "editor/syn_edit.h"

namespace palimpa {

// What the commands need of an editor's fold ranges; the folding layer of
// the editor answers. Without one (null) an editor has no ranges.
class TEditorFoldRanges {
 public:
  virtual ~TEditorFoldRanges() = default;
  virtual int Count() const = 0;
  virtual int StartLine(int AIndex) const = 0;
  virtual bool Folded(int AIndex) const = 0;
  virtual void SetFolded(int AIndex, bool AFolded) = 0;
  // The first range of several lines that starts on ALine, -1 when none.
  virtual int RangeWithPlusAtLine(int ALine) const = 0;
};

// The editor's own fold ranges: folding through the editor, so the lines'
// marks and rows follow.
class TEditorOwnFoldRanges final : public TEditorFoldRanges {
 public:
  explicit TEditorOwnFoldRanges(TKwSynEdit& AEditor) : FEditor(AEditor) {}
  int Count() const override;
  int StartLine(int AIndex) const override;
  bool Folded(int AIndex) const override;
  void SetFolded(int AIndex, bool AFolded) override;
  int RangeWithPlusAtLine(int ALine) const override;

 private:
  TKwSynEdit& FEditor;
};

void EditorConvertTabsToSpaces(TKwSynEdit& Ed);
void EditorConvertLeadingSpacesToTabs(TKwSynEdit& Ed);

void EditorBookmarksPlaceCarets(TKwSynEdit& Ed);
void EditorBookmarksCopyLines(TKwSynEdit& Ed);
void EditorBookmarksDeleteLines(TKwSynEdit& Ed);

// AOp: 0 fold, 1 unfold, 2 toggle.
void EditorFoldRangeAtCaretLine(TKwSynEdit& Ed, TEditorFoldRanges* AFolds, int AOp);
// "3,10,": the start lines of the folded ranges, in range order.
std::string EditorGetFoldingString(const TEditorFoldRanges* AFolds);
void EditorSetFoldingString(TKwSynEdit& Ed, TEditorFoldRanges* AFolds, std::string_view AText);

void EditorMarkerDrop(TKwSynEdit& Ed);
void EditorMarkerGotoLast(TKwSynEdit& Ed, bool AAndDelete, int AIndentHorz, int AIndentVert);
void EditorMarkerClearAll(TKwSynEdit& Ed);
void EditorMarkerSwap(TKwSynEdit& Ed);

std::u16string EditorGetLinkAtCaret(TKwSynEdit& Ed);
// APoint in screen pixels; a link that begins with "www" gets "http://".
std::u16string EditorGetLinkAtScreenCoord(TKwSynEdit& Ed, TPixelPoint APoint);

// Run before the typed character ACh is inserted; true when it inserted the
// pair itself.
bool EditorAutoCloseBracket(TKwSynEdit& Ed, char16_t ACh);
// "dx,0" moves the caret dx columns; "x,dy" puts it at column x, dy lines
// away. ASelect keeps the old position as the selection end.
void EditorCaretShiftFromString(TKwSynEdit& Ed, std::string_view AText, bool ASelect);

bool EditorIsAfterSemicolonOrBrace(const TKwSynEdit& Ed, int AX, int AY);
char16_t EditorGetCharAtCaret(const TKwSynEdit& Ed);
void EditorFocus(TKwSynEdit& Ed);

}  // namespace palimpa
