// TKwBufferSync: keeps a flat text buffer (TKwStringBuffer) in step with a
// document's lines from the stream of line changes the document announces,
// so that a one-character edit of a 100 MB document costs its line, not a
// copy of the whole text. From the stream it knows how many lines at the
// start and at the end are still the text the buffer holds, and replaces
// only the lines between them.
#pragma once

#include <cstdint>
#include <limits>

#include "text/text_types.h"

namespace palimpa {

class TKwStrings;
class TKwStringBuffer;

class TKwBufferSync {
 public:
  // One line change as the document announces it: an edited line (told
  // before or after its text changes), a line just added at ALine, a line
  // about to go from ALine, or every line gone.
  void NoteChange(int32_t ALine, TKwLineChangeKind AKind);
  // The next Apply copies the whole text (another document, a lost stream).
  void MarkFull() { FFull = true; }
  bool Dirty() const { return FFull || FFirst != cNone; }

  // The caller brought the buffer to the document's text itself (ALineCount
  // lines): what was heard so far is done.
  void MarkSynced(int32_t ALineCount);

  // What an update did.
  struct TResult {
    bool Changed = false;   // the buffer's text may differ from before
    bool Full = false;      // the whole text was copied
    int32_t FirstLine = 0;  // the first line whose text may differ
    // The last TailLines lines are the text the buffer ended with before
    // (0 after a whole copy).
    int32_t TailLines = 0;
  };
  // Brings ABuffer to ADoc's text: only the changed lines, or the whole text
  // when the stream does not describe the change (every line gone, another
  // document, line counts that disagree). Afterwards nothing is pending.
  TResult Update(const TKwStrings& ADoc, TKwStringBuffer& ABuffer);
  // The same; returns whether the whole text was copied.
  bool Apply(const TKwStrings& ADoc, TKwStringBuffer& ABuffer) { return Update(ADoc, ABuffer).Full; }

  // How often the whole text was copied (a document of 100 MB must not pay
  // that per keystroke).
  int FullCopies() const { return FFullCopies; }

 private:
  static constexpr int32_t cNone = std::numeric_limits<int32_t>::max();

  bool FFull = true;
  // The document's line count as the changes heard so far leave it; -1
  // until a change is heard after the last Apply.
  int32_t FCount = -1;
  int32_t FBaseCount = 0;  // the buffer's line count at the last Apply
  // Lines before FFirst, and the last FTail lines, are the text the buffer
  // holds (cNone: no change heard).
  int32_t FFirst = cNone;
  int32_t FTail = cNone;
  int FFullCopies = 0;
};

}  // namespace palimpa
