// Encoding detection of a text file: byte-order mark, then a UTF-8 test over
// the first kilobytes, then a fallback.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/text_types.h"

namespace palimpa {

// The UTF-8 test over the bytes up to the first zero byte (or the end of the
// view): true only when a multi-byte sequence was seen and no byte broke the
// lead/continuation pattern; a sequence cut off by the end passes when
// partialAllowed. Pure ASCII is not UTF-8 by this test. Lead bytes F8..FF
// announce 4 and 5 continuation bytes; over-long forms are not rejected.
bool IsBufferUtf8(std::string_view buffer, bool partialAllowed);
// The same over a zero-terminated buffer.
bool IsBufferUtf8(const char* buffer, bool partialAllowed);

struct DetectedEncoding {
  TKwTextEncoding Encoding = cTextEncUtf8;
  int BomLength = 0;
  bool WithBom = false;
};

// Detection over the first bytes of a stream (head: at least the first
// testSizeKb * 1024 - 1 bytes, or all of it when shorter) whose whole size is
// totalSize. testSizeKb 0 counts as 1.
DetectedEncoding DetectEncodingOfBytes(std::string_view head, uint64_t totalSize, int testSizeKb, bool fallbackUtf8);

// How many leading bytes detection looks at.
inline uint64_t DetectionHeadSize(int testSizeKb) { return uint64_t(testSizeKb <= 0 ? 1 : testSizeKb) * 1024 - 1; }

}  // namespace palimpa
