// Loading and saving of TKwStrings: encoding detection, decoding to the UTF-8
// the lines are kept in (a UTF-8 file is kept as read, other encodings are
// decoded piece by piece), splitting it in place, encoding on save, and
// filling a buffer from one UTF-16 string.
//
// A load reads and decodes everything before it touches the buffer, and
// builds the new line list on the side: a failed load (read error, size
// limit, unknown code page, an exception from OnLoadProgress) leaves the
// buffer and its undo lists as they were.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "platform/base/file_access.h"
#include "platform/base/memory_advice.h"
#include "text/encoding_detect.h"
#include "text/line_splitter.h"
#include "text/line_store.h"
#include "text/text_codec.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Positions and lengths are 32-bit, so loads stop below 2^31 bytes.
constexpr uint64_t cMaxLoadSize = uint64_t(1) << 31;

size_t CountByte(std::string_view s, char c) {
  size_t count = 0;
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    const void* q = std::memchr(p, c, size_t(end - p));
    if (!q) break;
    ++count;
    p = static_cast<const char*>(q) + 1;
  }
  return count;
}

// A stream of this size cannot be loaded whatever its mark: refuse it before
// reading gigabytes.
void CheckLoadSize(uint64_t streamSize) {
  if (streamSize >= cMaxLoadSize + 3)
    throw std::range_error("File too large to load: " + std::to_string(streamSize) + " bytes");
}

// Raw bytes read per step when a file is decoded piece by piece.
constexpr size_t cChunkSize = size_t(1) << 20;

// The decoded text of a load, not yet in any buffer.
struct DecodedText {
  // The arena: lines lie in [Start, size()). Held by pointer so that the
  // bytes do not move (a short string would, with the string).
  std::unique_ptr<std::string> Arena = std::make_unique<std::string>();
  size_t Start = 0;  // bytes of the byte-order mark left in the arena
  uint64_t StreamSize = 0;
  DetectedEncoding Detected;
  bool Detect = false;
};

struct LoadSettings {
  TKwTextEncoding Encoding;
  bool Detect;
  bool FallbackUtf8;
  int TestSizeKb;
  const std::string& CodePage;
};

// Reads up to n bytes from the stream into buf; returns how many.
size_t ReadSome(std::istream& stream, char* buf, size_t n) {
  stream.read(buf, std::streamsize(n));
  if (stream.bad()) throw std::runtime_error("Cannot read the stream");
  return size_t(stream.gcount());
}

// Reads the stream and decodes it. UTF-8 is read whole into the arena and
// kept as it is; other encodings are read and decoded piece by piece.
DecodedText ReadAndDecode(std::istream& stream, const LoadSettings& set) {
  DecodedText d;
  stream.clear();
  stream.seekg(0, std::ios::end);
  std::streamoff endPos = stream.tellg();
  stream.seekg(0, std::ios::beg);
  const bool seekable = endPos >= 0 && bool(stream);
  if (!seekable) stream.clear();
  if (seekable) CheckLoadSize(uint64_t(endPos));

  // The first piece: enough for detection. An unseekable stream is read
  // whole here (its size is known only at its end).
  std::string head;
  if (seekable) {
    head.resize(size_t(
        std::min<uint64_t>(uint64_t(endPos), std::max<uint64_t>(cChunkSize, DetectionHeadSize(set.TestSizeKb)))));
    head.resize(ReadSome(stream, head.data(), head.size()));
  } else {
    char buf[65536];
    size_t got;
    while ((got = ReadSome(stream, buf, sizeof buf)) > 0) head.append(buf, got);
  }
  const uint64_t size = seekable ? std::max<uint64_t>(uint64_t(endPos), head.size()) : head.size();
  d.StreamSize = size;
  d.Detect = set.Detect;
  TKwTextEncoding encoding = set.Encoding;
  if (set.Detect) {
    d.Detected = DetectEncodingOfBytes(head, size, set.TestSizeKb, set.FallbackUtf8);
    encoding = d.Detected.Encoding;
  } else {
    d.Detected.Encoding = encoding;
  }
  CheckEncoding(encoding);
  const size_t bom = size_t(d.Detected.BomLength);
  if (size - bom >= cMaxLoadSize) throw std::range_error("File too large to load: " + std::to_string(size) + " bytes");
  bool atEnd = !seekable || head.size() >= size;

  if (encoding == cTextEncUtf8) {
    // The file block itself becomes the arena.
    std::string& a = *d.Arena;
    a.reserve(size_t(size));
    AdviseHugePages(a.data(), a.capacity());
    a.append(head);
    head = {};
    while (!atEnd) {
      // Read to the size seen at the start, then on while the file grows.
      size_t old = a.size();
      if (old >= size && stream.peek() == std::char_traits<char>::eof()) break;
      a.resize(old >= size ? old + cChunkSize : size_t(size));
      size_t got = ReadSome(stream, a.data() + old, a.size() - old);
      a.resize(old + got);
      if (got == 0) atEnd = true;
    }
    stream.clear(stream.rdstate() & std::ios::badbit);
    d.Start = bom;
    return d;
  }

  ChunkDecoder decoder(encoding, set.CodePage);
  d.Arena->reserve(size_t(decoder.MaxOutput(size - bom)));
  AdviseHugePages(d.Arena->data(), d.Arena->capacity());
  std::string raw = head.substr(bom);
  head = {};
  for (;;) {
    size_t used = decoder.Decode(raw, atEnd, *d.Arena);
    if (atEnd) break;
    raw.erase(0, used);
    size_t old = raw.size();
    raw.resize(old + cChunkSize);
    size_t got = ReadSome(stream, raw.data() + old, cChunkSize);
    raw.resize(old + got);
    if (got == 0) atEnd = true;
  }
  return d;
}

