// Sessions: what the file holds for saved, modified, untitled and picture
// tabs; a fresh process restoring identical texts (NUL, a lone CR), carets,
// bookmarks and groups; the question about files changed since; failures
// that never lose the unsaved texts.
#include "app/documents/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings/app_paths.h"
#include "app/settings/option_records.h"
#include "platform/base/message_box.h"
#include "tests/app/documents/documents_fixture.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

// The main window's part: frames in groups.
class TFakeSessionHost final : public TSessionHost {
 public:
  explicit TFakeSessionHost(std::function<TEditorFrame&()> ANewFrame) : FNewFrame(std::move(ANewFrame)) {}
  std::vector<std::pair<TEditorFrame*, int>> Tabs;  // frame, group
  TSessionData Layout;
  int Closed = 0;

  std::vector<TEditorFrame*> Frames() override {
    std::vector<TEditorFrame*> r;
    for (auto& [f, g] : Tabs) r.push_back(f);
    return r;
  }
  // A frame that is not in Tabs counts as group 1, so the call always gives a usable group.
  int GroupOfFrame(const TEditorFrame& AFrame) override {
    for (auto& [f, g] : Tabs)
      if (f == &AFrame) return g;
    return 1;
  }
  // Copies the layout fields one by one and leaves the tab list in AData alone. The two setters
  // below write to the same Layout, so a test can set it before a save and read it after a load.
  void GetLayout(TSessionData& AData) override {
    AData.Groups = Layout.Groups;
    AData.TabIndex = Layout.TabIndex;
    AData.GroupActive = Layout.GroupActive;
    AData.SideShow = Layout.SideShow;
    AData.SideSize = Layout.SideSize;
    AData.BottomShow = Layout.BottomShow;
    AData.BottomSize = Layout.BottomSize;
  }
  void SetGroupsLayout(const TGroupsLayout& L) override { Layout.Groups = L; }
  void SetTabsAndPanels(const TSessionData& D) override {
    Layout.TabIndex = D.TabIndex;
    Layout.GroupActive = D.GroupActive;
    Layout.SideShow = D.SideShow;
    Layout.SideSize = D.SideSize;
    Layout.BottomShow = D.BottomShow;
    Layout.BottomSize = D.BottomSize;
  }
  // Closed adds up over the whole test, so a value of 0 proves that no tab was ever closed. Only
  // the pointers are dropped here; the frames themselves are not destroyed.
  bool CloseAllTabs() override {
    Closed += int(Tabs.size());
    Tabs.clear();
    return true;
  }
  // An empty name leaves the new frame without a file, which is how an untitled tab is made. Tabs
  // are appended, so Tabs holds them in the order of opening, whatever their group.
  TEditorFrame* OpenFile(const std::string& AFileName, int AGroup) override {
    TEditorFrame& F = FNewFrame();
    if (!AFileName.empty()) F.DoFileOpen(AFileName, true);
    Tabs.emplace_back(&F, AGroup);
    return &F;
  }

 private:
  std::function<TEditorFrame&()> FNewFrame;
};

class Session : public DocumentsTest {
 protected:
  // The lambda runs at each OpenFile and not here, so a frame is made only when a tab is asked
  // for.
  TFakeSessionHost Host{[this]() -> TEditorFrame& { return NewFrame(); }};

  // One line per restored tab: file, group, modified, the text (escaped),
  // the caret and the bookmarked lines.
  static std::string Describe(TSessionHost& AHost) {
    std::ostringstream out;
    for (TEditorFrame* F : AHost.Frames()) {
      // Sessions leave picture tabs out, so they are skipped here too; otherwise the descriptions
      // before a save and after a restore could not be equal.
      if (!F->IsText()) continue;
      TKwSynEdit& E = F->Editor();
      out << (F->FileName.empty() ? "untitled" : fs::path(F->FileName).filename().string()) << " g"
          << AHost.GroupOfFrame(*F) << (E.Modified() ? " modified " : " saved ");
      // Bytes outside printable ASCII are written as a backslash, the number and a semicolon: NUL
      // gives \0; and CR gives \13;. The unsigned type keeps bytes above 127 from coming out
      // negative.
      for (unsigned char c : DocumentTextWithEnds(E.GetStrings())) {
        if (c >= 32 && c < 127)
          out << char(c);
        else
          out << "\\" << int(c) << ";";
      }
      // Only the first caret is described, with both ends of its selection.
      const TKwCaretItem* C = E.Carets.Items(0);
      out << " caret " << C->PosX << "," << C->PosY << "," << C->EndX << "," << C->EndY << " bm";
      for (int i = 0; i < E.GetStrings().Count(); ++i)
        if (E.GetStrings().GetLineBookmark(i)) out << " " << i;
      out << "\n";
    }
    return out.str();
  }

  std::string SessionPath() const { return Dir.Path("settings/history session.json"); }

