// The adapter's flat copy of a document, brought up to date line by line.
#include "lexer/adapter/text_sync.h"

#include <algorithm>
#include <string>

#include "text/line_store.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

namespace palimpa {

void TKwTextSync::NoteChange(int32_t ALine, TKwLineChangeKind AKind) {
  if (AKind == cLineChangeAllCleared || ALine < 0) {
    FFull = true;
    return;
  }
  if (FFull) return;  // the whole text is copied anyway
  if (FCount < 0) FCount = FBaseCount;
  // The lines after the changed one are the ones the buffer ends with.
  int32_t after = 0;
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
      after = -1;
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

TKwTextSync::TResult TKwTextSync::Apply(const TKwStrings& ADoc, TKwStringBuffer& ABuffer) {
  TResult result;
  const int32_t newLines = ADoc.Count();
  const int32_t oldLines = ABuffer.Count() > 0 ? ABuffer.Count() - 1 : 0;
  if (!FFull && FFirst == cNone && oldLines == newLines) return result;

  bool replaced = false;
  if (!FFull && FFirst != cNone && FCount == newLines && oldLines == FBaseCount) {
    const int32_t first = FFirst;
    const int32_t oldCount = oldLines - FTail - first;
    const int32_t newCount = newLines - FTail - first;
    if (oldCount >= 0 && newCount >= 0) {
      ABuffer.ReplaceLines(first, oldCount, newCount, [&](int32_t AIndex, std::u16string& AOut) {
        AppendUtf8ToUtf16(ADoc.GetLineUtf8(first + AIndex), AOut);
      });
      result.FirstLine = first;
      replaced = true;
    }
  }
  if (!replaced) {
    ABuffer.SetupFromStrings(ADoc);
    ++FFullReloads;
    result.Full = true;
    result.FirstLine = 0;
  }
  result.Changed = true;
  FFull = false;
  FFirst = FTail = cNone;
  FCount = -1;
  FBaseCount = newLines;
  return result;
}

}  // namespace palimpa