// The lines of the decoded text, borrowing from its arena.
std::vector<TKwStringItem> SplitDecoded(const DecodedText& d, const std::function<void(uint64_t)>& progress) {
  std::string_view text = std::string_view(*d.Arena).substr(d.Start);
  std::vector<TKwStringItem> lines;
  // Every line but the last ends in CR or LF: this bounds the count, and the
  // pages of an unused reserve are never touched.
  lines.reserve(CountByte(text, '\n') + CountByte(text, '\r') + 1);
  AdviseHugePages(lines.data(), lines.capacity() * sizeof(TKwStringItem));
  const char* base = text.data();
  SplitUtf8Lines(text, [&](size_t start, size_t length, TKwLineEnds end) {
    if (progress) progress(start + length);
    lines.push_back(TKwStringItem::Borrowed(base + start, uint32_t(length), end));
  });
  return lines;
}

// Bytes of a save handed out per piece when nothing can be lost.
constexpr size_t cSavePieceSize = size_t(1) << 20;

[[noreturn]] void ThrowLost(size_t lost, const std::string& codePage) {
  auto conv = MakeAnsiConverter(codePage);
  throw std::runtime_error("Cannot save in code page " + CodePageName(conv->Page()) + ": " + std::to_string(lost) +
                           (lost == 1 ? " character cannot" : " characters cannot") + " be represented");
}

// Encodes the lines of a save. UTF-8 and UTF-16 can hold every line, so their
// bytes go out in pieces as they are made. A code page may not: its bytes are
// made whole first, and when characters cannot be represented an error
// names how many and nothing goes out.
class SaveEncoder {
 public:
  SaveEncoder(const TKwStrings& s, TKwTextEncoding encoding, bool withBom, const std::string& codePage)
      : s_(s), codePage_(codePage), enc_(encoding, codePage), whole_(encoding == cTextEncAnsi) {
    CheckEncoding(encoding);
    if (whole_) {
      size_t total = 0;
      for (int32_t i = 0; i < s.Count(); ++i) total += s.GetLineUtf8(i).size() + 2;
      enc_.Out.reserve(total);  // a code page gives at most one byte per UTF-8 byte
      AdviseHugePages(enc_.Out.data(), enc_.Out.capacity());
    }
    if (withBom) enc_.Out.append(ByteOrderMark(encoding));
    if (whole_) {
      Fill(SIZE_MAX);
      if (enc_.Lost > 0) ThrowLost(enc_.Lost, codePage_);
    }
  }

  // The next piece; false with the last one.
  bool Next(std::string_view& piece) {
    if (whole_) {
      piece = enc_.Out;
      return false;
    }
    enc_.Out.erase(0, sent_);
    Fill(cSavePieceSize);
    piece = enc_.Out;
    sent_ = enc_.Out.size();
    return line_ < s_.Count();
  }

 private:
  void Fill(size_t upTo) {
    static constexpr std::string_view kEnds[] = {"", "\r\n", "\n", "\r"};
    while (line_ < s_.Count() && enc_.Out.size() < upTo) {
      enc_.Append(s_.GetLineUtf8(line_));
      if (s_.GetLineEnd(line_) != cEndNone) enc_.Append(kEnds[s_.GetLineEnd(line_) & 3]);
      ++line_;
    }
  }

  const TKwStrings& s_;
  const std::string& codePage_;
  TextEncoder enc_;
  bool whole_;
  int32_t line_ = 0;
  size_t sent_ = 0;
};

}  // namespace

