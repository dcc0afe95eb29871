// Encoding and checking the hand-over message.
#include "app/window/hand_over_message.h"

namespace palimpa {

namespace {

constexpr char kMagic[4] = {'P', 'L', 'M', 'H'};
constexpr uint8_t kVersion = 1;
constexpr uint32_t kFlagReadOnly = 1;

// Shifts make the lowest byte come first whatever the machine's own byte order: 258 is written as
// 02 01 00 00.
void PutU32(std::string& AOut, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut.push_back(static_cast<char>((AValue >> (8 * i)) & 0xFF));
}

// Reads a u32 at APos and advances; false when fewer than 4 bytes remain.
bool GetU32(std::string_view AIn, size_t& APos, uint32_t& AValue) {
  // APos must not exceed the size, or the unsigned subtraction would wrap; callers advance it only
  // over bytes already checked.
  if (AIn.size() - APos < 4) return false;
  AValue = 0;
  // Goes through uint8_t because a plain char may be signed, and a byte from 0x80 up would then
  // fill the higher bits with ones.
  for (int i = 0; i < 4; ++i) AValue |= uint32_t(static_cast<uint8_t>(AIn[APos + i])) << (8 * i);
  APos += 4;
  return true;
}

THandOverResult Bad(std::string AError) {
  THandOverResult r;
  r.State = THandOverDecode::Bad;
  r.Error = std::move(AError);
  return r;
}

}  // namespace

// The payload is built first because its length stands before it in the header. Negative lines and
// columns are sent as 0, "not given".
std::string EncodeHandOver(const THandOverMessage& AMessage) {
  std::string payload;
  PutU32(payload, AMessage.ReadOnly ? kFlagReadOnly : 0);
  PutU32(payload, static_cast<uint32_t>(AMessage.Files.size()));
  for (const TCommandLineFile& f : AMessage.Files) {
    PutU32(payload, static_cast<uint32_t>(f.Line < 0 ? 0 : f.Line));
    PutU32(payload, static_cast<uint32_t>(f.Column < 0 ? 0 : f.Column));
    PutU32(payload, static_cast<uint32_t>(f.FileName.size()));
    payload += f.FileName;
  }
  std::string out(kMagic, sizeof kMagic);
  out.push_back(static_cast<char>(kVersion));
  PutU32(out, static_cast<uint32_t>(payload.size()));
  return out + payload;
}

THandOverResult DecodeHandOver(std::string_view ABytes) {
  // Compares as much of the magic as has arrived, so a wrong first byte is refused at once while
  // "PL" alone counts as incomplete.
  for (size_t i = 0; i < sizeof kMagic && i < ABytes.size(); ++i)
    if (ABytes[i] != kMagic[i]) return Bad("not a hand-over message");
  if (ABytes.size() > 4 && static_cast<uint8_t>(ABytes[4]) != kVersion) return Bad("unknown message version");
  if (ABytes.size() < cHandOverHeaderSize) return {};
  size_t pos = 5;
  uint32_t length = 0;
  GetU32(ABytes, pos, length);
  // Tested before waiting for the payload, so a reader does not go on collecting bytes for a
  // length that would be refused anyway.
  if (length > cHandOverMaxBytes - cHandOverHeaderSize) return Bad("message too long");
  if (ABytes.size() - cHandOverHeaderSize < length) return {};

  const std::string_view payload = ABytes.substr(cHandOverHeaderSize, length);
  size_t at = 0;
  uint32_t flags = 0, count = 0;
  // The whole payload is present from here on, so a field that runs out is an error and no longer
  // a reason to wait.
  if (!GetU32(payload, at, flags) || !GetU32(payload, at, count)) return Bad("message cut short");
  if (count > cHandOverMaxFiles) return Bad("too many files");
  THandOverResult r;
  r.Message.ReadOnly = (flags & kFlagReadOnly) != 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t line = 0, column = 0, size = 0;
    if (!GetU32(payload, at, line) || !GetU32(payload, at, column) || !GetU32(payload, at, size))
      return Bad("message cut short");
    if (size == 0 || size > cHandOverMaxName) return Bad("bad file name length");
    if (payload.size() - at < size) return Bad("message cut short");
    const std::string_view name = payload.substr(at, size);
    at += size;
    if (name.front() != '/' || name.find('\0') != std::string_view::npos) return Bad("not an absolute file name");
    // Numbers above any real line count are dropped, not wrapped negative.
    TCommandLineFile f;
    f.FileName = std::string(name);
    f.Line = line > 0x7FFFFFFF ? 0 : static_cast<int>(line);
    f.Column = column > 0x7FFFFFFF || f.Line == 0 ? 0 : static_cast<int>(column);
    r.Message.Files.push_back(std::move(f));
  }
  if (at != payload.size()) return Bad("bytes after the last file");
  r.State = THandOverDecode::Complete;
  // For the single file "/a" the payload is 8 + 12 + 2 = 22 bytes, so Used is 31.
  r.Used = cHandOverHeaderSize + length;
  return r;
}

}  // namespace palimpa
