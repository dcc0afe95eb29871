// Loading and saving of TKwStrings: encoding detection, decoding to the UTF-8
// the lines are kept in (a UTF-8 file is kept as read, other encodings are
// decoded piece by piece), splitting it in place, encoding on save, and
// filling a buffer from one UTF-16 string.
//
// A load reads and decodes everything before it touches the buffer, and
// builds the new line list on the side: a failed load (read error, size or
// line-length limit, unknown code page, an exception from OnLoadProgress)
// leaves the buffer and its undo lists as they were. It reads to the end of
// the source whatever size it reports, and stops as soon as the bytes pass
// the limit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "platform/base/file_access.h"
#include "platform/base/memory_advice.h"
#include "text/encoding_detect.h"
#include "text/line_splitter.h"
#include "text/line_store.h"
#include "text/text_codec.h"
#include "text/text_load.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

[[noreturn]] void ThrowTooLarge(uint64_t bytes, bool atLeast) {
  throw std::range_error("File too large to load: " + std::string(atLeast ? "more than " : "") + std::to_string(bytes) +
                         " bytes");
}

// Raw bytes read per step.
constexpr size_t cChunkSize = size_t(1) << 20;

// Reads until n bytes or the end; returns how many.
size_t ReadFull(LoadSource& source, char* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    size_t r = source.Read(buf + got, n - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

// The bytes after the mark, read to the end of the source: a size reported
// as 0 (files of /proc) or a file that grows while it is read are read as
// they come, and the load stops as soon as the bytes pass the limit.
class LimitedReader {
 public:
  LimitedReader(LoadSource& source, uint64_t limit, uint64_t alreadyRead)
      : source_(source), limit_(limit), read_(alreadyRead) {}
  // Appends up to n bytes to out; returns how many (0 at the end). When out
  // has no room for them, a small read first tells whether anything is
  // left, so that a block read whole is not grown (and copied) at its end.
  size_t AppendTo(std::string& out, size_t n) {
    size_t got;
    if (out.size() + n > out.capacity()) {
      char probe[65536];
      got = source_.Read(probe, std::min(n, sizeof probe));
      out.append(probe, got);
    } else {
      const size_t old = out.size();
      out.resize(old + n);
      got = source_.Read(out.data() + old, n);
      out.resize(old + got);
    }
    read_ += got;
    if (read_ > limit_) ThrowTooLarge(limit_, true);
    return got;
  }
  uint64_t Count() const { return read_; }

 private:
  LoadSource& source_;
  uint64_t limit_;
  uint64_t read_;  // content bytes (after the mark) so far
};

// The line limit is the length a record holds.
static_assert(
    std::is_same_v<decltype(&TKwStringItem::Borrowed), TKwStringItem (*)(const char*, uint32_t, TKwLineEnds)>);
static_assert(cMaxLineBytes == std::numeric_limits<uint32_t>::max());

// The lines of the decoded text, borrowing from its arena.
std::vector<TKwStringItem> SplitDecoded(std::string_view text, uint64_t maxLineBytes,
                                        const std::function<void(uint64_t, uint64_t)>& progress) {
  std::vector<TKwStringItem> lines;
  // Every line but the last ends in CR or LF: this bounds the count, and the
  // pages of an unused reserve are never touched.
  lines.reserve(CountLineBreakBytes(text) + 1);
  AdviseHugePages(lines.data(), lines.capacity() * sizeof(TKwStringItem));
  const char* base = text.data();
  const uint64_t total = text.empty() ? 1 : text.size();
  // Progress is told when the whole percent done grows, at the first line
  // that gets there: the same as at every line, without a call per line.
  uint64_t nextProgress = 0;
  SplitUtf8Lines(text, [&](size_t start, size_t length, TKwLineEnds end) {
    if (length > maxLineBytes)
      throw std::range_error("Line " + std::to_string(lines.size() + 1) + " is too long to load: " +
                             std::to_string(length) + " bytes in UTF-8, more than " + std::to_string(maxLineBytes));
    const uint64_t done = start + length;
    if (progress && done >= nextProgress) {
      progress(done, total);
      nextProgress = ((done * 100 / total + 1) * total + 99) / 100;
    }
    lines.push_back(TKwStringItem::Borrowed(base + start, uint32_t(length), end));
  });
  return lines;
}

// Reads istream bytes for a load.
class StreamSource : public LoadSource {
 public:
  explicit StreamSource(std::istream& stream) : stream_(stream) {
    stream.clear();
    stream.seekg(0, std::ios::end);
    std::streamoff end = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (end >= 0 && stream) {
      hint_ = uint64_t(end);
    } else {
      stream.clear();  // not seekable: read as it comes
    }
  }
  uint64_t SizeHint() const override { return hint_; }
  size_t Read(char* buf, size_t n) override {
    if (stream_.eof()) return 0;
    stream_.read(buf, std::streamsize(n));
    if (stream_.bad()) throw std::runtime_error("Cannot read the stream");
    return size_t(stream_.gcount());
  }

 private:
  std::istream& stream_;
  uint64_t hint_ = 0;
};

// The bytes of a file as a stream for LoadFromStream, read straight into
// the caller's buffer. Seeking answers only what a load asks before it
// reads: the size (which files of /proc report as 0; the load reads to the
// end anyway) and the way back to the start.
class FileStreamBuf : public std::streambuf {
 public:
  explicit FileStreamBuf(const std::string& fileName) : file_(fileName) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    std::streamsize got = 0;
    if (gptr() < egptr()) {
      got = std::min<std::streamsize>(n, egptr() - gptr());
      std::memcpy(s, gptr(), size_t(got));
      gbump(int(got));
    }
    while (got < n) {
      size_t r = file_.Read(s + got, size_t(n - got));
      if (r == 0) break;
      got += std::streamsize(r);
      taken_ += r;
    }
    return got;
  }
  int_type underflow() override {
    size_t r = file_.Read(buf_, sizeof buf_);
    if (r == 0) return traits_type::eof();
    taken_ += r;
    setg(buf_, buf_, buf_ + r);
    return traits_type::to_int_type(buf_[0]);
  }
  pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override {
    if (taken_ > 0 || off != 0) return off_type(-1);
    if (dir == std::ios::end) shown_ = off_type(file_.Size());
    if (dir == std::ios::beg) shown_ = 0;
    return shown_;
  }
  pos_type seekpos(pos_type p, std::ios::openmode which) override { return seekoff(off_type(p), std::ios::beg, which); }

 private:
  FileReader file_;
  uint64_t taken_ = 0;  // bytes read from the file
  off_type shown_ = 0;  // the position seeking reports before any read
  char buf_[4096];
};

}  // namespace

