// The reading half of a text load, apart from the buffer it fills: bytes
// from a source, detected and decoded to UTF-8, split into line records.
// TKwStrings::LoadFromFile and LoadFromStream run it with the real limits;
// tests run it with small ones.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "text/encoding_detect.h"
#include "text/line_item.h"
#include "text/text_types.h"

namespace palimpa {

// Positions, line numbers and UTF-16 lengths are 32-bit: a load takes fewer
// than 2^31 bytes after the byte-order mark.
constexpr uint64_t cMaxLoadBytes = (uint64_t(1) << 31) - 1;
// A line record keeps its UTF-8 byte length in 32 bits. (A load under
// cMaxLoadBytes can decode to longer lines: a code page turns one byte into
// up to three.)
constexpr uint64_t cMaxLineBytes = std::numeric_limits<uint32_t>::max();

struct LoadLimits {
  uint64_t MaxBytes = cMaxLoadBytes;
  uint64_t MaxLineBytes = cMaxLineBytes;
};

// Where a load reads from.
class LoadSource {
 public:
  virtual ~LoadSource() = default;
  // The size the source reports (0 when unknown): a hint only, reading goes
  // on to the end.
  virtual uint64_t SizeHint() const = 0;
  // Up to n bytes; 0 at the end. Throws on a read error.
  virtual size_t Read(char* buf, size_t n) = 0;
};

struct LoadSettings {
  TKwTextEncoding Encoding = cTextEncUtf8;  // used as it is when !Detect
  bool Detect = true;
  bool FallbackUtf8 = true;
  int TestSizeKb = 16;
  std::string CodePage;
  // Progress is reported only for sources of at least this many bytes.
  uint64_t ProgressMinBytes = 0;
};

struct LoadedText {
  // The UTF-8 bytes the lines borrow; held by pointer so that they never
  // move (a short string would, with the string).
  std::unique_ptr<std::string> Arena = std::make_unique<std::string>();
  std::vector<TKwStringItem> Lines;
  DetectedEncoding Detected;  // with Detect; else Encoding with no mark
  uint64_t SourceBytes = 0;   // bytes read, mark included
};

// Reads the source to its end, decodes and splits it. progress (optional)
// gets the UTF-8 bytes split so far and their total, line by line. Throws
// std::range_error when the bytes after the mark or one decoded line pass a
// limit, std::runtime_error for decoding problems; nothing is kept then.
LoadedText ReadLoadedText(LoadSource& source, const LoadSettings& settings, const LoadLimits& limits = {},
                          const std::function<void(uint64_t done, uint64_t total)>& progress = {});

}  // namespace palimpa