  // Three text tabs and a picture: saved, modified (in group 2), untitled.
  void MakeTabs() {
    // The loader gives no image, so the file below can hold any bytes. It has to be set before the
    // first OpenFile, as the frames are made there.
    Setup.LoadPicture = [](const std::string&) { return nullptr; };
    TEditorFrame& saved = *Host.OpenFile(Dir.Write("saved.txt", "one\ntwo\n"), 1);
    saved.Editor().DoCaretSingle(1, 1);
    saved.Editor().GetStrings().SetLineBookmark(0, 1);
    Host.OpenFile(Dir.Write("p.png", "png"), 1);
    TEditorFrame& modified = *Host.OpenFile(Dir.Write("mod.txt", "base\n"), 2);
    // The length 5 is given explicitly because the text holds a NUL; without it the string would
    // end after "x".
    modified.Editor().DoCommand(150, std::u16string(u"x\0y\rz", 5));
    // The caret and the selection's end differ, so a restore that swaps or drops one of them shows
    // up in Describe.
    modified.Editor().DoCaretSingle(0, 1, 1, 1);
    TEditorFrame& untitled = *Host.OpenFile("", 1);
    // The line ends are mixed on purpose: CR LF after "new" and a lone CR after "text". That makes
    // three lines, and the bookmark below sits on the last one, "end".
    untitled.Editor().SetText(u"new\r\ntext\rend");
    untitled.Editor().GetStrings().SetLineBookmark(2, 250);
    Host.Layout.GroupActive = 2;
    Host.Layout.TabIndex = {1, 0, 0, 0, 0, 0};
  }
};

TEST_F(Session, TheFileHoldsTextsOnlyOfModifiedAndUntitledTabs) {
  MakeTabs();
  ASSERT_EQ(SaveSession(Host, SessionPath()), "");
  struct stat st {};
  ASSERT_EQ(::stat(SessionPath().c_str(), &st), 0);
  // The mask drops the file type bits. Only the owner may read or write the file, which carries
  // unsaved texts.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TJsonConfig C;
  C.LoadFile(SessionPath());
  // "groups", "gr", "tab_index", "panels" and three tabs.
  EXPECT_EQ(C.MemberNames(TJsonKey::Members({})).size(), 7u);
  // The default passed in is the opposite of the value expected, here and for the other flags, so
  // a missing key fails the test instead of passing by chance.
  EXPECT_FALSE(C.GetBool("/000/modified", true));
  EXPECT_FALSE(C.Exists("/000/text"));
  // Tabs are numbered by their place among all open tabs, so the skipped picture leaves a gap:
  // 000, 002, 003.
  EXPECT_FALSE(C.Exists("/001"));  // the picture
  EXPECT_TRUE(C.GetBool("/002/modified", false));
  EXPECT_TRUE(C.Exists("/002/file_age"));
  EXPECT_EQ(C.GetInt("/002/group", 0), 2);
  EXPECT_TRUE(C.GetBool("/003/modified", false));
  // An untitled tab has no file on disk and so no age to compare at the next load.
  EXPECT_FALSE(C.Exists("/003/file_age"));
  EXPECT_EQ(C.GetString("/003/text"), "new\r\ntext\rend");
}

