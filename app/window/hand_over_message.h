// The message a second instance sends the first: the files of its command
// line, by absolute name, with their line and column, and its "--ro" flag.
// The receiver treats every entry strictly as a file name to open; nothing
// in it is run or read as a command. Qt-free, so it is tested byte by byte.
//
// Bytes: "PLMH", version 1, then little-endian u32 fields: payload length,
// flags, entry count, and per entry line, column, name length, name (UTF-8
// or the file system's bytes; no NUL; absolute).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/command_line.h"

namespace palimpa {

struct THandOverMessage {
  std::vector<TCommandLineFile> Files;  // Exists is not carried: the receiver looks
  bool ReadOnly = false;                // the sender's "--ro"
};

// Limits on what a receiver accepts: far above any real command line, low
// enough that a stray writer cannot make the first instance hold much.
inline constexpr size_t cHandOverMaxBytes = 1 << 20;
inline constexpr uint32_t cHandOverMaxFiles = 10000;
// A Linux path is at most 4096 bytes; anything longer is no file name.
inline constexpr uint32_t cHandOverMaxName = 4096;
inline constexpr size_t cHandOverHeaderSize = 9;  // magic, version, payload length

std::string EncodeHandOver(const THandOverMessage& AMessage);

enum class THandOverDecode { Incomplete, Complete, Bad };

struct THandOverResult {
  THandOverDecode State = THandOverDecode::Incomplete;
  THandOverMessage Message;  // when Complete
  std::string Error;         // when Bad: what was wrong, for the log
  size_t Used = 0;           // bytes of ABytes the message took, when Complete
};

// Decodes the message at the start of ABytes. Incomplete while more bytes
// can still make a good message (a reader waits for them); Bad as soon as
// the bytes cannot (a wrong magic or version, a length over the limits, a
// name that is empty, relative or holds NUL, bytes left inside the payload).
THandOverResult DecodeHandOver(std::string_view ABytes);

}  // namespace palimpa
