// The application, message, dialog, file and INI functions of the API from
// Python in the main window, with the dialogs answered by the test; and the
// INI writer keeping every byte it was not asked to change.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "platform/base/file_access.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_app.h"
#include "tests/plugins/window/plugin_window.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

// Calls the API as Python expressions in a main window, then checks both the returned text and the
// state of the window. The fixture puts lambdas in place of the input and file dialogs: requests
// to the file dialog collect in Asks and its replies are taken from FileAnswers, which a test must
// fill before the call that asks. The file-mark and INI tests need no window or Python and call
// the C++ functions directly.
std::string ReadAll(const std::string& APath) { return ReadWholeFile(APath); }

// Binary mode keeps line ends as given; text mode on Windows would write "\n" as "\r\n" and upset
// the byte comparisons. The temporary stream is closed at the end of the statement, so the file is
// complete before anything reads it.
void WriteAll(const std::string& APath, const std::string& AText) { std::ofstream(APath, std::ios::binary) << AText; }

// Makes a Python literal without escaping anything: the text must hold no single quote, and Python
// reads a backslash in it as the start of an escape.
std::string Quoted(const std::string& AText) { return "'" + AText + "'"; }

class AppApi : public PluginWindow {
 protected:
  // The order matters: the window must be open before Plugins->AppApi is there to have its dialogs
  // replaced. A skip or a failed assertion here also keeps the test body from running.
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    Open();
    ASSERT_TRUE(Plugins->AppApi);
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api"));
    TApiDialogs& D = Plugins->AppApi->Dialogs;
    // The label "cancel" gives no value, like a dismissed dialog. Otherwise label and default come
    // back joined, so "Name" with "x" gives "Name:x" and shows that both arguments arrived.
    D.Input = [](const std::string& ALabel, const std::string& ADefault) -> std::optional<std::string> {
      if (ALabel == "cancel") return std::nullopt;
      return ALabel + ":" + ADefault;
    };
    // Values come back in upper case, so an answer can be told from the defaults that were passed
    // in.
    D.InputMany = [](const std::string& ACaption, const std::vector<std::string>& ALabels,
                     const std::vector<std::string>& AValues) -> std::optional<std::vector<std::string>> {
      EXPECT_EQ(ALabels.size(), AValues.size());
      if (ACaption == "cancel") return std::nullopt;
      std::vector<std::string> r;
      for (std::string v : AValues) {
        // toupper is undefined for negative values other than EOF, so a char that may be signed
        // goes through unsigned char first.
        for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        r.push_back(v);
      }
      return r;
    };
    D.File = [this](const TApiFileAsk& AAsk) {
      Asks.push_back(AAsk);
      // With no answer queued the dialog returns no names; the request has been recorded by then
      // all the same.
      if (FileAnswers.empty()) return std::vector<std::string>();
      std::vector<std::string> names = FileAnswers.front();
      FileAnswers.pop_front();
      return names;
    };
  }

  void LoadCases() {
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import sys\nsys.path.insert(0, " + Quoted(PALIMPA_TEST_DATA) +
                                                       ")\nimport app_api_cases"));
  }

  std::vector<TApiFileAsk> Asks;
  std::deque<std::vector<std::string>> FileAnswers;  // what the file dialog answers, in turn
};

TEST_F(AppApi, CasesRunFromPython) {
  LoadCases();
  const std::string d = Dir.Path();
  // One answer for each of the four dialog calls, the last one empty. They are used up in order,
  // so adding or moving a dialog call in the script shifts the later answers.
  FileAnswers = {{d + "/a.txt"}, {d + "/a", d + "/b", d + "/c"}, {d + "/a", d + "/b"}, {}};
  const std::string report = Eval("app_api_cases.report(" + Quoted(Dir.Path()) + ")");
  // The space before the 0 matters: without it "10 failed" would match too.
  EXPECT_TRUE(report.find(" 0 failed") != std::string::npos && report.find("\n") == std::string::npos) << report;
  // The file dialog was asked as the names said: "*" is several files and
  // no name; a save dialog never asks for an existing file.
  ASSERT_EQ(Asks.size(), 4u);
  EXPECT_TRUE(Asks[0].Multi && Asks[0].FileName.empty() && Asks[0].Open);
  EXPECT_TRUE(!Asks[2].Multi && Asks[2].FileName == "a");
  EXPECT_TRUE(!Asks[3].Open && !Asks[3].MustExist && Asks[3].Filter == "Text|*.txt");
}

// Marks count only at the front of the name: "!" lifts the demand for an existing file and "*"
// allows several, so "!*" does both, while "a!b" stays a plain name.
TEST(AppApiFileAsk, NameMarksReadAsTheDialogsOptions) {
  struct {
    bool Open;
    std::string Name;
    bool MustExist, Multi;
    std::string Left;
  } cases[] = {
      {true, "a.txt", true, false, "a.txt"}, {true, "!new.txt", false, false, "new.txt"}, {true, "*", true, true, ""},
      {true, "!*", false, true, ""},         {false, "out.txt", false, false, "out.txt"}, {true, "", true, false, ""},
      {true, "a!b", true, false, "a!b"},
  };
  for (const auto& c : cases) {
    const TApiFileAsk ask = ReadFileAsk(c.Open, c.Name, "/f", "");
    EXPECT_EQ(ask.MustExist, c.MustExist) << c.Name;
    EXPECT_EQ(ask.Multi, c.Multi) << c.Name;
    EXPECT_EQ(ask.FileName, c.Left) << c.Name;
  }
}

