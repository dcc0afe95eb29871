// A temporary folder for one test, removed with everything in it afterwards
// (write permission is given back first, so read-only test folders go too).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace palimpa::test {

class TTempFolder {
 public:
  TTempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "palimpa_test_XXXXXX").string();
    if (::mkdtemp(t.data())) FPath = t;
  }
  ~TTempFolder() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(FPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  std::string Path(const std::string& AName) const { return FPath + "/" + AName; }

  // Writes a file below the folder (making its folders) and returns its path.
  std::string Write(const std::string& AName, const std::string& AContent) const {
    const std::string p = Path(AName);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << AContent;
    return p;
  }
  // The permission bits of a file or folder, 0 when it is missing.
  static mode_t Mode(const std::string& APath) {
    struct stat st;
    return ::stat(APath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  static std::string Read(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string FPath;
};

}  // namespace palimpa::test
