// Loads that must refuse rather than cut or read forever, and same-encoding
// round trips that must give back every byte: huge lines, sources of size 0
// or without end, devices and pipes, odd-length and surrogate-laden UTF-16,
// code pages with two forms of one character.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/base/file_access.h"
#include "tests/platform/child_process.h"
#include "text/line_store.h"
#include "text/text_load.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

// Bytes, then (with Endless) the same bytes again and again; the size it
// reports is whatever it is told.
class BytesSource : public LoadSource {
 public:
  BytesSource(std::string bytes, uint64_t hint, bool endless)
      : bytes_(std::move(bytes)), hint_(hint), endless_(endless) {}
  uint64_t SizeHint() const override { return hint_; }
  size_t Read(char* buf, size_t n) override {
    size_t got = 0;
    while (got < n) {
      if (pos_ == bytes_.size()) {
        if (!endless_) break;
        pos_ = 0;
      }
      size_t k = std::min(n - got, bytes_.size() - pos_);
      std::memcpy(buf + got, bytes_.data() + pos_, k);
      pos_ += k;
      got += k;
    }
    served_ += got;
    return got;
  }
  uint64_t Served() const { return served_; }

 private:
  std::string bytes_;
  uint64_t hint_;
  bool endless_;
  size_t pos_ = 0;
  uint64_t served_ = 0;
};