// Run by the test below in a process of its own: restores the session of
// PALIMPA_SESSION_FOLDER and writes what it got beside it.
TEST_F(Session, DISABLED_RestoreInAFreshProcess) {
  const char* folder = std::getenv("PALIMPA_SESSION_FOLDER");
  ASSERT_NE(folder, nullptr);
  LoadSession(Host, std::string(folder) + "/session.json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the process exits and the parent reads it.
  std::ofstream(std::string(folder) + "/restored.txt")
      << Describe(Host) << "active g" << Host.Layout.GroupActive << " tab " << Host.Layout.TabIndex[0] << "\n";
}

TEST_F(Session, AFreshProcessRestoresIdenticalTexts) {
  MakeTabs();
  const std::string before = Describe(Host);
  const std::string file = Dir.Path("session.json");
  ASSERT_EQ(SaveSession(Host, file), "");
  // The restoring process starts with an empty first tab, which takes the
  // first unsaved text.
  const pid_t pid = ::fork();
  // The child replaces itself with a new run of this test program. If that fails, _exit ends it at
  // once with 127, without running the parent's cleanup a second time.
  if (pid == 0) {
    ::setenv("PALIMPA_SESSION_FOLDER", Dir.Path().c_str(), 1);
    // The flag for disabled tests is needed as well as the filter; the filter alone would match
    // the test but not run it.
    const char* argv[] = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                          "--gtest_filter=Session.DISABLED_RestoreInAFreshProcess", nullptr};
    ::execv("/proc/self/exe", const_cast<char**>(argv));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit code 0 also says that the checks inside the child's test passed.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(Dir.Path("restored.txt")), before + "active g2 tab 1\n");
  // Makes sure the compared text really contained the NUL and the lone CR; otherwise the equality
  // above would prove little.
  EXPECT_NE(before.find("x\\0;y"), std::string::npos);
  EXPECT_NE(before.find("text\\13;end"), std::string::npos);
}

TEST_F(Session, AFileChangedSinceAsksWhichTextToKeep) {
  MakeTabs();
  ASSERT_EQ(SaveSession(Host, SessionPath()), "");
  Host.CloseAllTabs();
  // The file changes on disk (a new modification time).
  Dir.Write("mod.txt", "changed on disk\n");
  const std::string path = Dir.Path("mod.txt");
  // Both times are set to 1000 seconds after the epoch. Without this the rewrite could fall in the
  // same clock tick as the first write and look unchanged.
  struct timespec times[2] = {{1000, 0}, {1000, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  // The answer is queued before the load, because the question comes up inside LoadSession.
  Box.Answers = {cIdYes};
  LoadSession(Host, SessionPath());
  const auto boxes = TakeBoxes();
  // Only mod.txt asks: saved.txt was not touched, and the untitled tab has no file.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "File was changed outside:\n" + path +
                          "\n\nReload it?\n(Yes: reload. No: load text from previous session.)");
  ASSERT_EQ(Host.Tabs.size(), 3u);
  EXPECT_EQ(Host.Tabs[1].first->Editor().GetStrings().GetLine(0), u"changed on disk");
  EXPECT_FALSE(Host.Tabs[1].first->Modified);
  EXPECT_TRUE(Host.Tabs[1].first->LoadedFromSession);
}

TEST_F(Session, FailuresNeverLoseTheTexts) {
  MakeTabs();
  // A file that does not parse is reported, and the open tabs stay.
  const std::string broken = Dir.Write("settings/broken.json", "{\"000\": {\"text\": \"cut");
  EXPECT_TRUE(LoadSession(Host, broken).empty());
  EXPECT_EQ(Host.Tabs.size(), 4u);
  // The file has to be parsed before the open tabs are closed; in the other order the texts in
  // them would be gone by the time the error is found.
  EXPECT_EQ(Host.Closed, 0);
  EXPECT_EQ(TakeBoxes().size(), 1u);
  // A write that fails says why and leaves the old session as it was.
  ASSERT_EQ(SaveSession(Host, SessionPath()), "");
  const std::string old = ReadFile(SessionPath());
  // Changes a text after the good save, so that a write that went through would differ from the
  // old content.
  Host.Tabs[2].first->Editor().DoCommand(150, u"more");
  ::chmod(Dir.Path("settings").c_str(), 0500);
  // Root ignores the folder's permission bits, so the 0500 folder would not stop it; for root the
  // save goes to a folder that does not exist. For other users 0500 bars creating files in the
  // folder.
  const bool root = ::geteuid() == 0;
  const std::string error = SaveSession(Host, root ? Dir.Path("settings/x/none.json") : SessionPath());
  ::chmod(Dir.Path("settings").c_str(), 0700);
  EXPECT_NE(error, "");
  EXPECT_EQ(ReadFile(SessionPath()), old);
}

TEST_F(Session, NumbersOrderTheTabsAndOtherGroupsFallBack) {
  TSessionData D;
  // The numbers are out of order and differ in length. They must be sorted as numbers, giving 2,
  // 999, 1000; sorted as text, "1000" would come before "999".
  for (int n : {1000, 2, 999}) {
    TSessionTab T;
    T.Number = n;
    // Group 9 is not accepted, so tab 2 lands in 4, the host's active group set below. The other
    // two carry the valid group 3.
    T.Group = n == 2 ? 9 : 3;
    T.Modified = true;
    T.Text = "t" + std::to_string(n);
    D.Tabs.push_back(T);
  }
  const std::string file = Dir.Path("many.json");
  WriteSessionFile(file, D);
  Host.Layout.GroupActive = 4;
  LoadSession(Host, file);
  ASSERT_EQ(Host.Tabs.size(), 3u);
  EXPECT_EQ(Host.Tabs[0].first->Editor().Text(), u"t2");
  EXPECT_EQ(Host.Tabs[0].second, 4);
  EXPECT_EQ(Host.Tabs[1].first->Editor().Text(), u"t999");
  EXPECT_EQ(Host.Tabs[2].first->Editor().Text(), u"t1000");
  // A plain name is placed in the settings folder, an absolute path is kept as it is, and an empty
  // name stays empty.
  EXPECT_EQ(SessionFileName("s.json", "/cfg"), "/cfg/s.json");
  EXPECT_EQ(SessionFileName("/x/s.json", "/cfg"), "/x/s.json");
  EXPECT_EQ(SessionFileName("", "/cfg"), "");
}

}  // namespace
}  // namespace palimpa::test
