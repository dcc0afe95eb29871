// Opening, saving and reloading a frame's file: backups, encodings, the
// read-only round trip, failed writes and reads that keep the user's text,
// the watcher's question, tail reloads and picture tabs.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "app/documents/encoding_names.h"
#include "app/settings/option_records.h"
#include "platform/base/message_box.h"
#include "tests/app/documents/documents_fixture.h"
#include "tests/platform/child_process.h"

namespace palimpa::test {
namespace {

namespace fs = std::filesystem;

// Runs editor frames through opening, typing, saving and reloading against real files in temporary
// folders, then compares the bytes and permissions on disk with the frame's text, name, caption
// and modified flag. Message boxes are answered from a preset list and recorded, so a test can
// check both the reply's effect and the exact wording. The watcher is ticked by hand, which makes
// an outside change visible at a chosen moment. A test that expects a question must set the answer
// before that tick.
mode_t ModeOf(const std::string& APath) {
  // Zeroed first, so a path that cannot be examined gives mode 0 rather than leftover stack bytes.
  struct stat st {};
  ::stat(APath.c_str(), &st);
  // Drops the file type bits: a regular file with mode 0100600 comes back as 0600.
  return st.st_mode & 07777;
}

class DocumentFiles : public DocumentsTest {
 protected:
  // Opens a file with the text into a new frame.
  TEditorFrame& Open(const std::string& AName, const std::string& AText) {
    const std::string path = Dir.Write(AName, AText);
    TEditorFrame& F = NewFrame();
    F.DoFileOpen(path, true);
    return F;
  }
  // Goes through the editor's command path, so text lands at the caret and marks the document
  // modified. After a fresh open the caret is at the start: typing "new " before "old" gives "new
  // old".
  static void Type(TKwSynEdit& E, const std::u16string& AText) { E.DoCommand(150, AText); }
};

TEST_F(DocumentFiles, BackupModesCopyTheOldFileWithItsPermissions) {
  struct TCase {
    const char* Mode;
    const char* Backup;  // name beside a.txt, empty for none
  };
  for (const TCase& C : {TCase{"2", "a.~txt"}, {"1", "a.txt~"}, {"bak", "a.txt.bak"}, {"3", ""}, {"", ""}}) {
    SCOPED_TRACE(C.Mode);
    // Each mode gets its own folder, so a backup left by an earlier case cannot satisfy or spoil
    // the checks of this one.
    TTempFolder folder;
    const std::string path = folder.Write("a.txt", "old\n");
    ::chmod(path.c_str(), 0600);
    AppUiOps.backup = C.Mode;
    TEditorFrame& F = NewFrame();
    F.DoFileOpen(path, true);
    Type(F.Editor(), u"new ");
    ASSERT_TRUE(F.DoFileSave(false, nullptr));
    EXPECT_EQ(ReadFile(path), "new old\n");
    // Checks all three possible names, so a mode must create its own backup and none of the
    // others. For "3" and the empty mode, none may exist.
    for (const char* other : {"a.~txt", "a.txt~", "a.txt.bak"})
      EXPECT_EQ(fs::exists(folder.Path(other)), std::string(C.Backup) == other) << other;
    if (*C.Backup) {
      EXPECT_EQ(ReadFile(folder.Path(C.Backup)), "old\n");
      // The backup has to carry over the owner-only mode; default permissions could expose the old
      // text to other users.
      EXPECT_EQ(ModeOf(folder.Path(C.Backup)), 0600u);
    }
  }
}

TEST_F(DocumentFiles, SaveKeepsModeAndEncodingAndUnmarksTheDocument) {
  // FF FE is the UTF-16 little-endian byte order mark. The lengths are given explicitly because
  // the zero bytes would otherwise end the strings early.
  const std::string path = Dir.Write("u.txt", std::string("\xFF\xFE", 2) + std::string("a\0b\0", 4));
  ::chmod(path.c_str(), 0444);
  TEditorFrame& F = NewFrame();
  F.DoFileOpen(path, true);
  EXPECT_EQ(F.GetEncodingName(), "UTF-16 LE with BOM");
  EXPECT_EQ(F.TabCaption, "u.txt");
  // Read-only files open read-only; once the user allows editing, saving
  // writes the new text and the file keeps its mode.
  if (::geteuid() != 0) {
    // Checked only for ordinary users, since root can write to a file whatever its mode says.
    EXPECT_TRUE(F.GetReadOnly());
  }
  F.SetReadOnly(false);
  Type(F.Editor(), u"x");
  EXPECT_TRUE(F.Modified);
  ASSERT_TRUE(F.DoFileSave(false, nullptr));
  EXPECT_FALSE(F.Modified);
  // The mark is written once and the typed "x" takes two bytes like its neighbours, so the file
  // grows from six bytes to eight.
  EXPECT_EQ(ReadFile(path), std::string("\xFF\xFE", 2) + std::string("x\0a\0b\0", 6));
  // Saving succeeds although the file has no write permission, and it must not leave the file
  // writable afterwards.
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(CountEvents(cEventOnSaveAfter), 1);
}

TEST_F(DocumentFiles, AFailedWriteKeepsTheFileAndTheDocumentModified) {
  TEditorFrame& F = Open("big.txt", "original\n");
  const std::string path = F.FileName;
  // Confirms that watching is on beforehand, so finding it on after the failed save shows that it
  // survived.
  ASSERT_TRUE(F.NotifEnabled());
  // 200,000 characters take at least that many bytes, well beyond the 65,536-byte limit set below.
  F.Editor().SetText(std::u16string(200000, u'x'));
  // The limit and the signal setting apply to a whole process, so they are confined to a child.
  // Its outcome comes back as text because changes it makes to the frame are not visible here.
  const auto out = testing::RunInChild([&]() -> std::string {
    // The write stops past 64 KB with EFBIG instead of a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    const bool saved = F.DoFileSave(false, nullptr);
    std::string r = saved ? "saved" : "failed";
    r += F.Editor().Modified() ? " modified" : " unmodified";
    r += F.NotifEnabled() ? " watching" : " not-watching";
    // Requires exactly one box and compares only its beginning, leaving room for a reason after
    // the path.
    r += Box.Shown.size() == 1 && Box.Shown[0].Text.starts_with("Cannot save file:\r" + path) ? " told" : " silent";
    return r;
  });
  EXPECT_EQ(out.Text, "failed modified watching told");
  // A write that stopped halfway must leave the old content whole, not a truncated file.
  EXPECT_EQ(ReadFile(path), "original\n");
  std::vector<std::string> leftovers;
  // Looks for temporary files with this prefix in the same folder, which a failed save must
  // remove.
  for (const auto& e : fs::directory_iterator(Dir.Path()))
    if (e.path().filename().string().starts_with(".palimpa-")) leftovers.push_back(e.path().string());
  EXPECT_TRUE(leftovers.empty());
}

TEST_F(DocumentFiles, AReloadThatCannotReadKeepsTextNameAndCaption) {
  TEditorFrame& F = Open("r.txt", "kept text\n");
  // Copied before the reload, so the later check compares against the old name even if the frame
  // changes its own.
  const std::string path = F.FileName;
  // The name now stands for a folder, which cannot be read as a file.
  fs::remove(path);
  fs::create_directory(path);
  F.DoFileReload();
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"kept text");
  EXPECT_EQ(F.FileName, path);
  EXPECT_EQ(F.TabCaption, "r.txt");
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Cannot open file:\r" + path);
}

TEST_F(DocumentFiles, AnUnreadableFileOpensAsAnUntitledDocument) {
  fs::create_directory(Dir.Path("folder.txt"));
  TEditorFrame& F = NewFrame();
  F.DoFileOpen(Dir.Path("folder.txt"), true);
  // A failed first open leaves the frame without a name, whereas a failed reload keeps the name
  // and the text it had.
  EXPECT_EQ(F.FileName, "");
  EXPECT_TRUE(F.TabCaption.starts_with("Untitled"));
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Cannot open file:\r" + Dir.Path("folder.txt")});
}

TEST_F(DocumentFiles, WatcherQuestionFlows) {
  // Unmodified: reloaded without a question.
  TEditorFrame& F = Open("w.txt", "one\n");
  const std::string path = F.FileName;
  // Writes the new content and ticks the watcher at once, so no test has to wait for a timer.
  auto changeOnDisk = [&](const std::string& AText) {
    Dir.Write("w.txt", AText);
    F.Notif.Tick();
  };
  changeOnDisk("two\n");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"two");
  EXPECT_TRUE(TakeBoxes().empty());

