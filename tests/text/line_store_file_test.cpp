// Loading and saving of text buffers: line ends, encoding detection, code
// pages, round trips, progress, failures that must keep the text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/ansi_code_page.h"
#include "platform/base/file_access.h"
#include "text/encoding_choice.h"
#include "text/encoding_detect.h"
#include "text/line_store.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

// Equality covers the line end as well as the text, so a comparison fails when only the break
// differs.
struct Line {
  std::u16string Text;
  TKwLineEnds End;
  friend bool operator==(const Line&, const Line&) = default;
};

// Copies the buffer into plain values, so that a whole text can be compared with a braced list in
// one assertion. The line after a final break counts too: "a\n" gives {"a", cEndUnix} and {"",
// cEndNone}.
std::vector<Line> Lines(const TKwStrings& s) {
  std::vector<Line> r;
  for (int32_t i = 0; i < s.Count(); ++i) r.push_back({s.GetLine(i), s.GetLineEnd(i)});
  return r;
}

// GoogleTest finds this through the namespace of Line when an assertion fails, so it must stay
// beside that type. Units outside printable ASCII, surrogates included, come out as '?', and the
// line end as its number.
void PrintTo(const Line& l, std::ostream* os) {
  *os << "{";
  for (char16_t c : l.Text) *os << (c < 128 && c >= 32 ? char(c) : '?') << "";
  *os << ", " << int(l.End) << "}";
}

void LoadBytes(TKwStrings& s, const std::string& bytes) {
  std::istringstream in(bytes);
  s.LoadFromStream(in);
}

// Saves with the encoding and mark flags that the buffer holds at this moment. After a load these
// are what the load left there, so getting the same bytes back also shows that both were recorded
// properly.
std::string SaveBytes(TKwStrings& s) {
  std::ostringstream out;
  // Each mark flag counts only for its own encoding family. A cp1252 text is written without a
  // mark even while BomForUtf8 and BomForUtf16 are both true.
  const bool bom = (s.Encoding == cTextEncUtf8 && s.BomForUtf8) ||
                   ((s.Encoding == cTextEncUtf16LE || s.Encoding == cTextEncUtf16BE) && s.BomForUtf16);
  s.SaveToStream(out, s.Encoding, bom);
  return out.str();
}

