// TKwBufferSync (buffer_sync.h).
#include "text/buffer_sync.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "text/line_store.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

namespace palimpa {

void TKwBufferSync::NoteChange(int32_t ALine, TKwLineChangeKind AKind) {
  if (AKind == cLineChangeAllCleared || ALine < 0) {
    FFull = true;
    return;
  }
  if (FFull) return;  // the whole text is copied anyway
  if (FCount < 0) FCount = FBaseCount;
  // How many lines follow the changed one: those the buffer ends with.
  int32_t after = -1;
  switch (AKind) {
    case cLineChangeEdited:
      after = FCount - ALine - 1;
      break;
    case cLineChangeAdded:  // told once the line is in
      ++FCount;
      after = FCount - ALine - 1;
      break;
    case cLineChangeDeleted:  // told while the line is still there
      after = FCount - ALine - 1;
      --FCount;
      break;
    default:
      break;
  }
  if (after < 0) {
    // A line that is not there by the count heard so far: the stream and the
    // buffer disagree, so the next copy is a whole one.
    FFull = true;
    return;
  }
  FFirst = std::min(FFirst, ALine);
  FTail = std::min(FTail, after);
}

void TKwBufferSync::MarkSynced(int32_t ALineCount) {
  FFull = false;
  FFirst = FTail = cNone;
  FCount = -1;
  FBaseCount = ALineCount;
}

TKwBufferSync::TResult TKwBufferSync::Update(const TKwStrings& ADoc, TKwStringBuffer& ABuffer) {
  TResult result;
  const int32_t newLines = ADoc.Count();
  const int32_t oldLines = ABuffer.Count() > 0 ? ABuffer.Count() - 1 : 0;
  bool replaced = !FFull && FFirst == cNone && oldLines == newLines;
  result.TailLines = newLines;
  if (!replaced && !FFull && FFirst != cNone && FCount == newLines && oldLines == FBaseCount) {
    const int32_t first = FFirst;
    const int32_t oldCount = oldLines - FTail - first;
    const int32_t newCount = newLines - FTail - first;
    if (oldCount >= 0 && newCount >= 0) {
      try {
        ABuffer.ReplaceLines(first, oldCount, newCount, [&](int32_t AIndex, std::u16string& AOut) {
          AppendUtf8ToUtf16(ADoc.GetLineUtf8(first + AIndex), AOut);
        });
        replaced = true;
        result.Changed = true;
        result.FirstLine = first;
        result.TailLines = FTail;
      } catch (const std::runtime_error&) {
        // The buffer is as it was: the whole copy below mends it.
      }
    }
  }
  if (!replaced) {
    ABuffer.SetupFromStrings(ADoc);
    ++FFullCopies;
    result = TResult{true, true, 0, 0};
  }
  MarkSynced(newLines);
  return result;
}

}  // namespace palimpa