LoadSettings As(TKwTextEncoding encoding, const char* codePage = "") {
  LoadSettings set;
  set.Detect = false;
  set.Encoding = encoding;
  set.CodePage = codePage;
  return set;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
    return "no error";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// A line longer than a line record can say is refused, never cut: a code
// page can turn one byte into three, so a load under the size limit can
// still make such a line. The limit here is small; the real one is the
// 32-bit length of a record.
TEST(LoadSaveFaults, LineTooLongForARecordIsRefused) {
  LoadLimits limits;
  limits.MaxLineBytes = 12;
  struct Case {
    const char* Name;
    LoadSettings Settings;
    std::string Bytes;
    std::string Error;  // empty: loads
  } cases[] = {
      {"utf-8 at the limit", As(cTextEncUtf8), "short\n" + std::string(12, 'x') + "\n", ""},
      {"utf-8 past it", As(cTextEncUtf8), "short\n" + std::string(13, 'x'),
       "Line 2 is too long to load: 13 bytes in UTF-8, more than 12"},
      {"cp1252 growing to the limit", As(cTextEncAnsi, "cp1252"), std::string(4, '\x80'), ""},
      {"cp1252 growing past it", As(cTextEncAnsi, "cp1252"), "a\r\n" + std::string(5, '\x80'),
       "Line 2 is too long to load: 15 bytes in UTF-8, more than 12"},
      {"utf-16 growing past it", As(cTextEncUtf16LE), std::string("\xAC\x20\xAC\x20\xAC\x20\xAC\x20\xAC\x20", 10),
       "Line 1 is too long to load: 15 bytes in UTF-8, more than 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BytesSource source(c.Bytes, c.Bytes.size(), false);
    std::string error = ErrorOf([&] { ReadLoadedText(source, c.Settings, limits); });
    EXPECT_EQ(error, c.Error.empty() ? "no error" : c.Error);
  }
}

// A source that reports a small size (a file growing while it is read, or a
// pipe-like source) is read only until the bytes pass the limit.
TEST(LoadSaveFaults, SourceGrowingPastTheLimitIsRefused) {
  LoadLimits limits;
  limits.MaxBytes = 3 << 20;
  struct Case {
    const char* Name;
    LoadSettings Settings;
    std::string Pattern;
  } cases[] = {
      {"detected utf-8", LoadSettings{}, "grow\n"},
      {"utf-16", As(cTextEncUtf16LE), std::string("g\0\n\0", 4)},
      {"code page", As(cTextEncAnsi, "cp1251"), "\xE0\xE1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BytesSource endless(c.Pattern, 10, true);
    EXPECT_EQ(ErrorOf([&] { ReadLoadedText(endless, c.Settings, limits); }),
              "File too large to load: more than 3145728 bytes");
    EXPECT_LT(endless.Served(), limits.MaxBytes + (2 << 20));
    // Grown to just the limit, it loads whole.
    std::string bytes;
    while (bytes.size() + c.Pattern.size() <= limits.MaxBytes) bytes += c.Pattern;
    BytesSource grown(bytes, 10, false);
    LoadedText t = ReadLoadedText(grown, c.Settings, limits);
    EXPECT_EQ(t.SourceBytes, bytes.size());
    EXPECT_EQ(t.Lines.size(), bytes.size() / c.Pattern.size());
  }
}

TEST(LoadSaveFaults, FileReportingSizeZeroLoadsToItsEnd) {
  for (const char* path : {"/proc/self/cmdline", "/proc/self/environ"}) {
    SCOPED_TRACE(path);
    const std::string bytes = ReadWholeFile(path);
    if (bytes.empty()) continue;
    struct stat st;
    ASSERT_EQ(::stat(path, &st), 0);
    ASSERT_EQ(st.st_size, 0);
    TKwStrings s;
    s.LoadFromFile(path);
    std::string text;
    for (int32_t i = 0; i < s.Count(); ++i)
      text += std::string(s.GetLineUtf8(i)) + (s.GetLineEnd(i) == cEndUnix ? "\n" : "");
    EXPECT_EQ(text, bytes);
  }
}

TEST(LoadSaveFaults, DevicesAndPipesAreRefusedAndKeepTheBuffer) {
  std::string dir = (fs::temp_directory_path() / "palimpa_lsf_XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string Path;
    std::string Error;
  } cases[] = {
      {"/dev/zero", "Cannot open file \"/dev/zero\": it is a device, not a regular file"},
      {"/dev/urandom", "Cannot open file \"/dev/urandom\": it is a device, not a regular file"},
      {fifo, "Cannot open file \"" + fifo + "\": it is a named pipe, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    auto r = testing::RunInChild(
        [&] {
          TKwStrings s;
          s.SetTextString(u"kept");
          std::string error = ErrorOf([&] { s.LoadFromFile(c.Path); });
          return error + " | " + std::string(s.GetLineUtf8(0));
        },
        20);
    EXPECT_TRUE(r.Exited) << "ended by signal " << r.Signal;
    EXPECT_EQ(r.Text, c.Error + " | kept");
  }
  fs::remove_all(dir);
}

std::string Utf16Bytes(std::u16string_view units, bool bigEndian, int oddByte) {
  std::string b = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : units) {
    b += char(bigEndian ? u >> 8 : u & 0xFF);
    b += char(bigEndian ? u & 0xFF : u >> 8);
  }
  if (oddByte >= 0) b += char(oddByte);
  return b;
}

std::string LoadAndSave(const std::string& bytes, bool rewriteLines) {
  TKwStrings s;
  std::istringstream in(bytes);
  s.LoadFromStream(in);
  // Every line through the UTF-16 view and back, as an edit would.
  if (rewriteLines)
    for (int32_t i = 0; i < s.Count(); ++i) s.SetLine(i, s.GetLine(i));
  std::ostringstream out;
  s.SaveToStream(out, s.Encoding, true);
  return out.str();
}

// What the view shows of a byte taken as an escape.
constexpr char16_t Esc(unsigned char b) { return char16_t(0xDC00 + b); }

// UTF-16 files come back byte for byte, also with an odd byte count and
// with lone low surrogates U+DC80-U+DCFF, which stand for invalid bytes in
// the view: a run of them that spells a character (or anything else the
// view would read back otherwise) must not turn into it.
TEST(LoadSaveFaults, Utf16RoundTripsByteForByte) {
  struct Case {
    const char* Name;
    std::u16string Units;
    int OddByte;  // -1: none
  } cases[] = {
      {"lone units spelling U+00E9", {Esc(0xC3), Esc(0xA9)}, -1},
      {"spelling U+20AC between letters", {u'x', Esc(0xE2), Esc(0x82), Esc(0xAC), u'y'}, -1},
      {"spelling U+1F600", {Esc(0xF0), Esc(0x9F), Esc(0x98), Esc(0x80)}, -1},
      {"spelling encoded surrogates", {Esc(0xED), Esc(0xA0), Esc(0x80), u'\n', Esc(0xED), Esc(0xB2), Esc(0x80)}, -1},
      {"spelling a high surrogate before a lone one", {Esc(0xED), Esc(0xA0), Esc(0x80), 0xD800, u'a'}, -1},
      {"spelling a high surrogate before a lone low", {Esc(0xED), Esc(0xA0), Esc(0x80), 0xDC00}, -1},
      {"spelling a kept odd byte at the end", {u'a', Esc(0xC1), Esc(0x82)}, -1},
      {"lone ones spelling nothing", {u'a', Esc(0x80), u'b', Esc(0xC3), u'c', Esc(0xFF), Esc(0xFE)}, -1},
      {"pairs and other lone surrogates", {0xD83D, 0xDE00, 0xDBFF, u'x', 0xDC00, 0xDFFF, 0xD800}, -1},
      {"odd byte after a letter", {u'A'}, 'B'},
      {"odd zero byte alone", {}, 0},
      {"odd byte on a line of its own", {u'A', u'\r', u'\n'}, 0xFF},
      {"odd byte after a lone high surrogate", {0xD800}, 0x41},
      {"odd byte completing a spelled character", {u'x', Esc(0xC3)}, 0xA9},
  };
  for (const auto& c : cases) {
    for (bool be : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (be ? " BE" : " LE"));
      const std::string bytes = Utf16Bytes(c.Units, be, c.OddByte);
      EXPECT_EQ(LoadAndSave(bytes, false), bytes);
      EXPECT_EQ(LoadAndSave(bytes, true), bytes);
    }
  }
  // A lone unit that spells nothing is shown as itself.
  TKwStrings s;
  std::istringstream in(Utf16Bytes(std::u16string{u'a', Esc(0x80), u'b'}, false, -1));
  s.LoadFromStream(in);
  EXPECT_EQ(s.GetLine(0), (std::u16string{u'a', Esc(0x80), u'b'}));
}

// The same across the steps a big file is read in: runs cut by a step, and
// a step that holds nothing but such units.
TEST(LoadSaveFaults, Utf16RoundTripsAcrossReadSteps) {
  struct Case {
    const char* Name;
    std::u16string Pattern;
    size_t Units;
  } cases[] = {
      {"spelling runs at every offset", {u'x', Esc(0xC3), Esc(0xA9), Esc(0xE2), Esc(0x82), Esc(0xAC)}, 1500000},
      {"runs spelling nothing", {u'a', Esc(0x80), Esc(0x81)}, 1500000},
      {"nothing but lone units", {Esc(0xC3), Esc(0xA9), Esc(0x80)}, 1500000},
      {"lines between", {u'x', Esc(0xC3), Esc(0xA9), u'\n'}, 1500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::u16string units;
    while (units.size() < c.Units) units += c.Pattern;
    for (int odd : {-1, 0x41}) {
      const std::string bytes = Utf16Bytes(units, false, odd);
      EXPECT_TRUE(LoadAndSave(bytes, false) == bytes) << "odd byte " << odd;
    }
  }
}

// Code pages in which some characters have two byte forms: the form a
// save would not write is kept as it was read.
TEST(LoadSaveFaults, DoubleBytePagesKeepEveryForm) {
  struct Case {
    const char* CodePage;
    std::string Bytes;
  } cases[] = {
      {"cp932", "\x93\xFA\x96\x7B \xED\xEE \xFA\x54 \x81\xCA\r\n\x87\x90\x81\xE0"},
      {"cp950", "\xA4\xA4\xA4\xE5 \xF9\xFA \xF9\xF9 \xA2\x7E\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CodePage);
    TKwStrings s;
    s.DetectEncoding = false;
    s.Encoding = cTextEncAnsi;
    s.AnsiCodePage = c.CodePage;
    std::istringstream in(c.Bytes);
    s.LoadFromStream(in);
    std::ostringstream out;
    s.SaveToStream(out, s.Encoding, false);
    EXPECT_EQ(out.str(), c.Bytes);
  }
}

}  // namespace
}  // namespace palimpa