TEST_F(AppApi, MessagesReachTheStatusBarAndTheBox) {
  Box.Answers = {cIdNo};
  // Eval gives the result as text, so the No answer queued above arrives as "7".
  EXPECT_EQ(Eval("palimpa_api.msg_box('Go on?', 4 | 32)"), "7");
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Caption, "Palimpa");
  EXPECT_EQ(Box.Shown[0].Text, "Go on?");
  EXPECT_EQ(Box.Shown[0].Flags, 4 | 32);
  EXPECT_EQ(Eval("palimpa_api.msg_status('Halfway', 1)"), "None");
  EXPECT_EQ(Form->StatusText(TfmMain::cStatusMessageCell), "Halfway");
  EXPECT_EQ(Eval("palimpa_api.msg_status_alt('Popped', 2)"), "None");
}

TEST_F(AppApi, FilesOpenInAGroupAndSaveUnderANewName) {
  const std::string a = Dir / "a.txt", b = Dir / "b.txt";
  WriteAll(a, "alpha\n");
  // Whatever the group number, the file ends up in group 1, and opening it again reuses its tab,
  // so the frame count stays at 1.
  for (const char* group : {"6", "-1", "0"}) {
    EXPECT_EQ(Eval("palimpa_api.file_open(" + Quoted(a) + ", " + group + ")"), "True") << group;
    EXPECT_EQ(Form->CurrentFrame()->FileName, a);
    EXPECT_EQ(Form->GroupOfFrame(*Form->CurrentFrame()), 1);
  }
  EXPECT_EQ(Form->FrameCount(), 1);
  Form->FrameAddRecent(*Form->CurrentFrame(), false);
  // The comparison runs inside Python, where the doubled backslashes become a real CR LF after the
  // path.
  EXPECT_EQ(Eval("palimpa_api.app_path(6) == " + Quoted(a + "\\r\\n")), "True");
  // A missing file: the window says so, nothing opens.
  EXPECT_EQ(Eval("palimpa_api.file_open(" + Quoted(Dir / "none.txt") + ", 0)"), "False");
  EXPECT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Form->FrameCount(), 1);

  EXPECT_EQ(Eval("palimpa_api.file_save(" + Quoted(b) + ")"), "True");
  EXPECT_EQ(ReadAll(b), "alpha\n");
  EXPECT_EQ(Form->CurrentFrame()->FileName, b);
}

TEST_F(AppApi, FileDialogAcceptsNewNamesWithAMark) {
  FileAnswers = {{"/x/one"}, {"/x/a", "/x/b"}};
  // One chosen file comes back as a string and several as a list; repr makes the difference
  // visible. Only the queued answer differs between the two calls.
  EXPECT_EQ(Eval("repr(palimpa_api.dlg_file(1, '!*', '/x', ''))"), "'/x/one'");
  EXPECT_EQ(Eval("repr(palimpa_api.dlg_file(1, '!*', '/x', ''))"), "['/x/a', '/x/b']");
  ASSERT_EQ(Asks.size(), 2u);
  EXPECT_FALSE(Asks[0].MustExist);
}

// Writing one value through the INI functions: the text in, the key written,
// the text that must come out.
TEST(AppApiIni, WriteKeepsEveryOtherByte) {
  TTempFolder dir;
  // The expected texts fix the rules. A changed line keeps its line end and all before its "=",
  // while blanks after the "=" go with the old value. In the second case the added line ends in
  // "\n", as the file's first line does, although "\r\n" follows later. A new section is set off
  // by a blank line unless the file was empty.
  struct {
    const char* Name;
    std::string Before, Section, Key, Value, After;
  } cases[] = {
      {"changed value, mixed line ends", "; c\r\n[a]\nk=1\r\nj = 2\r[b]\nk=3", "a", "k", "9",
       "; c\r\n[a]\nk=9\r\nj = 2\r[b]\nk=3"},
      {"last line without its end", "[a]\nk=1\r\n[b]\r\nx=1", "b", "y", "2", "[a]\nk=1\r\n[b]\r\nx=1\ny=2\n"},
      {"new section", "[a]\r\nk=1\r\n", "new", "k", "v", "[a]\r\nk=1\r\n\r\n[new]\r\nk=v\r\n"},
      {"byte-order mark and blanks", "\xEF\xBB\xBF[a]\n  k  =  old  \n\n#x\n", "a", "k", "new",
       "\xEF\xBB\xBF[a]\n  k  =new\n\n#x\n"},
      {"same value leaves the file", "[a]\r\nk=1\n\n", "a", "k", "1", "[a]\r\nk=1\n\n"},
      {"empty file", "", "s", "k", "v", "[s]\nk=v\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "t.ini";
    WriteAll(path, c.Before);
    ApiIniWrite(path, c.Section, c.Key, c.Value);
    const std::string after = ReadAll(path);
    EXPECT_EQ(after, c.After) << c.Name;
    // The default "?" is the value of no case, so a key that cannot be found again fails here.
    EXPECT_EQ(ApiIniRead(path, c.Section, c.Key, "?"), c.Value) << c.Name;
  }
}

}  // namespace
}  // namespace palimpa::test