// GoogleTest builds a new fixture object for each test, so every test using it works in a folder
// of its own and fixed names such as "f" cannot collide.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why the template is a writable
    // string and why the folder's name is read back from it afterwards.
    std::string t = (fs::temp_directory_path() / "palimpa_ls_XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir_ = t;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before a test opens it.
  static void Write(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  fs::path dir_;
};

TEST(LoadSave, LineEndsAreKeptAndWrittenBack) {
  struct Case {
    std::string Bytes;
    std::vector<Line> Lines;
    // The default expected after the load. In the first case, with one break of each kind, it
    // becomes cEndWin; a text without any break also gives cEndWin, and only the empty one leaves
    // the preset.
    TKwLineEnds DefaultLineEnd;
  } cases[] = {
      {"a\r\nb\nc\r", {{u"a", cEndWin}, {u"b", cEndUnix}, {u"c", cEndMac}, {u"", cEndNone}}, cEndWin},
      {"abc", {{u"abc", cEndNone}}, cEndWin},
      {"x\r", {{u"x", cEndMac}, {u"", cEndNone}}, cEndMac},
      {"a\nb", {{u"a", cEndUnix}, {u"b", cEndNone}}, cEndUnix},
      {"\n\r\r\n\n", {{u"", cEndUnix}, {u"", cEndMac}, {u"", cEndWin}, {u"", cEndUnix}, {u"", cEndNone}}, cEndUnix},
      {"", {{u"", cEndNone}}, cEndMac},  // an empty file keeps the default as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes);
    TKwStrings s;
    // A preset that differs from most of the expected values, so that a load which fails to set
    // the default shows up.
    s.DefaultLineEnd = cEndMac;
    LoadBytes(s, c.Bytes);
    EXPECT_EQ(Lines(s), c.Lines);
    EXPECT_EQ(s.DefaultLineEnd, c.DefaultLineEnd);
    EXPECT_FALSE(s.Modified);
    // Loading is not editing: no line may appear as added or changed afterwards.
    for (int32_t i = 0; i < s.Count(); ++i) EXPECT_EQ(s.GetLineState(i), cEditStateNone);
    EXPECT_EQ(SaveBytes(s), c.Bytes);
  }
}

TEST(LoadSave, Utf8Test) {
  struct Case {
    std::string Bytes;
    // Says that the bytes are a window cut at an arbitrary place, so an unfinished last sequence
    // is no error. It helps only if a complete multi-byte sequence came before: "\xC3\xA9t\xC3"
    // passes, "caf\xC3" does not.
    bool Partial;
    bool Result;
  } cases[] = {
      {"plain ascii", true, false},  // the fallback decides
      {"caf\xC3\xA9", false, true},
      {"\xC3\xA9t\xC3", true, true},  // cut off by the end of the window
      {"\xC3\xA9t\xC3", false, false},
      {"caf\xC3", true, false},       // a lead byte alone is no multi-byte text
      {"\xC3\xA9\x80", true, false},  // continuation where a lead is due
      {"\xC3"
       "a",
       true, false},                          // lead without continuation
      {"\xF8\x80\x80\x80\x80", false, true},  // old 5-byte form is accepted
      {"\xC3\xA9", true, true},
      {std::string("ab\0\xFF", 4), true, false},  // stops at the zero byte
  };
  // The view is made from the std::string and so carries its length; the case with a zero byte
  // reaches the check with all four bytes.
  for (const auto& c : cases)
    EXPECT_EQ(IsBufferUtf8(std::string_view(c.Bytes), c.Partial), c.Result) << c.Bytes << " " << c.Partial;
}

TEST(LoadSave, EncodingDetection) {
  const std::string utf8Long = "some text: caf\xC3\xA9 ok";  // 20 bytes
  struct Case {
    const char* Name;
    std::string Bytes;
    // Decides for unmarked bytes that the content check does not recognise as UTF-8, as the two
    // cases with the same ASCII text show.
    bool FallbackUtf8;
    TKwTextEncoding Encoding;
    // Finding UTF-8 without a mark clears BomForUtf8, so that saving adds none. An ANSI result
    // leaves both flags alone.
    bool BomForUtf8, BomForUtf16;  // both start true
    std::u16string Line0;
  } cases[] = {
      {"utf8 mark", "\xEF\xBB\xBFx", true, cTextEncUtf8, true, true, u"x"},
      {"utf16le mark",
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0",
                   8),
       true, cTextEncUtf16LE, true, true, u"A"},
      {"utf16be mark", std::string("\xFE\xFF\0A", 4), false, cTextEncUtf16BE, true, true, u"A"},
      {"utf8 15 bytes", "abcdefghijk\xC3\xA9yz", false, cTextEncUtf8, false, true, u"abcdefghijk\u00E9yz"},
      {"utf8 14 bytes", "abcdefghij\xC3\xA9yz", false, cTextEncAnsi, true, true, u"abcdefghij\u00C3\u00A9yz"},
      {"ascii, utf8 fallback", "plain ascii text here", true, cTextEncUtf8, false, true, u"plain ascii text here"},
      {"ascii, ansi fallback", "plain ascii text here", false, cTextEncAnsi, true, true, u"plain ascii text here"},
      {"utf8 long", utf8Long, false, cTextEncUtf8, false, true, u"some text: caf\u00E9 ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKwStrings s;
    // A fixed code page keeps the ANSI cases independent of the system setting.
    s.AnsiCodePage = "cp1252";
    s.DetectFallbackUtf8 = c.FallbackUtf8;
    LoadBytes(s, c.Bytes);
    EXPECT_EQ(s.Encoding, c.Encoding);
    EXPECT_EQ(s.BomForUtf8, c.BomForUtf8);
    EXPECT_EQ(s.BomForUtf16, c.BomForUtf16);
    EXPECT_EQ(s.GetLine(0), c.Line0);
    EXPECT_EQ(SaveBytes(s), c.Bytes);
  }
}

TEST(LoadSave, Utf8WindowEndingInsideASequenceIsDetected) {
  // 1 KB window: 1023 bytes are tested and the last one is a lead byte.
  std::string bytes = "\xC3\xA9" + std::string(1019, 'a') + "\xE2\x82\xAC and more";
  TKwStrings s;
  s.Utf8TestSizeKb = 1;
  // With this fallback, UTF-8 can only be the result of the content check.
  s.DetectFallbackUtf8 = false;
  LoadBytes(s, bytes);
  EXPECT_EQ(s.Encoding, cTextEncUtf8);
  // Without partial acceptance the same window would fail.
  EXPECT_FALSE(IsBufferUtf8(std::string_view(bytes).substr(0, 1023), false));
}

// With detection off, the encoding set by the caller is used and leading mark bytes are not
// skipped. FF is never valid in UTF-8, so it becomes the lone surrogate DC00 + FF = DCFF, which
// saving turns back into the byte.
TEST(LoadSave, WithoutDetectionTheMarkIsText) {
  TKwStrings s;
  s.DetectEncoding = false;
  s.Encoding = cTextEncUtf8;
  // Otherwise SaveBytes would ask for a UTF-8 mark in front of the original bytes.
  s.BomForUtf8 = false;
  const std::string bytes(
      "\xFF\xFE"
      "A\0\r\0\n\0",
      8);
  LoadBytes(s, bytes);
  EXPECT_EQ(s.GetLine(0).substr(0, 1), u"\xDCFF");  // the mark byte, escaped
  EXPECT_EQ(SaveBytes(s), bytes);
}

TEST(LoadSave, OddLengthUtf16KeepsItsLastByte) {
  // The lone byte cannot form a code unit: it is shown as escapes and
  // written back as it was.
  struct Case {
    std::string Bytes;
    TKwTextEncoding Encoding;
    // The odd byte is spelled as an overlong two-byte UTF-8 form, which valid text never contains,
    // and each of those bytes is then escaped. 'B' is 42, overlong C1 82, shown as DCC1 DC82; a
    // zero byte is C0 80, shown as DCC0 DC80.
    std::vector<Line> Lines;
  } cases[] = {
      {std::string("\xFF\xFE"
                   "A\0\n\0B",
                   7),
       cTextEncUtf16LE,
       {{u"A", cEndUnix}, {u"\xDCC1\xDC82", cEndNone}}},
      {std::string("\xFE\xFF\0A\0", 5), cTextEncUtf16BE, {{u"A\xDCC0\xDC80", cEndNone}}},
      {std::string("\xFF\xFE"
                   "A",
                   3),
       cTextEncUtf16LE,
       {{u"\xDCC1\xDC81", cEndNone}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    TKwStrings s;
    // The block is exactly the file: AddressSanitizer sees any read past it.
    std::string exact = c.Bytes;
    exact.shrink_to_fit();
    LoadBytes(s, exact);
    EXPECT_EQ(s.Encoding, c.Encoding);
    EXPECT_EQ(Lines(s), c.Lines);
    EXPECT_EQ(SaveBytes(s), c.Bytes);
  }
}

// Covers three kinds of bad input: a byte that is never valid, a lead byte followed by a space,
// and a surrogate encoded in three bytes. None may be replaced, in GetLineUtf8 or in the saved
// file.
TEST(LoadSave, InvalidUtf8IsKeptByteForByte) {
  const std::string bytes = "ok\xC3\xA9\r\nbad \xFF\xC3 \xED\xA0\x80 end\n";
  TKwStrings s;
  LoadBytes(s, bytes);
  EXPECT_EQ(s.Encoding, cTextEncUtf8);
  EXPECT_EQ(s.GetLineUtf8(1), "bad \xFF\xC3 \xED\xA0\x80 end");
  EXPECT_EQ(SaveBytes(s), bytes);
}

// Every encoding the command line offers: a text with all kinds of line
// ends written in it, read back as that encoding and saved, gives the same
// bytes; detection finds the marked ones by itself.
TEST(LoadSave, EveryEncodingRoundTripsThroughAFile) {
  struct Case {
    const char* Name;
    // Some cases hold bytes to which the code page assigns no character, such as 81 and 8D in
    // cp1252 or 98 in cp1251. They must survive the round trip as well.
    std::string Bytes;
  } cases[] = {
      {"utf8", "caf\xC3\xA9\r\n\xF0\x9F\x98\x80\nx\r\n"},
      {"utf8bom",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\r\nz"},
      {"utf16le", std::string("\xFF\xFE"
                              "a\0\r\0\n\0\x3D\xD8\x00\xDE\n\0",
                              12)},
      {"utf16be", std::string("\xFE\xFF\0a\0\r\0b\xD8\x3D\xDE\x00", 12)},
      {"utf16le-nobom", std::string("a\0\n\0\x00\xDC", 6)},  // a lone surrogate stays
      {"utf16be-nobom", std::string("\0a\0\r\0\n", 6)},
      {"cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\x98\xFF"},
      {"cp1252", "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\n"},
      {"cp1250", "\x8A\x8D\x8E\r"},
      {"cp1253", "\xC1\xE1\xAA"},
      {"cp1254", "\xD0\xDD\xDE\xF0\xFD"},
      {"cp1255", "\xE0\xE1\xD9\xFF"},
      {"cp1256", "\xC7\xE1\x81"},
      {"cp1257", "\xC0\xE0\xA1"},
      {"cp1258", "a\xEC\xCC\xD2\n"},  // combining marks stay separate bytes
      {"cp437", "\x80\xB0\xFF\n"},
      {"cp850", "\x80\xD5"},
      {"cp852", "\xA5\xA6"},
      {"cp866", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"cp874", "\xA1\xDB\xFF"},
      {"iso88591", "\xE9\xA4\x80"},
      {"iso88592", "\xB1\xA9"},
      {"iso885915", "\xA4\xBC"},
      {"koi8", "\xF0\xD2\xC9\xD7\xC5\xD4"},
      {"macintosh", "\x80\xA5\xF0"},
      {"cp932", "\x93\xFA\x96\x7B\r\n\xB1\x80"},
      {"cp936", "\xC4\xE3\xBA\xC3\n"},
      {"cp949", "\xB0\xA1\xB3\xAA\r"},
      {"cp950", "\xA4\xA4\xA4\xE5"},
  };
  // The process id keeps test processes running at the same time out of each other's files.
  const std::string dir = fs::temp_directory_path() / ("palimpa_rt_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto choice = ParseEncodingChoice(c.Name);
    // Stops here on an unknown name, because the choice is dereferenced below.
    ASSERT_TRUE(choice);
    const std::string in = dir + "/in", out = dir + "/out";
    std::ofstream(in, std::ios::binary) << c.Bytes;
    TKwStrings s;
    LoadFileAs(s, in, *choice);
    ApplyEncodingChoice(s, *choice);
    // The name is derived back from the buffer's settings, so it also checks the mark flags:
    // utf16le and utf16le-nobom differ in nothing else.
    EXPECT_EQ(EncodingChoiceName(s), c.Name);
    s.SaveToFile(out);
    EXPECT_EQ(ReadWholeFile(out), c.Bytes);
    if (choice->WithBom) {  // the mark alone is enough for detection
      TKwStrings d;
      LoadFileAs(d, in, *ParseEncodingChoice("auto"));
      EXPECT_EQ(EncodingChoiceName(d), c.Name);
      EXPECT_EQ(Lines(d), Lines(s));
    }
  }
  fs::remove_all(dir);
}

// Files bigger than one read step: characters cut by a step boundary, and a
// line longer than a step, decode as if read whole.
TEST(LoadSave, BigFilesDecodeAcrossReadSteps) {
  struct Case {
    TKwTextEncoding Encoding;
    const char* CodePage;
    // A step of 1048576 bytes leaves 4 over when divided by the 6 bytes of a UTF-16 pattern, so it
    // ends between the halves of the pair. The cp932 pattern takes 5 bytes and leaves 1, a lone
    // lead byte. In cp1251 nothing can be cut, and only the long line is tested.
    std::u16string Pattern;
  } cases[] = {
      {cTextEncUtf16LE, "", u"a\U0001F600"},  // a pair cut by the first step
      {cTextEncUtf16BE, "", u"\u00E9\U0001F600"},
      {cTextEncAnsi, "cp932", u"\u65E5\u672Cx"},
      {cTextEncAnsi, "cp1251", u"\u0416\u0436"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CodePage);
    std::u16string text;
    while (text.size() < 1500000) text += c.Pattern;  // one line over a step long
    text += u"\r\n";
    for (int i = 0; i < 30000; ++i) text += c.Pattern + (i % 2 ? u"\n" : u"\r\n");
    TKwStrings s;
    // The reference text is set directly and never goes through the stepwise reading that is being
    // tested.
    s.SetTextString(text);
    s.Encoding = c.Encoding;
    s.AnsiCodePage = c.CodePage;
    std::ostringstream out;
    s.SaveToStream(out, c.Encoding, false);
    const std::string bytes = out.str();
    // Makes sure that the data really spans more than one step; otherwise the test would pass
    // without crossing a boundary.
    ASSERT_GT(bytes.size(), size_t(3) << 19);  // a step is 1 MB
    TKwStrings l;
    // The bytes carry no mark, so the encoding has to be given.
    l.DetectEncoding = false;
    l.Encoding = c.Encoding;
    l.AnsiCodePage = c.CodePage;
    LoadBytes(l, bytes);
    ASSERT_EQ(l.Count(), s.Count());
    // A plain comparison, because EXPECT_EQ would print megabytes of text on a failure.
    EXPECT_TRUE(l.GetTextString() == s.GetTextString());
    std::ostringstream again;
    l.SaveToStream(again, c.Encoding, false);
    EXPECT_TRUE(again.str() == bytes);
  }
}

TEST(LoadSave, SystemAnsiTableIsTheSetting) {
  SetAnsiCodePage(1251);  // from platform/base/ansi_code_page.h via the codec
  TKwStrings s;
  s.DetectEncoding = false;
  s.Encoding = cTextEncAnsi;
  LoadBytes(s, "\xC0\xE1");
  EXPECT_EQ(s.GetLine(0), u"\u0410\u0431");
  // The setting is global and would otherwise carry over into later tests of the same process.
  SetAnsiCodePage(0);
}

TEST(LoadSave, UnrepresentableCharactersFailTheSaveAndWriteNothing) {
  TKwStrings s;
  s.SetTextString(u"\u00E4\u20AC ok \u00F6\n\u4E2D");
  s.Encoding = cTextEncAnsi;
  s.AnsiCodePage = "cp1251";
  const std::string file = fs::temp_directory_path() / ("palimpa_f4_" + std::to_string(::getpid()));
  // Old content shows that the target is not even truncated when the text cannot be encoded.
  std::ofstream(file, std::ios::binary) << "old";
  try {
    s.SaveToFile(file);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot save in code page cp1251: 3 characters cannot be represented");
  }
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.GetLineState(0), cEditStateAdded);
  // The same holds for a stream: not even the part that could be encoded may have been written.
  std::ostringstream out;
  EXPECT_THROW(s.SaveToStream(out, cTextEncAnsi, false), std::runtime_error);
  EXPECT_EQ(out.str(), "");
  fs::remove(file);
}

TEST_F(TempDir, FailedSaveLeavesModifiedAndLineStates) {
  TKwStrings s;
  LoadBytes(s, "a\nb\n");
  s.SetLine(1, u"B");
  try {
    // On Linux this device can be opened but reports a full disk for every write, so the save
    // fails only after the text has been encoded.
    s.SaveToFile("/dev/full");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.GetLineState(1), cEditStateChanged);
  // The same buffer can be saved after the failure. Only then does the edited line turn from
  // changed to saved, while the untouched one stays without a state.
  s.SaveToFile(Path("ok.txt"));
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.GetLineState(0), cEditStateNone);
  EXPECT_EQ(s.GetLineState(1), cEditStateSaved);
  EXPECT_EQ(ReadWholeFile(Path("ok.txt")), "a\nB\n");
}

TEST_F(TempDir, SaveWithoutKeepingUndoClearsTheLists) {
  TKwStrings s;
  LoadBytes(s, "a\n");
  s.KeepUndoAfterSave = false;
  s.SetLine(0, u"b");
  s.SaveToFile(Path("f"));
  EXPECT_EQ(s.GetUndoCount(), 1);  // the unmodified mark of the save
  // Takes back just that mark. The edit from "a" to "b" was dropped by the save and can no longer
  // be undone.
  s.Undo(false);
  EXPECT_EQ(s.GetLine(0), u"b");
  EXPECT_FALSE(s.Modified);
}

TEST_F(TempDir, SavedPointSurvivesUndo) {
  TKwStrings s;
  LoadBytes(s, "a\n");
  s.SetLine(0, u"b");
  s.SaveToFile(Path("f"));
  EXPECT_FALSE(s.Modified);
  // An edit after the save sets Modified again; undoing that one step must lead to the saved state
  // and not to the text as loaded.
  s.SetLine(0, u"c");
  EXPECT_TRUE(s.Modified);
  s.Undo(false);
  EXPECT_EQ(s.GetLine(0), u"b");
  EXPECT_FALSE(s.Modified);  // back at the saved text
}

TEST_F(TempDir, FailedLoadKeepsTheBuffer) {
  Write(Path("good"), "one\ntwo\n");
  Write(Path("big"), "");
  // 2147483651 bytes, just above the largest signed 32-bit value.
  fs::resize_file(Path("big"), (uint64_t(1) << 31) + 3);  // sparse: nothing is written
  struct Case {
    const char* Name;
    // Each entry makes its own settings and then starts a load that must throw, at a different
    // stage of loading.
    std::function<void(TKwStrings&)> Load;
  } cases[] = {
      {"missing file", [&](TKwStrings& s) { s.LoadFromFile(Path("missing")); }},
      {"a folder", [&](TKwStrings& s) { s.LoadFromFile(dir_.string()); }},
      {"too large", [&](TKwStrings& s) { s.LoadFromFile(Path("big")); }},
      {"unknown code page",
       [&](TKwStrings& s) {
         s.DetectEncoding = false;
         s.Encoding = cTextEncAnsi;
         s.AnsiCodePage = "cp9999";
         s.LoadFromFile(Path("good"));
       }},
      {"unknown encoding",
       [&](TKwStrings& s) {
         s.DetectEncoding = false;
         s.Encoding = TKwTextEncoding(7);
         s.LoadFromFile(Path("good"));
       }},
      {"progress handler throws",
       [&](TKwStrings& s) {
         // Without this the 8-byte file would be too small for progress reports, and the handler
         // would never run.
         s.ProgressMinBytes = 0;
         s.OnLoadProgress = [](TKwStrings&) { throw std::runtime_error("cancelled"); };
         s.LoadFromFile(Path("good"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKwStrings s;
    s.LoadFromFile(Path("good"));
    // The edit makes the buffer differ from the file, so keeping the old text can be told from
    // loading it again.
    s.SetLine(0, u"edited");
    EXPECT_ANY_THROW(c.Load(s));
    EXPECT_EQ(Lines(s), (std::vector<Line>{{u"edited", cEndUnix}, {u"two", cEndUnix}, {u"", cEndNone}}));
    EXPECT_TRUE(s.Modified);
    s.Undo(false);  // the undo list is neither lost nor locked
    EXPECT_EQ(s.GetLine(0), u"one");
  }
}

// An encoding value that the buffer does not know is refused on saving with an exception, not
// written in some default encoding.
TEST(LoadSave, ErrorsNameTheEncodingProblem) {
  TKwStrings s;
  s.Encoding = TKwTextEncoding(4);
  std::ostringstream out;
  try {
    s.SaveToStream(out, s.Encoding, false);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown enc value");
  }
}

TEST(LoadSave, ProgressIsReportedInStepsForLargeStreams) {
  struct Case {
    size_t Size;
    size_t LineLength;
    // Reports come at least 5 points apart and end at 100 at the latest, so there can be at most
    // 20. The 100000-byte stream is below the default size for progress and gives none. For
    // 30000000 bytes, size times 100 is 3000000000, beyond a signed 32-bit integer.
    int MinEvents, MaxEvents;
  } cases[] = {
      {300000, 99, 18, 20},
      {100000, 99, 0, 0},
      // Over 21 MB: percentages need 64-bit arithmetic.
      {30000000, 99999, 18, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    std::string bytes;
    bytes.reserve(c.Size);
    while (bytes.size() < c.Size) {
      bytes.append(c.LineLength, 'x');
      bytes += '\n';
    }
    TKwStrings s;
    std::vector<int32_t> seen;
    // The percentage is read inside the handler, because it is back at 0 once the load has ended.
    s.OnLoadProgress = [&](TKwStrings& sender) { seen.push_back(sender.LoadPercent); };
    LoadBytes(s, bytes);
    EXPECT_GE(int(seen.size()), c.MinEvents);
    EXPECT_LE(int(seen.size()), c.MaxEvents);
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_GE(seen[i], 5);
      EXPECT_LE(seen[i], 100);
      if (i) {
        EXPECT_GE(seen[i] - seen[i - 1], 5);
      }
    }
    EXPECT_EQ(s.LoadPercent, 0);
  }
}

// Setting text from memory is an edit, unlike a load: lines count as added, the buffer is
// modified, and encoding, marks and default line end stay as the caller set them, even though the
// first break here is a Unix one.
TEST(LoadSave, SetTextStringKeepsTheEncodingSettings) {
  TKwStrings s;
  s.Encoding = cTextEncAnsi;
  s.AnsiCodePage = "cp1251";
  s.BomForUtf8 = false;
  s.DefaultLineEnd = cEndMac;
  s.SetTextString(u"a\nb\r\nc");
  EXPECT_EQ(Lines(s), (std::vector<Line>{{u"a", cEndUnix}, {u"b", cEndWin}, {u"c", cEndNone}}));
  for (int32_t i = 0; i < s.Count(); ++i) EXPECT_EQ(s.GetLineState(i), cEditStateAdded);
  EXPECT_TRUE(s.Modified);
  EXPECT_EQ(s.Encoding, cTextEncAnsi);
  EXPECT_TRUE(s.DetectEncoding);
  EXPECT_FALSE(s.BomForUtf8);
  EXPECT_TRUE(s.BomForUtf16);
  EXPECT_EQ(s.DefaultLineEnd, cEndMac);
  // So a later load still detects: UTF-8 bytes are not taken for UTF-16.
  LoadBytes(s, "caf\xC3\xA9 and more text\n");
  EXPECT_EQ(s.GetLine(0), u"caf\u00E9 and more text");

  TKwStrings ro;
  ro.SetTextString(u"keep");
  ro.ReadOnly = true;
  // A read-only buffer ignores the call without an exception and keeps its text.
  ro.SetTextString(u"other\ntext");
  EXPECT_EQ(Lines(ro), (std::vector<Line>{{u"keep", cEndNone}}));

  TKwStrings one;
  one.OneLine = true;
  // The text is cut at its first break, here a lone CR, and the remaining line has no end.
  one.SetTextString(u"first\rsecond\nthird");
  EXPECT_EQ(Lines(one), (std::vector<Line>{{u"first", cEndNone}}));

  TKwStrings empty;
  empty.SetTextString(u"x\n");
  // Even an empty text leaves one line without an end, so Count() does not drop to 0.
  empty.SetTextString(u"");
  EXPECT_EQ(Lines(empty), (std::vector<Line>{{u"", cEndNone}}));
}

// The one-line limit applies to loading as well: what follows the first break is dropped without
// an error.
TEST(LoadSave, OneLineBufferKeepsTheFirstLineOfAFile) {
  TKwStrings s;
  s.OneLine = true;
  LoadBytes(s, "first\nsecond\nthird\n");
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.GetLine(0), u"first");
}

TEST(LoadSave, UnseekableStreamLoadsLikeAFile) {
  // A stream buffer without seeking, as a pipe would be.
  struct PipeBuf : std::streambuf {
    // Only the read area is set. The base class answers every seek with failure, so the load
    // cannot ask for a size or go back after detection.
    explicit PipeBuf(std::string& s) { setg(s.data(), s.data(), s.data() + s.size()); }
  };
  // Each string is copied into the loop variable because PipeBuf reads directly from its memory,
  // which must be writable and outlive the stream.
  for (std::string bytes : {std::string("\xFF\xFE"
                                        "a\0\n\0b\0",
                                        8),
                            std::string("x\r\ny"), std::string()}) {
    PipeBuf buf(bytes);
    std::istream in(&buf);
    TKwStrings piped, plain;
    piped.LoadFromStream(in);
    LoadBytes(plain, bytes);
    EXPECT_EQ(Lines(piped), Lines(plain));
    EXPECT_EQ(piped.Encoding, plain.Encoding);
  }
}

// Detection only looks ahead. The stream is back at 0 with the mark still unread, and bomLength
// tells the caller how many bytes to skip.
TEST(LoadSave, DetectStreamEncodingPutsThePositionBack) {
  std::istringstream in(
      std::string("\xFF\xFE"
                  "a\0",
                  4));
  TKwTextEncoding enc;
  int32_t bomLength;
  bool withBom;
  TKwStrings::DetectStreamEncoding(in, enc, bomLength, withBom, 16, true);
  EXPECT_EQ(enc, cTextEncUtf16LE);
  EXPECT_EQ(bomLength, 2);
  EXPECT_TRUE(withBom);
  EXPECT_EQ(in.tellg(), 0);
}

}  // namespace
}  // namespace palimpa
