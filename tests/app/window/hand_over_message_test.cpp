// The hand-over message: what one start writes the other reads back, and
// every way bytes from a stray writer are refused before they are used.
#include "app/window/hand_over_message.h"

#include <gtest/gtest.h>

#include <string>

namespace palimpa {
namespace {

// The names are picked to be awkward: a colon with digits must stay part of the name and not turn
// into a line, and a space and two-byte UTF-8 letters must come back byte for byte.
THandOverMessage Sample() {
  THandOverMessage m;
  m.ReadOnly = true;
  m.Files = {{"/w/a.txt", 10, 5, true}, {"/w/log-12:30", 0, 0, true}, {"/w/\xC3\xA9t\xC3\xA9 x", 3, 0, false}};
  return m;
}

// Overwrites four bytes in place, lowest byte first: 24 becomes 18 00 00 00 in hex. AAt + 3 must
// lie inside the string, since nothing is appended.
void PutU32(std::string& AOut, size_t AAt, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut[AAt + i] = static_cast<char>((AValue >> (8 * i)) & 0xFF);
}

TEST(HandOverMessage, RoundTripsAndWaitsForTheRest) {
  const std::string bytes = EncodeHandOver(Sample());
  // Every strict prefix may still become the message: the reader waits.
  for (size_t n = 0; n < bytes.size(); ++n)
    ASSERT_EQ(DecodeHandOver(std::string_view(bytes).substr(0, n)).State, THandOverDecode::Incomplete) << n;
  const THandOverResult r = DecodeHandOver(bytes);
  ASSERT_EQ(r.State, THandOverDecode::Complete) << r.Error;
  EXPECT_EQ(r.Used, bytes.size());
  EXPECT_TRUE(r.Message.ReadOnly);
  ASSERT_EQ(r.Message.Files.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Message.Files[i].FileName, Sample().Files[i].FileName);
    EXPECT_EQ(r.Message.Files[i].Line, Sample().Files[i].Line);
    EXPECT_EQ(r.Message.Files[i].Column, Sample().Files[i].Column);
  }
  // No files is a valid message: the header, the flags and a count of 0 are still sent.
  const THandOverResult empty = DecodeHandOver(EncodeHandOver({}));
  ASSERT_EQ(empty.State, THandOverDecode::Complete);
  EXPECT_TRUE(empty.Message.Files.empty());
  EXPECT_FALSE(empty.Message.ReadOnly);
}

TEST(HandOverMessage, RefusesWhatIsNoListOfAbsoluteNames) {
  THandOverMessage one;
  one.Files = {{"/a", 1, 2, true}};
  const std::string good = EncodeHandOver(one);
  // Offsets: header 9 (magic 4, version 1, length 4), flags 4, count 4,
  // then line 4, column 4, name length 4, name.
  const size_t count = 13, nameLength = 25, name = 29;
  // Each case spoils its own copy of the good bytes, so no change leaks into the next. Those are
  // 31 bytes: 9 of header and a payload of 22.
  auto with = [&](auto AChange) {
    std::string b = good;
    AChange(b);
    return b;
  };
  const struct {
    const char* Name;
    // Bad must come as soon as it is certain, even when bytes are still due: "PX" fails at its
    // second byte, and a huge length is refused without waiting for that much payload.
    std::string Bytes;
  } cases[] = {
      {"wrong magic", with([](std::string& b) { b[0] = 'X'; })},
      {"wrong magic, early", "PX"},
      {"unknown version", with([](std::string& b) { b[4] = 2; })},
      {"payload over the limit", with([](std::string& b) { PutU32(b, 5, cHandOverMaxBytes); })},
      {"too many files", with([&](std::string& b) { PutU32(b, count, cHandOverMaxFiles + 1); })},
      {"more files than bytes", with([&](std::string& b) { PutU32(b, count, 2); })},
      {"empty name", with([&](std::string& b) { PutU32(b, nameLength, 0); })},
      {"name over the limit", with([&](std::string& b) { PutU32(b, nameLength, cHandOverMaxName + 1); })},
      {"name longer than the payload", with([&](std::string& b) { PutU32(b, nameLength, 3); })},
      {"relative name", with([&](std::string& b) { b[name] = 'a'; })},
      {"NUL in the name", with([&](std::string& b) { b[name + 1] = '\0'; })},
      {"bytes left in the payload", with([&](std::string& b) {
         // The length grows from 22 to 24 to take in the two bytes; otherwise they would follow
         // the message instead of being left over inside it.
         b += "zz";
         PutU32(b, 5, static_cast<uint32_t>(b.size() - cHandOverHeaderSize));
       })},
  };
  // If the unchanged bytes did not decode, the refusals below would prove nothing.
  ASSERT_EQ(DecodeHandOver(good).State, THandOverDecode::Complete);
  for (const auto& c : cases) {
    const THandOverResult r = DecodeHandOver(c.Bytes);
    EXPECT_EQ(r.State, THandOverDecode::Bad) << c.Name;
    EXPECT_FALSE(r.Error.empty()) << c.Name;
  }
}

TEST(HandOverMessage, NumbersBeyondAnyLineAreDropped) {
  THandOverMessage m;
  m.Files = {{"/a", 1, 1, true}};
  std::string b = EncodeHandOver(m);
  // 0x80000000 is one more than a signed 32-bit number can hold. The file is kept, but its line
  // becomes 0 and the valid column 1 goes with it.
  PutU32(b, 17, 0x80000000u);  // the line
  const THandOverResult r = DecodeHandOver(b);
  ASSERT_EQ(r.State, THandOverDecode::Complete);
  EXPECT_EQ(r.Message.Files[0].Line, 0);
  EXPECT_EQ(r.Message.Files[0].Column, 0);
}

}  // namespace
}  // namespace palimpa
