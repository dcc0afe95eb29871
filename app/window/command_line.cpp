// Reading the command line: flags, folders, and files with their line and
// column, all made absolute against the starting process's working folder.
#include "app/window/command_line.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/settings/string_helpers.h"

namespace palimpa {

namespace {

enum class TKind { Missing, File, Folder };

// stat follows links: a link to a file is a file, a dangling one missing.
TKind KindOf(const std::string& APath) {
  struct stat st;
  if (::stat(APath.c_str(), &st) != 0) return TKind::Missing;
  return S_ISDIR(st.st_mode) ? TKind::Folder : TKind::File;
}

}  // namespace

std::string AbsoluteFileName(const std::string& AName, const std::string& ACurrentFolder) {
  std::filesystem::path p(AName);
  if (p.is_relative()) p = std::filesystem::path(ACurrentFolder) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& AArgs, const std::string& ACurrentFolder) {
  TCommandLine r;
  for (const std::string& arg : AArgs) {
    if (arg.rfind("--", 0) == 0) {
      if (arg == "--ro") r.OptionReadOnly = true;
      if (arg == "--new") r.OptionNewWindow = true;
      continue;
    }
    if (arg.empty()) continue;
    std::string name = AbsoluteFileName(arg, ACurrentFolder);
    TKind kind = KindOf(name);
    if (kind == TKind::Folder) {
      r.Folders.push_back(std::move(name));
      continue;
    }
    TCommandLineFile f;
    if (kind == TKind::Missing) {
      // The suffix is cut off the parameter as given, so a colon in a folder
      // part of it is never taken for one. "name:L:C" first, then "name:L"
      // alone, so "log-12:30:4" finds "log-12:30" at line 4; with neither
      // existing, the first reading names the file to ask about.
      std::string two = arg, one = arg;
      ParseFilenameLineColumn(two, f.Line, f.Column);
      const int oneLine = TakeLineNumberSuffix(one);
      if (f.Column > 0 && KindOf(AbsoluteFileName(two, ACurrentFolder)) == TKind::Missing &&
          KindOf(AbsoluteFileName(one, ACurrentFolder)) != TKind::Missing) {
        two = one;
        f.Line = oneLine;
        f.Column = 0;
      }
      if (f.Line > 0) {
        name = AbsoluteFileName(two, ACurrentFolder);
        kind = KindOf(name);
        // "dir:10" is still a folder, skipped as the folder itself would be.
        if (kind == TKind::Folder) continue;
      }
    }
    f.FileName = std::move(name);
    f.Exists = kind == TKind::File;
    r.Files.push_back(std::move(f));
  }
  return r;
}

}  // namespace palimpa
