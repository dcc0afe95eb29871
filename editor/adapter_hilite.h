// The highlight adapter interface through which an editor asks for the
// colours of its rows and reports text changes, caret moves and scrolling
// (the base does nothing, so an editor with it shows plain text), and the
// editor's cache of computed rows.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "editor/line_parts.h"
#include "editor/multicast.h"

namespace palimpa {

class TKwSynEdit;

class TKwAdapterHilite {
 public:
  TKwAdapterHilite() = default;
  virtual ~TKwAdapterHilite() = default;
  TKwAdapterHilite(const TKwAdapterHilite&) = delete;
  TKwAdapterHilite& operator=(const TKwAdapterHilite&) = delete;

  // The application's switch for colours that follow the caret.
  bool DynamicHiliteEnabled = true;
  // Dynamic highlighting is off for documents with more lines.
  int DynamicHiliteMaxLines = 1000;
  // Set by a lexer adapter when a lexer is assigned.
  bool DynamicHiliteSupportedInCurrentSyntax = true;
  // Raised when a parse has finished and its colours and ranges are in
  // place: the editors showing the document repaint, panels (code tree,
  // minimap) refresh.
  TKwMulticast<> ParseDone;

  bool IsDynamicHiliteActive(int ALineCount) const {
    return DynamicHiliteEnabled && DynamicHiliteSupportedInCurrentSyntax && ALineCount <= DynamicHiliteMaxLines;
  }

  // Attaching is the application's call (null detaches every editor).
  virtual void AttachEditor(TKwSynEdit* /*AEditor*/) {}
  // After each text change, right after the editor emptied its row cache.
  virtual void EditorTextChanged(TKwSynEdit& /*AEditor*/) {}
  // The parts of a painted row: ACharIndex is the 1-based index of the row's
  // first character in the line, ALineLen the row's length. May set the
  // colour of the area after the end of the line.
  virtual void CalcLineColors(TKwSynEdit& /*AEditor*/, TKwLineParts& /*AParts*/, int /*ALineIndex*/, int /*ACharIndex*/,
                              int /*ALineLen*/, TColor& /*AColorAfterEol*/) {}
  // The colour at text position (AX column, AY line).
  virtual void CalcPosColor(TKwSynEdit& /*AEditor*/, int /*AX*/, int /*AY*/, TColor& /*AColor*/) {}
  virtual void EditorCaretsMoved(TKwSynEdit& /*AEditor*/) {}
  virtual void EditorScrolled(TKwSynEdit& /*AEditor*/) {}
  // At the start of each text pass of a paint, before the first row.
  virtual void EditorBeforeCalcColors(TKwSynEdit& /*AEditor*/) {}
};

// Rows computed by the adapter, newest first, keyed by (line, first
// character, length). Used only while dynamic highlighting is off; the owner
// empties it whenever text or colours change, since the key holds neither.
// Items keep only the used parts (the rest of a row's array is zero).
class TKwAdapterHiliteCache {
 public:
  int MaxCount = 200;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Stores nothing while disabled or when AParts is empty; evicts the item
  // added first when full.
  void Add(int ALineIndex, int ACharIndex, int ALineLen, const TKwLineParts& AParts, TColor AColorAfterEol);
  // Copies a cached row out; a hit does not move the item.
  bool Get(int ALineIndex, int ACharIndex, int ALineLen, TKwLineParts& AParts, TColor& AColorAfterEol) const;

 private:
  struct TItem {
    int32_t LineIndex, CharIndex, LineLen;
    TColor ColorAfterEol;
    std::vector<TKwLinePart> Parts;
  };
  std::deque<TItem> FItems;  // newest first
  bool FEnabled = false;
};

}  // namespace palimpa
