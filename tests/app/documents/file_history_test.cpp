// The per-file history and history.json: the entry limit and its order, one
// entry per file name, what comes back into a frame, files that do not
// parse, and the window keys with their defaults.
#include "app/documents/file_history.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/documents/history_file.h"
#include "app/settings/app_paths.h"
#include "app/settings/option_records.h"
#include "app/settings/string_helpers.h"
#include "tests/app/documents/documents_fixture.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

// Checks that per-file state survives the way from a frame to disk and back, and that the window
// state does the same without frames. Open writes a file and loads it into a new frame, which also
// applies any entry stored for that path; DoSaveHistory writes the entry from the frame. So a test
// saves one frame, opens the same name again and compares the two. The HistoryFile tests call
// LoadHistoryFile and SaveHistoryFile directly on a separate JSON file.
class FileHistory : public DocumentsTest {
 protected:
  std::string HistoryPath() const { return GetAppPath(cPathHistoryFilesJson); }
  // Parses the file anew on each call, so it shows what reached the disk. The names keep the
  // file's order, oldest entry first, which the limit test relies on.
  std::vector<std::string> Entries() const {
    TJsonConfig C;
    C.LoadFile(HistoryPath());
    return C.MemberNames(TJsonKey::Members({}));
  }
  TEditorFrame& Open(const std::string& AName, const std::string& AText = "text\n") {
    TEditorFrame& F = NewFrame();
    F.DoFileOpen(Dir.Write(AName, AText), true);
    return F;
  }
};

TEST_F(FileHistory, TheLimitDropsTheOldestAndAReopenedFileMovesLast) {
  AppUiOps.ui_max_history_files = 25;
  std::vector<TEditorFrame*> frames;
  // One frame more than the limit: f0 to f25 make 26.
  for (int i = 0; i < 26; ++i) frames.push_back(&Open("f" + std::to_string(i) + ".txt"));
  // This only takes f25 out of the list to be saved; Frames still owns it, so Frames.back() below
  // is that frame.
  frames.pop_back();
  EXPECT_EQ(SaveHistoryOfFrames(frames), "");
  ASSERT_EQ(Entries().size(), 25u);
  DoSaveHistory(*Frames.back());  // the 26th
  auto names = Entries();
  ASSERT_EQ(names.size(), 25u);
  // Adding f25 to the full file pushed out f0, so f1 is now the oldest.
  EXPECT_EQ(names.front(), FilenameSlashesToBars(Dir.Path("f1.txt")));
  EXPECT_EQ(names.back(), FilenameSlashesToBars(Dir.Path("f25.txt")));
  // f5 already has an entry, so saving it again moves that entry to the end: the count stays 25
  // and f1 is not dropped.
  DoSaveHistory(*frames[5]);
  names = Entries();
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(names.front(), FilenameSlashesToBars(Dir.Path("f1.txt")));
  EXPECT_EQ(names.back(), FilenameSlashesToBars(Dir.Path("f5.txt")));
  struct stat st {};
  ASSERT_EQ(::stat(HistoryPath().c_str(), &st), 0);
  // The mask leaves the permission bits: only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileHistory, ALimitOfOneReadsAndWritesNothing) {
  AppUiOps.ui_max_history_files = 1;
  DoSaveHistory(Open("a.txt"));
  EXPECT_FALSE(fs::exists(HistoryPath()));
}

TEST_F(FileHistory, StateComesBackIntoANewFrame) {
  TEditorFrame& F = Open("a.~txt", "0\n1\n2\n3\n4\n5\n");
  TKwSynEdit& E = F.Editor();
  // Of these three kinds, 1 and 250 both come back as 1, while the bookmark of kind 7 is not
  // restored and its line reads 0.
  E.GetStrings().SetLineBookmark(1, 1);
  E.GetStrings().SetLineBookmark(2, 7);
  E.GetStrings().SetLineBookmark(4, 250);
  E.DoCaretSingle(1, 3, 0, 2);
  E.SetOptTabSize(3);
  E.OptTabSpaces = true;
  E.SetOptWrapMode(cWrapOff);
  E.Gutter.Items(GutterBandNumbers)->Visible = false;
  F.SetEncodingName("UTF-8 with BOM");
  DoSaveHistory(F);

  TEditorFrame& G = Open("a.~txt", "0\n1\n2\n3\n4\n5\n");
  TKwSynEdit& H = G.Editor();
  EXPECT_EQ(H.GetStrings().GetLineBookmark(1), 1);
  EXPECT_EQ(H.GetStrings().GetLineBookmark(2), 0);
  EXPECT_EQ(H.GetStrings().GetLineBookmark(4), 1);
  EXPECT_EQ(H.Carets.Items(0)->PosX, 1);
  EXPECT_EQ(H.Carets.Items(0)->PosY, 3);
  EXPECT_EQ(H.Carets.Items(0)->EndY, 2);
  EXPECT_EQ(H.OptTabSize(), 3);
  EXPECT_TRUE(H.OptTabSpaces);
  EXPECT_EQ(H.OptWrapMode(), cWrapOff);
  EXPECT_FALSE(H.Gutter.Items(GutterBandNumbers)->Visible);
  EXPECT_EQ(G.GetEncodingName(), "UTF-8 with BOM");
}

