// File helpers.
#include "app/settings/file_helpers.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include "app/settings/startup_counters.h"
#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"
#include "platform/base/folder_handle.h"
#include "text/encoding_detect.h"

namespace palimpa {

namespace {

namespace fs = std::filesystem;

// Copies the entries of AFrom into ATo, named AToPath in the problems.
void CopyTree(const std::string& AFrom, const TFolderHandle& ATo, const std::string& AToPath,
              std::vector<std::string>& AProblems, int ADepth) {
  // Deeper than any real add-on: a loop of bind mounts or a hostile archive.
  constexpr int cMaxDepth = 64;
  if (ADepth > cMaxDepth) {
    AProblems.push_back("Folders nested too deep: " + AFrom);
    return;
  }
  ++StartupCounters().FolderScans;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(AFrom, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) AProblems.push_back("Cannot read folder: " + AFrom + ": " + ec.message());
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    const std::string src = e.path().string();
    const std::string dst = AToPath + "/" + name;
    struct stat s;
    if (::lstat(src.c_str(), &s) != 0) continue;
    if (S_ISLNK(s.st_mode)) {
      AProblems.push_back("Link not copied: " + src);
    } else if (S_ISDIR(s.st_mode)) {
      // A link or a file where the folder goes is not written into.
      const TFolderHandle child = OpenFolderBelow(ATo, name, true);
      if (!child)
        AProblems.push_back("Cannot create dir: " + dst);
      else
        CopyTree(src, child, dst, AProblems, ADepth + 1);
    } else if (S_ISREG(s.st_mode)) {
      if (!CopyFileInto(src, ATo, name)) AProblems.push_back("Cannot save file: " + dst);
    } else {
      AProblems.push_back("Special file not copied: " + src);
    }
  }
}

}  // namespace

bool CreateEmptyFile(const std::string& AFileName, bool AAsJson) {
  const int fd = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const std::string_view text = AAsJson ? "{\n\n}\n" : "";
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
      const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
      if (w > 0)
        done += size_t(w);
      else
        ok = w < 0 && errno == EINTR;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(AFileName.c_str());
    return ok;
  }
  struct stat st;
  return errno == EEXIST && ::stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFileContentText(const std::string& AFileName, int ABufSizeKb, bool ADetectOem, bool& AIsOem) {
  AIsOem = false;
  if (ABufSizeKb <= 0) return false;
  std::string buf;
  try {
    FileReader f(AFileName);
    if (f.Size() <= 2) return true;
    buf.resize(std::min<uint64_t>(f.Size(), uint64_t(ABufSizeKb) * 1024));
    size_t got = 0;
    while (got < buf.size()) {
      const size_t n = f.Read(buf.data() + got, buf.size() - got);
      if (n == 0) break;
      got += n;
    }
    buf.resize(got);
  } catch (const FileError&) {
    return false;
  }
  if (buf.size() >= 2 && ((buf[0] == '\xFF' && buf[1] == '\xFE') || (buf[0] == '\xFE' && buf[1] == '\xFF')))
    return true;
  std::array<uint32_t, 256> counts{};
  uint32_t high = 0;
  for (char ch : buf) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 32 && b != 9 && b != 10 && b != 13) return false;
    if (b >= 128) {
      ++high;
      ++counts[b];
    }
  }
  // UTF-8 lead bytes of Latin letters (C3 ...) fall in the OEM range too;
  // a buffer that reads as UTF-8 is UTF-8, not OEM text.
  if (ADetectOem && high > 0 && !IsBufferUtf8(buf, true)) {
    // Box-drawing and (in the Cyrillic OEM page) letters live in 176..223;
    // 169 and 255 are frequent there too. One such byte value making 18% of
    // all high bytes is typical of OEM text and rare in ANSI or UTF-8.
    auto oemLike = [](int v) { return (v >= 176 && v <= 223) || v == 255 || v == 169; };
    for (int v = 128; v < 256; ++v)
      if (oemLike(v) && counts[size_t(v)] * 100 / high >= 18) AIsOem = true;
  }
  return true;
}

bool IsFileReadOnly(const std::string& AFileName) {
  return ::access(AFileName.c_str(), F_OK) == 0 && ::access(AFileName.c_str(), W_OK) != 0;
}

void FindAllFilesInFolder(const std::string& AFolder, const std::string& AMask, std::vector<std::string>& AList) {
  AList.clear();
  ++StartupCounters().FolderScans;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string name = it->path().filename().string();
    if (::fnmatch(AMask.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) names.push_back(name);
  }
  // The platform lists a folder in no useful order; menus built from the
  // list (themes, translations) read best sorted.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = AsciiLowerCase(a), lb = AsciiLowerCase(b);
    return la != lb ? la < lb : a < b;
  });
  for (const std::string& n : names) AList.push_back(AFolder + "/" + n);
}

void FileAttribsClear(const std::string& /*AFileName*/, uint32_t& AOldAttribs) { AOldAttribs = 0; }

void FileAttribsRestore(const std::string& /*AFileName*/, uint32_t /*AAttribs*/) {}

std::vector<std::string> CopyFolderTree(const std::string& AFromFolder, const std::string& AToFolder) {
  std::vector<std::string> problems;
  const TFolderHandle target = OpenProgramFolder(AToFolder);
  if (!target) {
    problems.push_back("Cannot create dir: " + AToFolder);
    return problems;
  }
  CopyTree(AFromFolder, target, AToFolder, problems, 0);
  return problems;
}

}  // namespace palimpa