LoadedText ReadLoadedText(LoadSource& source, const LoadSettings& set, const LoadLimits& limits,
                          const std::function<void(uint64_t, uint64_t)>& progress) {
  LoadedText d;
  const uint64_t hint = source.SizeHint();
  // A source this big cannot be loaded whatever its mark: refuse it before
  // reading gigabytes.
  if (hint > limits.MaxBytes + 3) ThrowTooLarge(hint, false);

  // The first piece: enough for detection.
  std::string head(size_t(std::max<uint64_t>(cChunkSize, DetectionHeadSize(set.TestSizeKb))), '\0');
  const size_t headWanted = head.size();
  head.resize(ReadFull(source, head.data(), head.size()));
  bool atEnd = head.size() < headWanted;
  // Detection looks at the size: the real one when everything is read.
  const uint64_t size = atEnd ? head.size() : std::max<uint64_t>(hint, head.size());
  TKwTextEncoding encoding = set.Encoding;
  if (set.Detect) {
    d.Detected = DetectEncodingOfBytes(head, size, set.TestSizeKb, set.FallbackUtf8);
    encoding = d.Detected.Encoding;
  } else {
    d.Detected.Encoding = encoding;
  }
  CheckEncoding(encoding);
  const size_t bom = size_t(d.Detected.BomLength);
  const uint64_t expected = size - bom;
  if (expected > limits.MaxBytes) ThrowTooLarge(size, false);
  if (head.size() - bom > limits.MaxBytes) ThrowTooLarge(limits.MaxBytes, true);
  LimitedReader reader(source, limits.MaxBytes, head.size() - bom);
  std::string& arena = *d.Arena;
  size_t start = 0;  // bytes of the mark left in the arena

  if (encoding == cTextEncUtf8) {
    // The file block itself becomes the arena.
    arena.reserve(size_t(size));
    AdviseHugePages(arena.data(), arena.capacity());
    arena.append(head);
    head = {};
    while (!atEnd) {
      // To the size seen at the start in one read, then on while it grows.
      size_t want = arena.size() < size ? size_t(size - arena.size()) : cChunkSize;
      if (reader.AppendTo(arena, want) == 0) atEnd = true;
    }
    start = bom;
  } else {
    ChunkDecoder decoder(encoding, set.CodePage);
    arena.reserve(size_t(decoder.MaxOutput(expected)));
    AdviseHugePages(arena.data(), arena.capacity());
    std::string raw = head.substr(bom);
    head = {};
    for (;;) {
      size_t used = decoder.Decode(raw, atEnd, arena);
      if (atEnd) break;
      raw.erase(0, used);
      raw.reserve(raw.size() + cChunkSize);  // a whole step in one read
      if (reader.AppendTo(raw, cChunkSize) == 0) atEnd = true;
    }
  }
  d.SourceBytes = bom + reader.Count();
  std::string_view text = std::string_view(arena).substr(start);
  d.Lines = SplitDecoded(text, limits.MaxLineBytes, d.SourceBytes >= set.ProgressMinBytes ? progress : nullptr);
  return d;
}

