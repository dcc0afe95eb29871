// Helpers of the plug-in host's tests.
#include "tests/plugins/support/plugin_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace palimpa::test {

namespace fs = std::filesystem;

// These helpers give the tests throwaway folders, file access, a sorted listing and a filled
// plug-in folder, plus the console text of the fake app. Setup steps throw when they fail, while
// cleanup and listing swallow file system errors.
TTempFolder::TTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/palimpa-test-XXXXXX";
  // mkdtemp replaces the X's inside the string's own buffer, so the path is taken from pattern
  // only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  Path_ = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
  // stays behind.
  fs::remove_all(Path_, ec);
}

void WriteTextFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ListTree(const std::string& root) {
  std::vector<std::string> found;
  std::error_code ec;
  // A missing root yields an empty list, and an error midway ends the walk with what was found so
  // far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string relative = fs::relative(it->path(), root).string();
    // A link to a folder is listed without the slash, matching the iterator, which does not
    // descend into it.
    if (it->is_directory() && !it->is_symlink()) relative += "/";
    found.push_back(relative);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string SourcePath(const std::string& relative) { return std::string(PALIMPA_SOURCE_DIR) + "/" + relative; }

void MakeSamplePluginFolder(const std::string& folder) {
  const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::create_directories(folder);
  fs::copy(SourcePath("py"), folder, options);
  // Copied second, so a sample replaces a support file of the same relative path.
  fs::copy(SourcePath("tests/plugins/samples"), folder, options);
}

std::string TFakeHostApp::ConsoleSince(size_t from) const {
  std::string text;
  // Line feeds go between lines only; a from at or past the end gives an empty text.
  for (size_t i = from; i < Console.size(); ++i) text += (i > from ? "\n" : "") + Console[i];
  return text;
}

}  // namespace palimpa::test
