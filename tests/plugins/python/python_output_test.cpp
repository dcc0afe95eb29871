// What Python prints reaches the console as lines; errors with their
// traceback; the console's own lines; literals the host builds evaluate back
// to their text.
#include <gtest/gtest.h>

#include "app/settings/string_helpers.h"
#include "plugins/engine/console_runner.h"
#include "tests/plugins/python/python_host.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

// The tests run small pieces of Python through the fixture's Exec and Eval, or through a console
// runner, and compare what arrives in App.Console. They cover splitting output into lines,
// reporting errors, vetoes by plug-ins and the quoting of literals. Since the interpreter is
// shared, records are cleared between cases and globals set by one piece stay for later ones.
TEST_F(PythonHost, PrintedTextBecomesConsoleLines) {
  struct Case {
    std::string Code;
    std::string Console;
  };
  const Case cases[] = {
      {"print('a\\rb')", "ab"},
      {"print('a\\tb')", "a\tb"},
      {"import sys\nsys.stdout.write('x'); sys.stdout.write('y\\n')", "xy"},
      {"print('no line end', end='')", "no line end"},  // passed on when the run ends
      {"print('\\ud800')", "\\ud800"},                  // a lone surrogate cannot end the editor's output
      {"import sys\nprint('to stderr', file=sys.stderr)", "to stderr"},
      {"import threading\nt = threading.Thread(target=lambda: print('from a thread'))\nt.start(); t.join()",
       "from a thread"},
      {"print(input())", ""},  // no console input: EOFError
  };
  for (const Case& c : cases) {
    ClearRecords();
    Exec(c.Code);
    // An empty expected text marks the case that must fail: only the exception's name is looked
    // for, as a whole traceback would be too brittle to compare.
    if (c.Console.empty())
      EXPECT_NE(App.ConsoleSince(0).find("EOFError"), std::string::npos) << App.ConsoleSince(0);
    else
      EXPECT_EQ(App.ConsoleSince(0), c.Console) << c.Code;
  }
  ClearRecords();
  Exec("print('x' * 4500)");
  // 4500 characters arrive as pieces of 2000, 2000 and 500, so the third line holds the rest.
  ASSERT_EQ(App.Console.size(), 3u);
  EXPECT_EQ(App.Console[2], std::string(500, 'x'));
}

TEST_F(PythonHost, ErrorsArePrintedAndTheRunReportsFailure) {
  EXPECT_FALSE(Exec("1/0"));
  EXPECT_EQ(App.Console.front(), "Traceback (most recent call last):");
  EXPECT_EQ(App.Console.back(), "ZeroDivisionError: division by zero");
  ClearRecords();
  // Filled beforehand so the check below proves that a failed evaluation empties the result
  // instead of leaving it alone.
  std::string text = "unchanged";
  EXPECT_FALSE(P.Engine.EvalToText("(", text));
  EXPECT_EQ(text, "");
  EXPECT_NE(App.ConsoleSince(0).find("SyntaxError"), std::string::npos);
  // The binding still works afterwards, and nothing raised is left behind.
  EXPECT_EQ(Eval("'ok'"), "ok");
  EXPECT_EQ(Eval("None"), "None");
}

TEST_F(PythonHost, ConsoleRunsLinesPluginsMayVetoThem) {
  TConsoleRunner console;
  // Echoed lines go to the same list as the engine's output, so one comparison checks their order
  // too.
  ConnectConsoleRunner(console, Host, [this](const std::string& line) { App.Console.push_back(line); });
  console.DoRunLine("=2+3");
  console.DoRunLine("=len('abc');");
  console.DoRunLine("veto_marker = 1");
  console.DoRunLine("exit()");
  EXPECT_EQ(App.Console, (std::vector<std::string>{">>> =2+3", "5", ">>> =len('abc')", "3", ">>> veto_marker = 1",
                                                   ">>> exit()", "SystemExit: None"}));
  // The line was echoed and offered to the plug-ins, yet its variable was never created: the veto
  // stopped the run, not the echo.
  EXPECT_EQ(Eval("'veto_marker' in globals()"), "False");
  EXPECT_EQ(Calls(),
            "[('b.on_console', '=2+3'), ('b.on_console', \"=len('abc')\"), ('b.on_console', 'veto_marker = 1'), "
            "('b.on_console', 'exit()')]");
  // Newest first. The line entered with a trailing ";" ran but is absent here, and the vetoed one
  // is kept.
  EXPECT_EQ(console.History(), (std::vector<std::string>{"exit()", "veto_marker = 1", "=2+3"}));
}

TEST_F(PythonHost, LiteralsEvaluateBackToTheirText) {
  const std::u16string texts[] = {
      u"",
      u"plain",
      u"quote \" and 'single' and \\ back\\slash\\",
      u"lines\nand\r\nends\t tabs",
      std::u16string(u"nul ") + char16_t(0) + u" and \x01\x1f\x7f",
      std::u16string(u"lone ") + char16_t(0xDC80) + u" pair " + char16_t(0xD83D) + char16_t(0xDE00),
      u"\"\"\" triple and ''' too",
      u"ends with backslash \\",
  };
  for (const std::u16string& text : texts) {
    std::string expected = "[";
    for (size_t i = 0; i < text.size(); ++i) {
      uint32_t c = text[i];
      // Python counts code points, so a surrogate pair must become one number: D83D DE00 gives
      // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the second half. A lone DC80
      // fails the test and stays as it is, 56448.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      expected += (expected.size() > 1 ? ", " : "") + std::to_string(c);
    }
    expected += "]";
    // Comparing the numbers from ord keeps NUL and lone surrogates out of the text that comes
    // back, so only the literal itself is under test.
    EXPECT_EQ(Eval("[ord(c) for c in " + Utf16ToUtf8(StrToPythonLiteral(text)) + "]"), expected);
  }
}

}  // namespace
}  // namespace palimpa::test
