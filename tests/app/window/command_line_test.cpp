// The command line against a small folder of real files: which parameter is
// a file (with what line and column), a folder, a flag, or a missing file.
#include "app/window/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace palimpa {
namespace {

// Parses argument lists against real files in a temporary folder and compares the files, folders
// and flags found, in order. What exists on disk decides how a colon is read, so the files are
// written before any parsing. Cases give names below the fixture folder and the loop makes them
// absolute. A second test checks the path normalising alone.
struct TFileCase {
  const char* Name;
  std::vector<std::string> Args;
  std::string Cwd;  // below the fixture folder
  // Each expected file: its name below the fixture folder, line, column, exists.
  struct TFile {
    std::string Name;
    // Zero stands for a line or column that the parameter did not give.
    int Line, Column;
    bool Exists;
  };
  std::vector<TFile> Files;
  std::vector<std::string> Folders;
  // Defaulted so that only a case with flags has to list them.
  bool ReadOnly = false, NewWindow = false;
};

TEST(CommandLine, ReadsFilesFoldersAndFlags) {
  test::TTempFolder dir;
  dir.Write("a.txt", "a");
  // Its own name ends like a line number. Given as "log-12:30" it exists whole and nothing is cut
  // off; given as "log-12:30:4" only the 4 is taken as a line.
  dir.Write("log-12:30", "log");
  dir.Write("sub/b.c", "b");
  // Numbers are cut from the end and must be above zero: "a.txt:0:5" gives up 5 as its line, stops
  // at 0, and leaves the missing file "a.txt:0". A folder with a line, "sub:3", ends up in neither
  // list.
  const std::vector<TFileCase> cases = {
      {"line and column", {"a.txt:10:5"}, "", {{"a.txt", 10, 5, true}}, {}},
      {"line only", {"a.txt:10"}, "", {{"a.txt", 10, 0, true}}, {}},
      {"a colon in an existing name", {"log-12:30"}, "", {{"log-12:30", 0, 0, true}}, {}},
      {"a colon in the name and a line", {"log-12:30:4"}, "", {{"log-12:30", 4, 0, true}}, {}},
      {"a number that is no line", {"a.txt:0:5"}, "", {{"a.txt:0", 5, 0, false}}, {}},
      {"a folder is skipped", {"sub", "a.txt"}, "", {{"a.txt", 0, 0, true}}, {"sub"}},
      {"a folder with a line is skipped", {"sub:3"}, "", {}, {}},
      {"a missing file keeps its line", {"new.txt:7"}, "", {{"new.txt", 7, 0, false}}, {}},
      {"relative to the working folder",
       {"b.c", "../a.txt:2", "./b.c"},
       "sub",
       {{"sub/b.c", 0, 0, true}, {"a.txt", 2, 0, true}, {"sub/b.c", 0, 0, true}},
       {}},
      {"an absolute name", {dir.Path("a.txt") + ":3:1"}, "sub", {{"a.txt", 3, 1, true}}, {}},
      {"flags compared whole", {"--ro", "--new", "--rox", "--", "a.txt"}, "", {{"a.txt", 0, 0, true}}, {}, true, true},
      {"an unknown flag is no file", {"--render"}, "", {}, {}},
      {"an empty parameter is skipped", {""}, "", {}, {}},
  };
  for (const TFileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string cwd = c.Cwd.empty() ? dir.Path() : dir.Path(c.Cwd);
    const TCommandLine r = ParseCommandLine(c.Args, cwd);
    // Stops the case on a different count, since the loop indexes both lists with one i.
    ASSERT_EQ(r.Files.size(), c.Files.size());
    for (size_t i = 0; i < c.Files.size(); ++i) {
      EXPECT_EQ(r.Files[i].FileName, dir.Path(c.Files[i].Name));
      EXPECT_EQ(r.Files[i].Line, c.Files[i].Line);
      EXPECT_EQ(r.Files[i].Column, c.Files[i].Column);
      EXPECT_EQ(r.Files[i].Exists, c.Files[i].Exists);
    }
    ASSERT_EQ(r.Folders.size(), c.Folders.size());
    for (size_t i = 0; i < c.Folders.size(); ++i) EXPECT_EQ(r.Folders[i], dir.Path(c.Folders[i]));
    EXPECT_EQ(r.OptionReadOnly, c.ReadOnly);
    EXPECT_EQ(r.OptionNewWindow, c.NewWindow);
  }
}

TEST(CommandLine, AbsoluteNamesAreNormalised) {
  // Colons are left alone at this stage, so "a:1" stays one name. Going up past the root stays at
  // "/", and an absolute name ignores Cwd.
  const struct {
    const char *Name, *Cwd, *Want;
  } cases[] = {
      {"a", "/w/x", "/w/x/a"},  {"../a", "/w/x", "/w/a"}, {"./a/./b", "/w", "/w/a/b"},
      {"/p//q/", "/w", "/p/q"}, {"a:1", "/w", "/w/a:1"},  {"../../..", "/w", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsoluteFileName(c.Name, c.Cwd), c.Want) << c.Name;
}

}  // namespace
}  // namespace palimpa
