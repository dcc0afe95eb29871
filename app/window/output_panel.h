// TOutputList: an output-like list of the bottom panel (Output, Validate, a
// log panel of a plug-in) with the properties that say how its lines name
// file positions. It draws the lines that name one in the theme's hot-key
// colour, reads them as positions, and takes the list's keys (copying,
// clearing). Opening a line's file is the window's (ListboxOutClick).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/window/output_line.h"
#include "platform/base/keys.h"
#include "widgets/listbox.h"

namespace palimpa {

class TCanvas;
class TClipboard;

class TOutputList {
 public:
  // Hooks the list's drawing and keys (AList outlives this).
  explicit TOutputList(TKwListbox& AList);
  TOutputList(const TOutputList&) = delete;
  TOutputList& operator=(const TOutputList&) = delete;

  TKwListbox& List() const { return FList; }
  // Set by plug-ins; empty at start (no line names a file).
  TAppPanelProps Props;
  // When set, the record the lines are read with instead (a plug-in's log
  // panel keeps its own); null: no line names a file.
  std::function<const TAppPanelProps*()> PropsOf;

  // The position line AIndex names (none for an index out of range).
  TOutputPosition PositionOf(int AIndex);
  void DrawItem(TCanvas& C, int AIndex, const TRect& ARect);
  // Esc: the focus to the text; with a line selected Ctrl+C copies all
  // lines and Ctrl+D the selected one; Ctrl+Delete empties the list;
  // Delete (with Ctrl or not) then fits the row count and the selection to
  // the lines. Handled keys come back as 0.
  void KeyDown(uint16_t& AKey, TShiftState AShift);

  // How the keys reach outside the list.
  std::function<TClipboard*()> Clipboard;
  std::function<void()> FocusEditor;
  // How often the list's expression was compiled.
  int Compilations() const { return FParser.Compilations(); }

 private:
  TKwListbox& FList;
  TOutputLineParser FParser;
};

}  // namespace palimpa
