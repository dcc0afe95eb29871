/*
 * Sorts a link into web, mail, file or refused, and opens nothing itself. ClassifyUrl converts the
 * text to UTF-8, then goes by a leading slash or by the scheme before the first colon. File links
 * are percent-decoded and then pass the same ClassifyPath check as plain paths, which asks the
 * file system about the target. A link that matches no rule is refused.
 */
#include "platform/base/open_url.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace palimpa {

namespace {

std::string ToUtf8(const std::u16string& S) {
  std::string R;
  for (size_t i = 0; i < S.size(); ++i) {
    uint32_t C = S[i];
    // Joins a surrogate pair into one code point, and ++i consumes the second half: D83D DE00
    // gives 1F600, written as four bytes.
    if (C >= 0xD800 && C < 0xDC00 && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] < 0xE000)
      C = 0x10000 + ((C - 0xD800) << 10) + (S[++i] - 0xDC00);
    if (C < 0x80) {
      R += char(C);
    } else if (C < 0x800) {
      R += char(0xC0 | (C >> 6));
      R += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      R += char(0xE0 | (C >> 12));
      R += char(0x80 | ((C >> 6) & 0x3F));
      R += char(0x80 | (C & 0x3F));
    } else {
      R += char(0xF0 | (C >> 18));
      R += char(0x80 | ((C >> 12) & 0x3F));
      R += char(0x80 | ((C >> 6) & 0x3F));
      R += char(0x80 | (C & 0x3F));
    }
  }
  return R;
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// %XX escapes decoded; false for a broken escape or a decoded NUL.
bool PercentDecode(std::string_view S, std::string& AOut) {
  AOut.clear();
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '%') {
      AOut += S[i];
      continue;
    }
    const int Hi = i + 1 < S.size() ? HexValue(S[i + 1]) : -1;
    const int Lo = i + 2 < S.size() ? HexValue(S[i + 2]) : -1;
    // A NUL would end the path early at c_str() in ClassifyPath, so stat would look at a shorter
    // name than the one decoded.
    if (Hi < 0 || Lo < 0 || (Hi == 0 && Lo == 0)) return false;
    AOut += char(Hi * 16 + Lo);
    i += 2;
  }
  return true;
}

bool EndsWith(std::string_view S, std::string_view Suffix) {
  return S.size() >= Suffix.size() && S.substr(S.size() - Suffix.size()) == Suffix;
}

TUrlKind ClassifyPath(const std::string& APath) {
  if (APath.empty() || APath[0] != '/') return ukRefused;
  struct stat St {};
  if (::stat(APath.c_str(), &St) != 0) return ukRefused;
  // Directories must be accepted before the execute-bit test, since their execute bits mean search
  // permission and are normally set.
  if (S_ISDIR(St.st_mode)) return ukFile;
  if (!S_ISREG(St.st_mode)) return ukRefused;
  if (St.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return ukRefused;
  if (EndsWith(APath, ".desktop")) return ukRefused;
  return ukFile;
}

}  // namespace

TUrlKind ClassifyUrl(const std::u16string& ALink) {
  if (ALink.empty()) return ukRefused;
  if (std::any_of(ALink.begin(), ALink.end(), [](char16_t C) { return C < 0x20 || C == 0x7F; })) return ukRefused;
  const std::string S = ToUtf8(ALink);
  if (S[0] == '/') return ClassifyPath(S);
  const size_t Colon = S.find(':');
  if (Colon == std::string::npos || Colon == 0) return ukRefused;
  std::string Scheme = S.substr(0, Colon);
  // The cast is needed because tolower takes no negative values other than EOF, and UTF-8 bytes
  // above 7F may be negative as char.
  for (char& C : Scheme) C = char(std::tolower(static_cast<unsigned char>(C)));
  const std::string_view Rest = std::string_view(S).substr(Colon + 1);
  if (Scheme == "http" || Scheme == "https" || Scheme == "ftp")
    return Rest.size() > 2 && Rest.substr(0, 2) == "//" ? ukWeb : ukRefused;
  if (Scheme == "mailto") return Rest.empty() ? ukRefused : ukMail;
  if (Scheme == "file") {
    std::string_view P = Rest;
    if (P.substr(0, 2) != "//") return ukRefused;
    P.remove_prefix(2);
    // Another host name stays in front: "//server/x" leaves "server/x", which ClassifyPath refuses
    // for lacking a leading slash.
    if (P.substr(0, 9) == "localhost") P.remove_prefix(9);
    std::string Path;
    if (!PercentDecode(P, Path)) return ukRefused;
    return ClassifyPath(Path);
  }
  return ukRefused;
}

}  // namespace palimpa
