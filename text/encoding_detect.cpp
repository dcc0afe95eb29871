// Encoding detection: byte-order marks and the UTF-8 lead/continuation test.
#include "text/encoding_detect.h"

#include <cstring>

namespace palimpa {

namespace {

// Continuation bytes a lead byte announces (for bytes >= 0xC0).
int ContinuationCount(unsigned char b) {
  // The tests run upwards, so each needs only its upper bound: 0xE2 fails the first and gives 2.
  if (b < 0xE0) return 1;
  if (b < 0xF0) return 2;
  if (b < 0xF8) return 3;
  if (b < 0xFC) return 4;
  return 5;
}

}  // namespace

bool IsBufferUtf8(std::string_view buffer, bool partialAllowed) {
  int pending = 0;
  bool seenMultiByte = false;
  for (unsigned char b : buffer) {
    if (b == 0) break;
    if (pending >= 1) {
      // An ASCII byte or a new lead byte inside an unfinished sequence ends the test.
      if (b < 0x80 || b > 0xBF) return false;
      seenMultiByte = true;
      --pending;
    } else if (b < 0x80) {
      pending = 0;
    } else if (b >= 0xC0) {
      pending = ContinuationCount(b);
    } else {
      // A continuation byte (80..BF) with no lead before it.
      return false;
    }
  }
  // A lead byte alone at the end fails even with partialAllowed, because only a continuation byte
  // sets seenMultiByte.
  return seenMultiByte && (partialAllowed || pending == 0);
}

bool IsBufferUtf8(const char* buffer, bool partialAllowed) {
  return IsBufferUtf8(std::string_view(buffer, std::strlen(buffer)), partialAllowed);
}

// A mark wins over the content test. That test allows a partial sequence because the head may end
// inside one: testSizeKb 4 looks at 4095 bytes.
DetectedEncoding DetectEncodingOfBytes(std::string_view head, uint64_t totalSize, int testSizeKb, bool fallbackUtf8) {
  DetectedEncoding r;
  // Set first, so it stands when the test fails, also for pure ASCII.
  r.Encoding = fallbackUtf8 ? cTextEncUtf8 : cTextEncAnsi;
  auto starts = [&](std::string_view bom) { return head.substr(0, bom.size()) == bom; };
  if (totalSize >= 3 && starts("\xEF\xBB\xBF")) {
    r = {cTextEncUtf8, 3, true};
  } else if (totalSize >= 2 && starts("\xFF\xFE")) {
    r = {cTextEncUtf16LE, 2, true};
  } else if (totalSize >= 2 && starts("\xFE\xFF")) {
    r = {cTextEncUtf16BE, 2, true};
  } else if (totalSize >= 15) {
    // Streams of 14 bytes or less are too short to tell.
    if (IsBufferUtf8(head.substr(0, DetectionHeadSize(testSizeKb)), true)) r.Encoding = cTextEncUtf8;
  }
  return r;
}

}  // namespace palimpa