  // Modified: No keeps the text; Yes reloads; Cancel stops watching.
  Type(F.Editor(), u"mine ");
  Box.Answers = {cIdNo};
  changeOnDisk("three\n");
  // The typed "mine " stands before the reloaded "two", and "three" on disk is ignored after No.
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"mine two");
  auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "File was changed outside:\n" + path +
                          "\n\nReload it?\n(Yes: reload. No: don't reload. Cancel [Esc]: no more notifications "
                          "about this file.)");
  Box.Answers = {cIdYes};
  changeOnDisk("four\n");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"four");
  EXPECT_FALSE(F.Modified);
  EXPECT_EQ(TakeBoxes().size(), 1u);

  // Puts the caret back at the start after the reload, so the expected line begins with the typed
  // text.
  F.Editor().DoCaretSingle(0, 0);
  Type(F.Editor(), u"again ");
  Box.Answers = {cIdCancel};
  changeOnDisk("five\n");
  EXPECT_FALSE(F.NotifEnabled());
  changeOnDisk("six\n");
  // One box covers both changes: "five" raised the question that was cancelled, and "six" raised
  // none.
  EXPECT_EQ(TakeBoxes().size(), 1u);
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"again four");
  // A reload by command leaves the questions off.
  F.DoFileReload();
  EXPECT_FALSE(F.NotifEnabled());
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"six");
  F.Editor().DoCaretSingle(0, 0);
  Type(F.Editor(), u"again ");
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"again six");
  EXPECT_TRUE(F.Modified);
  // Saving still works.
  ASSERT_TRUE(F.DoFileSave(false, nullptr));
  EXPECT_EQ(ReadFile(path), "again six\n");
}

