// TKwTextSync: keeps the adapter's flat copy of a document (TKwStringBuffer)
// in step with the document's lines without copying the whole text per edit.
// The document announces every line it edits, adds or deletes, in the order
// of single line operations (batched edits announce the same stream); from
// that stream the sync knows which lines before and after the edit are the
// same text as before, and replaces only the lines between them.
#pragma once

#include <cstdint>
#include <limits>

#include "text/text_types.h"

namespace palimpa {

class TKwStrings;
class TKwStringBuffer;

class TKwTextSync {
 public:
  // One line change as the document announces it: an edited line, a line
  // just added at ALine, a line about to go from ALine, or every line gone.
  void NoteChange(int32_t ALine, TKwLineChangeKind AKind);
  // The next Apply copies the whole text (another document, a lost stream).
  void MarkFull() { FFull = true; }
  bool Dirty() const { return FFull || FFirst != cNone; }

  // What Apply did.
  struct TResult {
    bool Changed = false;
    bool Full = false;      // the whole text was set up again
    int32_t FirstLine = 0;  // the first line whose text may differ
  };
  // Brings ABuffer to ADoc's text: only the changed lines, or the whole text
  // when the stream does not describe the change (every line gone, another
  // document, line counts that do not agree). Afterwards nothing is pending.
  TResult Apply(const TKwStrings& ADoc, TKwStringBuffer& ABuffer);

  // How often the whole text was copied (a document of 100 MB must not pay
  // that per keystroke).
  int FullReloads() const { return FFullReloads; }

 private:
  static constexpr int32_t cNone = std::numeric_limits<int32_t>::max();

  bool FFull = true;
  // The document's line count as the changes heard so far leave it; -1
  // until a change is heard after the last Apply (then it starts from the
  // buffer's count).
  int32_t FCount = -1;
  int32_t FBaseCount = 0;  // the buffer's line count at the last Apply
  // Lines before FFirst, and the last FTail lines, are the text the buffer
  // holds (cNone: no change heard).
  int32_t FFirst = cNone;
  int32_t FTail = cNone;
  int FFullReloads = 0;
};

}  // namespace palimpa
