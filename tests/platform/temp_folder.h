// Test fixture: a fresh folder per test, removed afterwards (also when a
// test left it without write permission).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace palimpa::testing {

// Each test gets its own folder, and all helper paths start from dir_, so tests running side by
// side cannot meet in one place.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string; dir_
    // takes it only after success.
    std::string t = (std::filesystem::temp_directory_path() / "palimpa_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir_ = t;
  }
  void TearDown() override {
    std::error_code ec;
    // Comes before remove_all, since entries of a folder without write permission cannot be
    // deleted.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream closes at the end of the statement, so the data is on disk on return.
  static void Write(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
};

}  // namespace palimpa::testing