TEST_F(DocumentFiles, OwnSaveIsNotReportedAsAnOutsideChange) {
  TEditorFrame& F = Open("s.txt", "a\n");
  Type(F.Editor(), u"b");
  ASSERT_TRUE(F.DoFileSave(false, nullptr));
  // Leaves the document modified on purpose. An unmodified one would reload without a box, and the
  // check below would not notice that the save had been taken for an outside change.
  Type(F.Editor(), u"c");
  F.Notif.Tick();
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(F.Editor().GetStrings().GetLine(0), u"bca");
}

TEST_F(DocumentFiles, TailReloadShowsTheNewLastLine) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\n";
  TEditorFrame& F = Open("log.txt", text);
  const int last = F.Editor().GetStrings().Count() - 1;
  // A caret on the last line is what makes the reload follow the end of a growing file.
  F.Editor().DoCaretSingle(0, last);
  for (int i = 20; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
  Dir.Write("log.txt", text);
  AppUiOps.find_indent_vert = -5;
  F.DoFileReload();
  const int newLast = F.Editor().GetStrings().Count() - 1;
  EXPECT_EQ(F.Editor().Carets.Items(0)->PosY, newLast);
  EXPECT_EQ(F.Editor().Carets.Items(0)->PosX, 0);
  // With the indent at -5, the view starts five lines above the new last line, so the text leading
  // up to it shows too.
  EXPECT_EQ(F.TopLineToRestore, newLast - 5);
}

TEST_F(DocumentFiles, SaveAsAsksTheDialogAndNamesTheFileOnlyAfterWriting) {
  // Stands in for the save dialog: an empty Answer acts as Cancel, and other text is returned as
  // the chosen path.
  struct TDialog : TFrameSaveDialog {
    std::string Answer;
    int Shown = 0;
    bool Execute() override {
      ++Shown;
      if (Answer.empty()) return false;
      FileName = Answer;
      return true;
    }
  } dialog;
  TEditorFrame& F = NewFrame();
  Type(F.Editor(), u"hello");
  EXPECT_FALSE(F.DoFileSave(false, &dialog));  // cancelled
  // Holds even after a cancel, because the extension is set before the dialog is shown.
  EXPECT_EQ(dialog.DefaultExt, "txt");
  dialog.Answer = Dir.Path("missing/x.txt");  // cannot be written
  EXPECT_FALSE(F.DoFileSave(false, &dialog));
  // The name is taken over only once the write succeeds; otherwise the frame would claim a file
  // that does not exist.
  EXPECT_EQ(F.FileName, "");
  EXPECT_TRUE(F.Modified);
  int added = 0;
  F.OnAddRecent = [&](TEditorFrame&) { ++added; };
  dialog.Answer = Dir.Path("x.txt");
  // A name another tab has open is refused: two tabs would overwrite each
  // other's file.
  Dir.Write("x.txt", "other tab's file");
  // The callback tells whether another tab has the chosen name open. True refuses before anything
  // is written, so the other file's content stays.
  EXPECT_FALSE(F.DoFileSave(false, &dialog, [](const std::string&) { return true; }));
  EXPECT_EQ(F.FileName, "");
  EXPECT_TRUE(F.Modified);
  EXPECT_EQ(ReadFile(Dir.Path("x.txt")), "other tab's file");
  EXPECT_TRUE(F.DoFileSave(false, &dialog, [](const std::string&) { return false; }));
  EXPECT_EQ(F.FileName, Dir.Path("x.txt"));
  EXPECT_EQ(F.TabCaption, "x.txt");
  // The cancelled, failed and refused attempts add nothing to the recent files; only the
  // successful save does.
  EXPECT_EQ(added, 1);
  EXPECT_EQ(ReadFile(Dir.Path("x.txt")), "hello");
  const auto boxes = TakeBoxes();
  // The failed write and the refusal show one box each, and the cancel shows none.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            "File name is already opened in another tab:\nx.txt\n\nYou need to close tab: saved-as or duplicate.");
}