void TKwStrings::DetectStreamEncoding(std::istream& stream, TKwTextEncoding& encoding, int32_t& bomLength,
                                      bool& withBom, int32_t testSizeKb, bool fallbackUtf8) {
  stream.clear();
  stream.seekg(0, std::ios::end);
  std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  std::string head(size_t(std::min<uint64_t>(DetectionHeadSize(testSizeKb), size > 0 ? uint64_t(size) : 0)), '\0');
  stream.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(stream.gcount()));
  stream.clear();
  stream.seekg(0, std::ios::beg);
  DetectedEncoding d = DetectEncodingOfBytes(head, size > 0 ? uint64_t(size) : 0, testSizeKb, fallbackUtf8);
  encoding = d.Encoding;
  bomLength = d.BomLength;
  withBom = d.WithBom;
}

void TKwStrings::LoadFromFile(const std::string& fileName) {
  // Opened once through the platform layer for its error message (missing
  // file, no permission, a folder), then read as a stream.
  CheckLoadSize(FileReader(fileName).Size());
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw FileError("Cannot open file \"" + fileName + "\"");
  LoadFromStream(in);
}

void TKwStrings::LoadFromStream(std::istream& stream) {
  DecodedText d = ReadAndDecode(stream, {Encoding, DetectEncoding, DetectFallbackUtf8, Utf8TestSizeKb, AnsiCodePage});
  const uint64_t total = d.Arena->size() > d.Start ? d.Arena->size() - d.Start : 1;
  const bool report = d.StreamSize >= uint64_t(std::max(ProgressMinBytes, 0));
  int32_t percentShown = 0;
  std::vector<TKwStringItem> lines = SplitDecoded(d, [&](uint64_t done) {
    if (!report) return;
    int32_t percent = int32_t(done * 100 / total);  // 64-bit: no overflow for big files
    if (std::abs(percent - percentShown) >= ProgressStepPercent) {
      percentShown = LoadPercent = percent;
      if (OnLoadProgress) OnLoadProgress(*this);
    }
  });
  StartLoading();
  Lines_ = std::move(lines);
  Arenas_.push_back(std::move(d.Arena));
  if (d.Detect) {
    Encoding = d.Detected.Encoding;
    if (Encoding == cTextEncUtf8) BomForUtf8 = d.Detected.WithBom;
    if (Encoding == cTextEncUtf16LE || Encoding == cTextEncUtf16BE) BomForUtf16 = d.Detected.WithBom;
  }
  FinishLoading();
}

void TKwStrings::SaveToStream(std::ostream& stream, TKwTextEncoding encoding, bool withBom) {
  SaveEncoder enc(*this, encoding, withBom, AnsiCodePage);
  std::string_view piece;
  bool more;
  do {
    more = enc.Next(piece);
    stream.write(piece.data(), std::streamsize(piece.size()));
  } while (more && stream);
  stream.flush();
  if (!stream) throw std::runtime_error("Cannot write the stream");
}

void TKwStrings::SaveToFile(const std::string& fileName) {
  const bool withBom = (Encoding == cTextEncUtf8 && BomForUtf8) ||
                       ((Encoding == cTextEncUtf16LE || Encoding == cTextEncUtf16BE) && BomForUtf16);
  // Everything that can fail happens before the buffer changes.
  SaveEncoder enc(*this, Encoding, withBom, AnsiCodePage);
  SaveFileSafely(fileName, [&enc](std::string_view& piece) { return enc.Next(piece); });
  SetAllLineStates(true);
  if (KeepUndoAfterSave) {
    Undo_.DeleteUnmodifiedMarks();
    Redo_.DeleteUnmodifiedMarks();
  } else {
    ClearUndo(false);
  }
  SetModified(false);
}

void TKwStrings::SetTextString(std::u16string_view text) {
  if (ReadOnly) return;
  Clear();
  if (text.empty()) {
    AddFakeLineIfNeeded();
    return;
  }
  if (OneLine) {
    std::u16string_view first = text.substr(0, text.find(u'\n'));
    first = first.substr(0, first.find(u'\r'));
    AddLineWithEnd(first, cEndNone);
  } else {
    // Loaded like a file, but the encoding settings and the default line end
    // stay as they were: the text has no encoding of its own.
    DecodedText d;
    *d.Arena = Utf16ToUtf8(text);
    std::vector<TKwStringItem> lines = SplitDecoded(d, {});
    const TKwLineEnds defaultLineEnd = DefaultLineEnd;
    StartLoading();
    Lines_ = std::move(lines);
    Arenas_.push_back(std::move(d.Arena));
    FinishLoading();
    DefaultLineEnd = defaultLineEnd;
    AddFakeLineIfNeeded();
  }
  SetModified(true);
  for (int32_t i = 0; i < Count(); ++i) SetLineState(i, cEditStateAdded);
}

}  // namespace palimpa
