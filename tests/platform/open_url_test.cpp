// Which links may be opened: web and mail addresses, and existing files
// that are not programs.
#include "platform/base/open_url.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/base/file_stat.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;

TEST(OpenUrl, ClassifiesLinks) {
  // mkdtemp writes the generated name over the X characters in place, so it needs a writable
  // buffer that outlives the call.
  std::string T = (fs::temp_directory_path() / "palimpa-url-XXXXXX").string();
  const fs::path Dir = ::mkdtemp(T.data());
  const fs::path Text = Dir / "read me.txt", Script = Dir / "run.sh", Launcher = Dir / "app.desktop";
  // The three files have the same content, so only name and mode can tell them apart. Each
  // temporary stream closes at once, which puts the file on disk before it is classified. Only
  // run.sh gets the execute bits; app.desktop must be refused without them.
  for (const fs::path& P : {Text, Script, Launcher}) std::ofstream(P) << "x";
  ::chmod(Script.c_str(), 0755);
  const std::u16string D = Dir.u16string();
  // File links are percent-decoded before the lookup: "%20" finds the name with a space, the
  // cut-off "%2" is refused, and so is "%00", which would put a NUL inside the path. Web links
  // need the "//", and mail links need something after the colon.
  struct {
    std::u16string Link;
    TUrlKind Kind;
  } Cases[] = {
      {u"https://example.org/a?b=c", ukWeb},
      {u"HTTP://example.org", ukWeb},
      {u"ftp://example.org/f", ukWeb},
      {u"mailto:someone@example.org", ukMail},
      {D + u"/read me.txt", ukFile},
      {u"file://" + D + u"/read%20me.txt", ukFile},
      {u"file://localhost" + D + u"/read%20me.txt", ukFile},
      {D, ukFile},                       // a folder opens in the file manager
      {D + u"/run.sh", ukRefused},       // a program
      {D + u"/app.desktop", ukRefused},  // a launcher
      {D + u"/missing.txt", ukRefused},
      {u"file://" + D + u"/read%2", ukRefused},
      {u"file://" + D + u"/read%00me.txt", ukRefused},
      {u"javascript:alert(1)", ukRefused},
      {u"http:example.org", ukRefused},
      {u"mailto:", ukRefused},
      {u"https://example.org/\nrm", ukRefused},
      {u"example.org", ukRefused},
      {u"", ukRefused},
      {u"relative/path.txt", ukRefused},
  };
  for (const auto& C : Cases) EXPECT_EQ(ClassifyUrl(C.Link), C.Kind) << std::string(C.Link.begin(), C.Link.end());
  fs::remove_all(Dir);
}

TEST(FileStat, FactsOfFilesAndOfMissingNames) {
  std::string T = (fs::temp_directory_path() / "palimpa-stat-XXXXXX").string();
  const fs::path Dir = ::mkdtemp(T.data());
  const fs::path F = Dir / "f";
  std::ofstream(F) << "12345";
  // The first entry is the access time and the second the modification time. 100 s and 123456789
  // ns make 100 * 10^9 + 123456789 = 100'123'456'789.
  const timespec When[2] = {{100, 123456789}, {100, 123456789}};
  ::utimensat(AT_FDCWD, F.c_str(), When, 0);
  // Read only after the time has been set, since writing the file would have stamped it with the
  // current time.
  const TFileStat S = StatFile(F.string());
  EXPECT_TRUE(S.Exists);
  EXPECT_EQ(S.Size, 5);
  EXPECT_EQ(S.ModifiedNs, 100'123'456'789);
  EXPECT_NE(S.Inode, 0u);
  // A missing file is reported as a default-constructed value, not as an error, and an empty name
  // is treated the same way.
  EXPECT_EQ(StatFile((Dir / "none").string()), TFileStat{});
  EXPECT_EQ(StatFile(""), TFileStat{});
  fs::remove_all(Dir);
}

}  // namespace
}  // namespace palimpa