namespace {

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
      const TKwLineEnds end = s_.GetLineEnd(line_);
      // The text's very end may hold the kept odd byte of a UTF-16 file.
      enc_.Append(s_.GetLineUtf8(line_), end == cEndNone && line_ == s_.Count() - 1);
      if (end != cEndNone) enc_.Append(kEnds[end & 3]);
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
  FileStreamBuf file(fileName);
  std::istream in(&file);
  in.exceptions(std::ios::badbit);  // a read error passes with its OS message
  LoadFromStream(in);
}

void TKwStrings::LoadFromStream(std::istream& stream) {
  StreamSource source(stream);
  LoadSettings set;
  set.Encoding = Encoding;
  set.Detect = DetectEncoding;
  set.FallbackUtf8 = DetectFallbackUtf8;
  set.TestSizeKb = Utf8TestSizeKb;
  set.CodePage = AnsiCodePage;
  set.ProgressMinBytes = uint64_t(std::max(ProgressMinBytes, 0));
  int32_t percentShown = 0;
  LoadedText d = ReadLoadedText(source, set, {}, [&](uint64_t done, uint64_t total) {
    int32_t percent = int32_t(done * 100 / total);  // 64-bit: no overflow for big files
    if (std::abs(percent - percentShown) >= ProgressStepPercent) {
      percentShown = LoadPercent = percent;
      if (OnLoadProgress) OnLoadProgress(*this);
    }
  });
  StartLoading();
  Lines_ = std::move(d.Lines);
  Arenas_.push_back(std::move(d.Arena));
  if (DetectEncoding) {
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
  // Split like a loaded file before anything changes (a line too long for a
  // record is refused), but the encoding settings and the default line end
  // stay as they were: the text has no encoding of its own.
  std::unique_ptr<std::string> arena;
  std::vector<TKwStringItem> lines;
  if (!text.empty() && !OneLine) {
    arena = std::make_unique<std::string>(Utf16ToUtf8(text));
    lines = SplitDecoded(*arena, cMaxLineBytes, {});
  }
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
    const TKwLineEnds defaultLineEnd = DefaultLineEnd;
    StartLoading();
    Lines_ = std::move(lines);
    Arenas_.push_back(std::move(arena));
    FinishLoading();
    DefaultLineEnd = defaultLineEnd;
    AddFakeLineIfNeeded();
  }
  SetModified(true);
  for (int32_t i = 0; i < Count(); ++i) SetLineState(i, cEditStateAdded);
}

}  // namespace palimpa