TEST_F(FileHistory, AStoredCodePageReadsTheFileAgainUnlessModified) {
  TEditorFrame& F = Open("c.txt", "\xE0\xE1\n");  // cp1251 "аб", no valid UTF-8
  F.SetEncodingName("cp1251");
  DoSaveHistory(F);
  TEditorFrame& G = Open("c.txt", "\xE0\xE1\n");
  EXPECT_EQ(G.GetEncodingName(), "cp1251");
  // The name alone would not prove a second read. In cp1251 the bytes E0 and E1 are U+0430 and
  // U+0431, so the text must have been decoded again with the stored code page.
  EXPECT_EQ(G.Editor().GetStrings().GetLine(0), u"\u0430\u0431");
}

TEST_F(FileHistory, AFileThatDoesNotParseIsReportedAndKept) {
  const std::string broken = "{\"a\": [1, 2";
  WriteSetting("history files.json", broken);
  TEditorFrame& F = Open("b.txt");  // reading reports
  DoSaveHistory(F);                 // and so does writing
  // Saving must not replace a file it could not parse, or every other entry in it would be lost.
  EXPECT_EQ(ReadFile(HistoryPath()), broken);
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Cannot read/parse config:\r" + HistoryPath());
}

TEST_F(FileHistory, FileStateReaderDefaultsAndBadItems) {
  TJsonConfig C;
  // Bookmarks may be strings or numbers: "1", 3 and "7" are taken, "x" and "-2" are skipped. The
  // tab size "five" is no number, so the current value 6 stays.
  C.LoadText(R"({"k": {"top": 4, "bm": ["1", "x", "-2", 3, "7"], "color": "clRed", "tab_size": "five"},
                 "none": {"lexer": "L"}})");
  TFileState current;
  current.TabSize = 6;
  current.HasCaret = true;
  const auto S = ReadFileState(C, TJsonKey::Members({"k"}), current);
  ASSERT_TRUE(S);
  EXPECT_EQ(S->Top, 4);
  EXPECT_EQ(S->Bookmarks, (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(S->Color, 0x0000FFu);
  EXPECT_EQ(S->TabSize, 6);
  // The current state has a caret but the entry stores none, so the end column reads -1.
  EXPECT_EQ(S->CaretX2, -1);
  EXPECT_FALSE(ReadFileState(C, TJsonKey::Members({"none"}), current));
}

class HistoryFile : public DocumentsTest {};

TEST_F(HistoryFile, DefaultsClampAndKeysLeftAlone) {
  const std::string path = GetAppPath(cPathHistoryJson);
  THistoryState S;
  // No history file has been written yet: that counts as success and leaves the defaults.
  EXPECT_TRUE(LoadHistoryFile(path, S).Ok());
  EXPECT_EQ(S, THistoryState());
  EXPECT_EQ(S.SizeX, 800);
  EXPECT_TRUE(S.ShowSidePanel);
  EXPECT_FALSE(S.ShowBottom);

  S.PosX = 5000;
  ClampWindowToScreen(S, 1920, 1080);
  // The window is 800 wide, so on a 1920 pixel screen its left edge can be at most 1920 - 800 =
  // 1120.
  EXPECT_EQ(S.PosX, 1120);

  // Full screen writes no window keys; maximized keeps the stored bounds.
  S = {};
  S.PosX = 30;
  S.RecentFiles = {"/a", "/b"};
  ASSERT_TRUE(SaveHistoryFile(path, S, {}).Ok());
  S.PosX = 77;
  S.ShowToolbar = false;
  // With Window off, position 77 is not written, but the toolbar flag is, as the final load shows.
  ASSERT_TRUE(SaveHistoryFile(path, S, {.Window = false}).Ok());
  S.Maximized = true;
  S.PosX = 88;
  ASSERT_TRUE(SaveHistoryFile(path, S, {}).Ok());
  THistoryState R;
  ASSERT_TRUE(LoadHistoryFile(path, R).Ok());
  // 30 comes from the first save; neither 77 nor 88 replaced it.
  EXPECT_EQ(R.PosX, 30);
  EXPECT_TRUE(R.Maximized);
  EXPECT_FALSE(R.ShowToolbar);
  EXPECT_EQ(R.RecentFiles, (std::vector<std::string>{"/a", "/b"}));
}

TEST_F(HistoryFile, AnUnparsableFileIsReportedThenKeptAside) {
  const std::string path = Dir.Write("settings/history.json", "{ nope");
  THistoryState S;
  const auto read = LoadHistoryFile(path, S);
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(S, THistoryState());
  S.Lang = "de";
  const auto written = SaveHistoryFile(path, S, {});
  // The save returns an error text naming the copy although the new state is written, so a
  // non-empty Error here does not mean that nothing was saved.
  EXPECT_NE(written.Error.find(path + ".bad"), std::string::npos);
  EXPECT_EQ(ReadFile(path + ".bad"), "{ nope");
  THistoryState R;
  ASSERT_TRUE(LoadHistoryFile(path, R).Ok());
  EXPECT_EQ(R.Lang, "de");
}

}  // namespace
}  // namespace palimpa::test