TEST_F(DocumentFiles, APluginVetoStopsTheSaveButReportsSuccess) {
  TEditorFrame& F = Open("v.txt", "v\n");
  Type(F.Editor(), u"w");
  PyAnswers = {{cEventOnSaveBefore, "False"}};
  // True here does not mean the file was written: the file keeps its old text and the document
  // stays modified.
  EXPECT_TRUE(F.DoFileSave(false, nullptr));
  EXPECT_EQ(ReadFile(F.FileName), "v\n");
  EXPECT_TRUE(F.Modified);
}

TEST_F(DocumentFiles, PictureTabs) {
  struct TFakePicture : TBitmap {
    int Width() const override { return 40; }
    int Height() const override { return 20; }
  };
  Setup.LoadPicture = [](const std::string& AName) -> std::unique_ptr<TBitmap> {
    // A null result stands for a picture that cannot be loaded.
    if (AName.ends_with("bad.png")) return nullptr;
    return std::make_unique<TFakePicture>();
  };
  const std::string png = Dir.Write("a.png", "png bytes");
  TEditorFrame& F = NewFrame(400, 300);
  F.DoFileOpen(png, true);
  EXPECT_FALSE(F.IsText());
  EXPECT_EQ(F.TabCaption, "a.png");
  // The frame's file name holds only a placeholder, so code that needs a picture's path must read
  // PictureFileName.
  EXPECT_EQ(F.FileName, "?");
  EXPECT_EQ(F.PictureFileName, png);
  EXPECT_EQ(F.GetPictureSize().X, 40);
  // The picture is centred in the 400 by 300 frame: (400 - 40) / 2 = 180 from the left and (300 -
  // 20) / 2 = 140 from the top.
  EXPECT_EQ(F.PictureBounds(), (TRect{180, 140, 220, 160}));
  // Saving a picture tab reports success but leaves the file's bytes alone.
  EXPECT_TRUE(F.DoFileSave(false, nullptr));
  EXPECT_EQ(ReadFile(png), "png bytes");
  F.SetSplitted(true);
  EXPECT_FALSE(F.Splitted());

  TEditorFrame& G = NewFrame();
  G.DoFileOpen(Dir.Write("bad.png", "x"), true);
  // A picture that fails to load still does not become a text tab, so its bytes are not shown as
  // text; the picture name stays empty and no box appears.
  EXPECT_FALSE(G.IsText());
  EXPECT_EQ(G.PictureFileName, "");
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DocumentFiles, EncodingNamesRoundTrip) {
  TKwStrings S;
  // All names go through the same object, so each one must also undo the last: "UTF-16 LE" fails
  // if the mark from "UTF-8 with BOM" lingers.
  for (const char* name : {"UTF-8", "UTF-8 with BOM", "UTF-16 LE", "UTF-16 LE with BOM", "UTF-16 BE",
                           "UTF-16 BE with BOM", "ANSI", "cp1251"}) {
    SetBufferEncodingName(S, name);
    EXPECT_EQ(BufferEncodingName(S), name);
  }
  SetBufferEncodingName(S, "cp1251");
  EXPECT_EQ(S.Encoding, cTextEncAnsi);
  EXPECT_EQ(S.AnsiCodePage, "cp1251");
  // A value with no matching name yields "?" rather than the name of some other encoding.
  S.Encoding = TKwTextEncoding(9);
  EXPECT_EQ(BufferEncodingName(S), "?");
}

}  // namespace
}  // namespace palimpa::test
