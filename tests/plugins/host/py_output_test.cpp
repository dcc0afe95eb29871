// The interpreter's output cut into console lines.
#include "plugins/engine/py_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palimpa {
namespace {

std::vector<std::string> Split(const std::vector<std::string>& writes, bool flush) {
  TPythonInputOutput io;
  std::vector<std::string> lines;
  io.OnSendUniData = [&](const std::string& line) { lines.push_back(line); };
  for (const std::string& w : writes) io.Write(w);
  if (flush) io.Flush();
  return lines;
}

TEST(PythonOutput, LinesFromPieces) {
  using L = std::vector<std::string>;
  struct Case {
    L Writes;
    bool Flush;
    L Lines;
  };
  const Case cases[] = {
      {{"a\rb\n"}, false, {"ab"}},
      {{"x", "y\n"}, false, {"xy"}},
      {{"ZeroDivisionError", ": ", "division by zero", "\n"}, false, {"ZeroDivisionError: division by zero"}},
      {{"a\tb\n"}, false, {"a\tb"}},
      {{"a\x01\x1b[0mb\n"}, false, {"a[0mb"}},
      {{"\n\n"}, false, {"", ""}},
      {{"one\ntwo"}, false, {"one"}},
      {{"one\ntwo"}, true, {"one", "two"}},
      {{"\r\n"}, false, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.Writes, c.Flush), c.Lines) << c.Writes[0];
}

TEST(PythonOutput, LongLinesInPiecesOfWholeCharacters) {
  const std::vector<std::string> pieces = Split({std::string(4500, 'x') + "\n"}, false);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), 2000u);
  EXPECT_EQ(pieces[1].size(), 2000u);
  EXPECT_EQ(pieces[2].size(), 500u);

  // Exactly the limit is one line, not a line and an empty one.
  EXPECT_EQ(Split({std::string(2000, 'x') + "\n"}, false).size(), 1u);

  // Characters are counted, not bytes, and never cut: 2001 two-byte letters
  // give 2000 letters and 1 letter; a tab counts as one character.
  std::string letters;
  for (int i = 0; i < 2001; ++i) letters += "\xC3\xA9";
  const std::vector<std::string> wide = Split({letters + "\n"}, false);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].size(), 4000u);
  EXPECT_EQ(wide[1], "\xC3\xA9");
  const std::vector<std::string> tabs = Split({std::string(1999, 'x') + "\t\t\n"}, false);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1], "\t");

  // Split across writes the same way.
  const std::vector<std::string> split = Split({std::string(1500, 'x'), std::string(1500, 'y') + "\n"}, false);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0], std::string(1500, 'x') + std::string(500, 'y'));
}

}  // namespace
}  // namespace palimpa
