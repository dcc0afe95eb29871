// The lexer dialogs on their own: what each fills from its lexer, style or
// file, and what OK, Cancel and its buttons write back (into memory and into
// the lexer, map and backup files).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <map>

#include "app/dialogs/lexer_lib_form.h"
#include "app/dialogs/lexer_map_form.h"
#include "app/dialogs/lexer_prop_form.h"
#include "app/dialogs/lexer_restore_form.h"
#include "app/dialogs/lexer_style_form.h"
#include "app/settings/app_paths.h"
#include "app/settings/app_theme.h"
#include "app/settings/lexer_library.h"
#include "app/settings/lexer_map_files.h"
#include "editor/syn_edit.h"
#include "lexer/adapter/adapter_vandor.h"
#include "lexer/syntax_manager.h"
#include "platform/base/ini_file.h"
#include "platform/ui/qt_platform.h"
#include "tests/app/settings/settings_fixture.h"
#include "tests/support/qt_test_app.h"

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using test::TTempFolder;

// Shared ground for the lexer dialogs: a library the tests fill with small lexers, and helpers to
// compare files and check lists. The dialogs are run through callbacks that act as the user and
// return the dialog's result, so no modal loop is needed.
class LexerDialogs : public test::SettingsTest {
 protected:
  void TearDown() override {
    // The cache is global, while Library goes away with the fixture, so it is emptied before the
    // lexers it may refer to are destroyed.
    DoClearLexerStylesMapCache();
    test::SettingsTest::TearDown();
  }
  static void Pump() {
    // Handling one event can post others, so a single round may leave the form half laid out.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Adds a lexer whose styles all have the same bold font of colour 0x000080; the tests below
  // compare against these values to see whether a style was touched.
  TLibSyntAnalyzer* Add(const std::string& AName, const std::vector<std::string>& AStyles) {
    TLibSyntAnalyzer* a = Library.AddAnalyzer();
    a->SetLexerName(AName);
    a->SetExtentions(AName == "Py" ? "py" : "x");
    a->Formats().Clear();  // a new lexer comes with a style of its own
    for (const std::string& s : AStyles) {
      TvdSyntaxFormat* f = a->Formats().Add();
      f->SetDisplayName(s);
      TvdFont font = f->Font();
      font.Color = 0x000080;
      font.Style = fsBold;
      f->SetFont(font);
    }
    return a;
  }
  std::string MapFile(const std::string& ALexer) const { return GetLexmapFilename(ALexer); }
  // Every file of the lexer folder and the settings folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // Maps each path to the file's bytes, so comparing two results shows files created, removed or
    // changed. A folder that does not exist is skipped, since iterating over it would throw.
    std::map<std::string, std::string> r;
    for (const char* folder : {"data/lexlib", "settings"})
      if (fs::exists(Dir.Path(folder)))
        for (const auto& e : fs::directory_iterator(Dir.Path(folder)))
          r[e.path().string()] = TTempFolder::Read(e.path().string());
    return r;
  }
  static QPushButton* Ok(QDialogButtonBox* AButtons) { return AButtons->button(QDialogButtonBox::Ok); }
  // Each row of a check list as "[x] text" or "[ ] text".
  static std::vector<std::string> CheckRows(const QListWidget& AList) {
    std::vector<std::string> r;
    for (int i = 0; i < AList.count(); ++i)
      r.push_back((AList.item(i)->checkState() == Qt::Checked ? "[x] " : "[ ] ") + AList.item(i)->text().toStdString());
    return r;
  }

  // Declared ahead of the platform object and the library, so the application is there when they
  // are built.
  struct TAppFirst {
    TAppFirst() { test::TestApplication(); }
  } AppFirst;
  TQtPlatform Qt;
  TvdSyntaxManager Library;
};

// ---- The style dialog and the style controls ----

TEST_F(LexerDialogs, StyleDialogFillsFromTheStyleAndWritesItBackOnOk) {
  TvdSyntaxFormat style(nullptr);
  style.SetFormatType(ftBackGround);
  TvdFont font = style.Font();
  font.Color = 0x0000FF;
  font.Style = fsItalic | fsStrikeOut;
  style.SetFont(font);
  style.SetBgColor(0x00FF00);
  style.SetBorderType(bsRight, blDot);
  // Gives each side a colour of its own, for instance 0x222222 for side 1, so a mix-up between
  // sides would show below.
  for (int side = bsLeft; side <= bsBottom; ++side) style.SetBorderColor(side, 0x111111 * (side + 1));

  // "Color BG only": the font controls are off but keep their values.
  EXPECT_TRUE(DoDialogLexerStyle(style, nullptr, [](TfmLexerStyle& F) {
    TLexerStyleControls& P = *F.Panel;
    EXPECT_FALSE(P.edColorFont->isEnabled());
    EXPECT_FALSE(P.chkItalic->isEnabled());
    EXPECT_TRUE(P.edColorBG->isEnabled());
    EXPECT_TRUE(P.chkItalic->isChecked());
    EXPECT_EQ(P.cbBorderR->currentIndex(), int(blDot));
    P.edColorBorder->SetColor(0xABCDEF);
    return int(QDialog::Accepted);
  }));
  EXPECT_EQ(style.FormatType(), ftBackGround);
  // The disabled font controls still hold the loaded values, so writing them back leaves the font
  // as it was.
  EXPECT_EQ(style.Font().Color, 0x0000FFu);
  EXPECT_EQ(style.Font().Style, fsItalic | fsStrikeOut);
  EXPECT_EQ(style.BgColor(), 0x00FF00u);
  EXPECT_EQ(style.BorderType(bsRight), blDot);
  // The dialog has one border colour control, and it writes the bottom side; the loop below checks
  // that the sides before it keep their own colours.
  EXPECT_EQ(style.BorderColor(bsBottom), 0xABCDEFu);
  for (int side = bsLeft; side < bsBottom; ++side) EXPECT_EQ(style.BorderColor(side), 0x111111u * (side + 1)) << side;

  // Cancel changes nothing.
  EXPECT_FALSE(DoDialogLexerStyle(style, nullptr, [](TfmLexerStyle& F) {
    // These edits stay in the controls: with a rejected result nothing is written back to the
    // style.
    F.Panel->chkBold->setChecked(true);
    F.Panel->edStyleType->setCurrentIndex(ftFontAttr);
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(style.FormatType(), ftBackGround);
  EXPECT_EQ(style.Font().Style, fsItalic | fsStrikeOut);
}

TEST_F(LexerDialogs, StyleControlsFollowTheTypeAndKeepUnlistedColours) {
  TLexerStyleControls P(true, nullptr);
  int edits = 0;
  // Counts the edits reported. Loading a style also sets the controls, but must not be reported,
  // or merely showing a style would mark it as changed.
  P.OnEdited = [&] { ++edits; };
  TvdSyntaxFormat style(nullptr);
  // The default font colour is a system colour; a colour of no list row is
  // added as a row of its own.
  style.SetBgColor(0x123456);
  P.LoadStyle(style);
  EXPECT_EQ(edits, 0) << "loading is no edit";
  TvdSyntaxFormat out(nullptr);
  P.WriteStyle(out);
  EXPECT_EQ(out.Font().Color, style.Font().Color);
  EXPECT_EQ(out.BgColor(), 0x123456u);
  EXPECT_EQ(out.BorderColor(bsBottom), style.BorderColor(bsBottom));

  // Which controls each type leaves usable: the font colour for all but the background type, the
  // bold and strikeout boxes only where the type covers font styles. Background and border
  // controls stay enabled throughout.
  const struct {
    TvdFormatType Type;
    bool Font, Styles;
  } cases[] = {
      {ftCustomFont, true, true}, {ftFontAttr, true, true}, {ftColor, true, false}, {ftBackGround, false, false}};
  for (const auto& c : cases) {
    P.edStyleType->setCurrentIndex(c.Type);
    EXPECT_EQ(P.edColorFont->isEnabled(), c.Font) << int(c.Type);
    EXPECT_EQ(P.chkBold->isEnabled(), c.Styles) << int(c.Type);
    EXPECT_EQ(P.chkStrik->isEnabled(), c.Styles) << int(c.Type);
    EXPECT_TRUE(P.edColorBG->isEnabled());
    EXPECT_TRUE(P.cbBorderB->isEnabled());
  }
  // One edit for each type chosen. Qt reports no change when the index stays the same, so the
  // count also relies on the first case differing from the loaded type.
  EXPECT_EQ(edits, 4);

  // Without the system colours listed, one still shows by its name.
  TLexerStyleControls plain(false, nullptr);
  plain.LoadStyle(style);
  EXPECT_EQ(plain.edColorFont->currentText().toStdString(), "Window Text");
  // The colour value has red in the low byte: 0x123456 is red 56, green 34, blue 12, which reads
  // #563412 in the usual order.
  EXPECT_EQ(plain.edColorBG->currentText().toStdString(), "#563412");
}

TEST_F(LexerDialogs, StyleControlsTakeTheirTextsFromTheTranslation) {
  TfmLexerStyle F;
  TIniFile ini;
  ini.LoadText("[d_lex_prop]\n_style=Stil\nfon_b=Fett\nbty_wave=Welle\ntyp_col_bg=Nur Hintergrund\n");
  F.Localize(ini);
  EXPECT_EQ(F.windowTitle().toStdString(), "Stil");
  EXPECT_EQ(F.Panel->chkBold->text().toStdString(), "Fett");
  // The ini text holds nothing for this box, so the English caption stays.
  EXPECT_EQ(F.Panel->chkItalic->text().toStdString(), "Italic");
  // Combo rows are translated in place; their index is the border or format type itself, so their
  // order must not change.
  EXPECT_EQ(F.Panel->cbBorderT->itemText(blWavyLine).toStdString(), "Welle");
  EXPECT_EQ(F.Panel->edStyleType->itemText(ftBackGround).toStdString(), "Nur Hintergrund");
}

// ---- The lexer properties dialog ----

class LexerProp : public LexerDialogs {
 protected:
  // "Py" is the lexer being edited; "Other" is there so that a name can clash. The map file gives
  // the dialog comment marks and style links to load and, in some tests, to write again.
  void SetUp() override {
    LexerDialogs::SetUp();
    L = Add("Py", {"Comment", "String"});
    L->SetLineComment(u"#");
    L->SetSampleText({"# hello", "x = 'a'"});
    Add("Other", {"A"});
    Dir.Write("data/lexlib/Py.plim-lexmap",
              "[comments]\nstr1='''\nstr2='''\nstyles_cmt=Comment\n[map]\nComment=-\nString=-\n");
  }
  // Shows the form, lets AEdit act as the user and then presses OK. The value tells whether the
  // lexer itself changed and has to be saved, not whether the dialog was accepted.
  bool Run(const std::function<void(TfmLexerProp&)>& AEdit) {
    return DoShowDialogLexerProp(Qt, nullptr, L, "DejaVu Sans Mono", 10, Backup(), [&](TfmLexerProp& F) {
      F.show();
      Pump();
      AEdit(F);
      F.accept();
      // The form's own result, so an OK that the form refused is not passed on as accepted.
      return F.result();
    });
  }
  static std::string Backup() { return GetAppPath(cPathLexerStylesBackup); }
  TLibSyntAnalyzer* L = nullptr;
};

TEST_F(LexerProp, FillsEveryPageFromTheLexerAndItsMapFile) {
  L->SetNotes({"note 1", "note 2"});
  EXPECT_FALSE(Run([this](TfmLexerProp& F) {
    EXPECT_EQ(F.edName->text().toStdString(), "Py");
    EXPECT_EQ(F.edTypes->text().toStdString(), "py");
    EXPECT_EQ(F.edCmtLine->text().toStdString(), "#");
    EXPECT_EQ(F.edCmtStream1->text().toStdString(), "'''");
    EXPECT_EQ(F.edStylesCmt->text().toStdString(), "Comment");
    EXPECT_EQ(F.edNotes->toPlainText().toStdString(), "note 1\nnote 2");
    EXPECT_EQ(F.edSample->Text(), u"# hello\nx = 'a'");
    // The sample editor is coloured by the real lexer, not by a copy of it.
    EXPECT_EQ(F.SampleAdapter().GetLexer(), L);
    EXPECT_EQ(F.ListStyles->count(), 2);
    EXPECT_EQ(F.ListStyles->currentRow(), 0);
  }));
}

TEST_F(LexerProp, OkWithoutEditsWritesNothing) {
  const auto before = Files();
  EXPECT_FALSE(Run([](TfmLexerProp&) {}));
  // Pressing OK must not rewrite a file even with equal content added or reordered, so all the
  // bytes are compared.
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(L->LexerName(), "Py");
}

// OK is refused with a name that is blank or another lexer's: the edited
// styles, comments and name reach neither the lexer nor any file.
TEST_F(LexerProp, ARefusedNameChangesNothingAnywhere) {
  const auto before = Files();
  // Blank, empty, and the name of another lexer in different case: "OTHER" clashes with "Other",
  // so names are compared without regard to case.
  for (const char* name : {" \t ", "", "OTHER"}) {
    EXPECT_FALSE(DoShowDialogLexerProp(Qt, nullptr, L, "Mono", 10, Backup(), [&](TfmLexerProp& F) {
      F.show();
      Pump();
      F.StyleControls->chkItalic->setChecked(true);
      F.edCmtStream1->setText("/*");
      F.edTypes->setText("changed");
      F.edName->setText(QString::fromUtf8(name));
      EXPECT_FALSE(Ok(F.ButtonPanel1)->isEnabled()) << name;
      // The button is disabled, but accept() can be reached in other ways, so the form has to
      // refuse here as well and stay open.
      F.accept();
      EXPECT_TRUE(F.isVisible()) << "OK refused: " << name;
      // The caller may not rely on this result alone: it has to check the name again before it
      // writes anything.
      return int(QDialog::Accepted);  // even an OK that got through
    })) << name;
    EXPECT_EQ(L->LexerName(), "Py");
    EXPECT_EQ(L->Extentions(), "py");
    EXPECT_EQ(L->Formats().Items(0)->Font().Style, fsBold);
    EXPECT_EQ(Files(), before) << name;
  }
}

TEST_F(LexerProp, EditedStylesReachTheLexerAndTheBackupOnlyOnOk) {
  const std::string map = TTempFolder::Read(MapFile("Py"));
  EXPECT_TRUE(Run([this](TfmLexerProp& F) {
    F.ListStyles->setCurrentRow(1);
    // "Color BG only": the working copy keeps the font colour and styles.
    F.StyleControls->edStyleType->setCurrentIndex(ftBackGround);
    EXPECT_FALSE(F.StyleControls->edColorFont->isEnabled());
    EXPECT_FALSE(F.StyleControls->chkBold->isEnabled());
    // The controls edit a working copy of the styles, and the lexer's own styles are replaced only
    // on OK. Changing the type must leave the font values of the copy alone, even though their
    // controls are now disabled.
    const TvdSyntaxFormat& working = *F.WorkingStyles().Items(1);
    EXPECT_EQ(working.FormatType(), ftBackGround);
    EXPECT_EQ(working.Font().Color, 0x000080u);
    EXPECT_EQ(working.Font().Style, fsBold);
    EXPECT_EQ(L->Formats().Items(1)->FormatType(), ftFontAttr) << "the lexer waits for OK";
    F.StyleControls->cbBorderB->setCurrentIndex(blWavyLine);
    // Another row shows its own values and changes nothing by showing.
    F.ListStyles->setCurrentRow(0);
    // Switching rows loads the controls from the other style. If that counted as an edit, row 0
    // would take over values of row 1; its type is checked again after OK.
    EXPECT_EQ(F.StyleControls->edStyleType->currentIndex(), int(ftFontAttr));
    F.edName->setText("Python");
  }));
  EXPECT_EQ(L->LexerName(), "Python");
  EXPECT_EQ(L->Formats().Items(1)->FormatType(), ftBackGround);
  EXPECT_EQ(L->Formats().Items(1)->BorderType(bsBottom), blWavyLine);
  EXPECT_EQ(L->Formats().Items(0)->FormatType(), ftFontAttr);
  TIniFile backup;
  backup.LoadFile(Backup());
  // The lexer is called "Python" by now, but the backup section has the name it had when the
  // dialog opened.
  EXPECT_TRUE(backup.SectionExists("Py")) << TTempFolder::Read(Backup());
  EXPECT_EQ(TTempFolder::Read(MapFile("Py")), map) << "comments untouched";

  // Cancel after edits: nothing.
  const auto before = Files();
  // The same edits with a rejected result: neither the name nor any file may change.
  EXPECT_FALSE(DoShowDialogLexerProp(Qt, nullptr, L, "Mono", 10, Backup(), [](TfmLexerProp& F) {
    F.show();
    Pump();
    F.StyleControls->edStyleType->setCurrentIndex(ftColor);
    F.edName->setText("X");
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(L->LexerName(), "Python");
  EXPECT_EQ(Files(), before);
}

TEST_F(LexerProp, CommentEditsAloneGoToTheMapFile) {
  // Comment marks are kept in the map file, not in the lexer, so the call returns false although a
  // file was written.
  EXPECT_FALSE(Run([](TfmLexerProp& F) {
    F.edCmtStream1->setText("");
    F.edCmtFull1->setText("(*");
    F.edCmtFull2->setText("*)");
  })) << "no lexer file to save";
  // Emptying the first stream mark drops str1 and str2 together, since one without the other marks
  // nothing. The new pair is added, styles_str is written even when empty, and the [map] section
  // is carried over as it was.
  EXPECT_EQ(TTempFolder::Read(MapFile("Py")),
            "[comments]\nstyles_cmt=Comment\nfull1=(*\nfull2=*)\nstyles_str=\n[map]\nComment=-\nString=-\n");
}

TEST_F(LexerProp, ALexerWithoutStylesShowsNoneAndItsControlsChangeNothing) {
  L = Add("Bare", {});
  EXPECT_FALSE(Run([](TfmLexerProp& F) {
    EXPECT_EQ(F.ListStyles->count(), 0);
    // With no current style the toggled box has nothing to write to and must not count as a
    // change.
    F.StyleControls->chkBold->setChecked(true);
    EXPECT_FALSE(F.GeneralChanged());
  }));
  EXPECT_EQ(L->Formats().Count(), 0);
}

// ---- The lexer library dialog ----

class LexerLib : public LexerDialogs {
 protected:
  // The lexers are added out of order and in mixed case to test the sorting, and "a" links to B
  // twice to test that a link is listed once. The modified flag is cleared last, so later checks
  // see only what the dialog did.
  void SetUp() override {
    LexerDialogs::SetUp();
    C = Add("c", {"A"});
    B = Add("B", {"A"});
    A = Add("a", {"A"});
    A->SubAnalyzers().Add()->SetSyntAnalyzer(B);
    A->SubAnalyzers().Add()->SetSyntAnalyzer(C);
    A->SubAnalyzers().Add()->SetSyntAnalyzer(B);
    Library.SetModified(false);
  }
  static std::vector<std::string> Rows(const TfmLexerLib& F) { return CheckRows(*F.List); }
  TLibSyntAnalyzer *A = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(LexerLib, RowsAreSortedIgnoringCaseWithTheirDistinctLinks) {
  C->SetInternal(true);
  // A link with no lexer set: its row still shows the links part, but with an empty name.
  C->SubAnalyzers().Add();
  TfmLexerLib F(Library);
  // The check mark means the lexer is offered to the user, so the internal "c" is unchecked. B
  // appears once although "a" links to it twice.
  EXPECT_EQ(Rows(F), (std::vector<std::string>{"[x] a  (links: B, c)", "[x] B", "[ ] c  (links: )"}));
  EXPECT_EQ(F.List->currentRow(), 0);
}

TEST_F(LexerLib, TheToggledRowIsHiddenAndSavedNotTheSelectedOne) {
  TfmLexerLib F(Library);
  F.List->setCurrentRow(0);
  // Row 2 is "c" while row 0, "a", stays selected; the change has to follow the item that was
  // toggled, not the current row.
  F.List->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(C->Internal());
  EXPECT_FALSE(A->Internal());
  EXPECT_TRUE(fs::exists(GetLexerFilename("c")));
  EXPECT_FALSE(fs::exists(GetLexerFilename("a")));
  // True even for a rejected result, because the toggle was applied and saved at once and cannot
  // be cancelled.
  EXPECT_TRUE(DoShowDialogLexerLib(F, [](TfmLexerLib&) { return int(QDialog::Rejected); }));
  std::vector<std::string> shown;
  GetLexerNames(Library, shown, false);
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "a"}));
}

TEST_F(LexerLib, DeleteLetsUsersGoFirstAndKeepsTheMapFile) {
  // Puts real files on disk, so that the deletion has something to remove.
  for (TvdSyntAnalyzer* L : {A, B, C}) SaveLexerToFile(L);
  Dir.Write("data/lexlib/c.plim-lexmap", "[map]\nA=-\n");
  TfmLexerLib F(Library);
  std::vector<std::string> events;
  // Called while the lexer can still be found in the library, so that whoever uses it can let go
  // before it is destroyed.
  F.OnLexerDeleting = [&](TvdSyntAnalyzer& L) {
    events.push_back("deleting " + L.LexerName() + (Library.FindAnalyzer(L.LexerName()) ? " in library" : ""));
  };
  F.List->setCurrentRow(2);
  // The answers are used in order, one for each question: the first click is cancelled, the second
  // confirmed.
  Box.Answers = {cIdCancel, cIdOk};
  F.bDelClick();
  EXPECT_EQ(Library.AnalyzerCount(), 3) << "cancelled";
  F.bDelClick();
  ASSERT_EQ(Box.Shown.size(), 2u);
  EXPECT_EQ(Box.Shown[1].Text, "Delete lexer \"c\"?");
  EXPECT_EQ(events, std::vector<std::string>{"deleting c in library"});
  EXPECT_EQ(Library.FindAnalyzer("c"), nullptr);
  EXPECT_FALSE(fs::exists(GetLexerFilename("c")));
  EXPECT_TRUE(fs::exists(GetLexmapFilename("c")));
  // The link from "a" to the deleted lexer stays in place but no longer points to one, so its name
  // is blank after "B, ".
  EXPECT_EQ(Rows(F), (std::vector<std::string>{"[x] a  (links: B, )", "[x] B"}));
  EXPECT_EQ(F.List->currentRow(), 1) << "the new last row";
  EXPECT_TRUE(Library.Modified());

  F.List->setCurrentRow(0);
  Box.Answers = {cIdOk, cIdOk};
  // Row 0 is deleted twice, which empties the list. The third click finds no row and asks nothing,
  // so the count of questions stays at 2 + 2 = 4.
  F.bDelClick();
  F.bDelClick();
  EXPECT_EQ(F.List->count(), 0);
  F.bDelClick();
  EXPECT_EQ(Box.Shown.size(), 4u) << "nothing to ask about";
}

TEST_F(LexerLib, ConfigSavesOnlyAChangedLexerUnderItsNewName) {
  // Gives B a file under its old name, which the renaming below has to remove.
  SaveLexerToFile(B);
  TfmLexerLib F(Library);
  F.List->setCurrentRow(1);
  // False means that nothing was changed in the lexer, so no file may be written.
  F.OnConfig = [](TvdSyntAnalyzer&) { return false; };
  const auto before = Files();
  F.bPropClick();
  EXPECT_EQ(Files(), before);
  F.OnConfig = [](TvdSyntAnalyzer& L) {
    L.SetExtentions("b2");
    return true;
  };
  F.bPropClick();
  EXPECT_FALSE(Library.Modified()) << "the same names: the lexer lists stay";
  F.OnConfig = [](TvdSyntAnalyzer& L) {
    L.SetLexerName("Zed");
    return true;
  };
  F.bPropClick();
  // Renaming writes the file under the new name and removes the old one, or the lexer would be
  // found twice when the folder is loaded.
  EXPECT_FALSE(fs::exists(GetLexerFilename("B")));
  EXPECT_TRUE(fs::exists(GetLexerFilename("Zed")));
  EXPECT_EQ(Rows(F)[2], "[x] Zed");
  // The list is sorted again and "Zed" moves to row 2, but the selection keeps its row number, so
  // it is now on "c".
  EXPECT_EQ(F.List->currentRow(), 1);
  EXPECT_TRUE(Library.Modified());
}

// ---- The style map dialog ----

TEST_F(LexerDialogs, StyleMapRowsButtonsAndOk) {
  TLibSyntAnalyzer* L = Add("L", {"Id", "Cmt", "Str"});
  // Only "Cmt" is linked to a theme style; the other two start unassigned and show "?" in their
  // rows.
  const std::string file = Dir.Write("data/lexlib/L.plim-lexmap", "[comments]\nstr1=/*\n[map]\nCmt=Comment\n");
  const std::string themeFirst = AppTheme.Styles[0]->DisplayName();
  bool shown = false;
  EXPECT_TRUE(DoDialogLexerStylesMap(L, nullptr, [&](TfmLexerStyleMap& F) {
    shown = true;
    EXPECT_EQ(F.windowTitle().toStdString(), "Lexer styles mapping - L");
    std::vector<std::string> rows;
    for (int i = 0; i < F.ListLex->count(); ++i) rows.push_back(F.ListLex->item(i)->text().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Id  ---  ?", "Cmt  ---  Comment", "Str  ---  ?"}));
    EXPECT_EQ(F.ListTh->count(), int(AppTheme.Styles.size()));
    // Both lists start on row 0, so this links "Id" to the first style of the theme.
    F.btnSetClick();
    F.ListLex->setCurrentRow(1);
    F.btnSetNoneClick();
    F.ListLex->setCurrentRow(2);
    F.btnSetClick();
    // Undoes the assignment just made to "Str", leaving it unassigned. That is not the same as
    // none, which is a choice of its own and shows as "-".
    F.btnClearClick();
    EXPECT_EQ(F.ListLex->item(0)->text().toStdString(), "Id  ---  " + themeFirst);
    EXPECT_EQ(F.ListLex->item(1)->text().toStdString(), "Cmt  ---  -");
    EXPECT_EQ(F.ListLex->currentRow(), 2);
    return int(QDialog::Accepted);
  }));
  EXPECT_TRUE(shown);
  // An unassigned style is written with an empty value, none as "-". The comments section is kept
  // as it was.
  EXPECT_EQ(TTempFolder::Read(file), "[comments]\nstr1=/*\n\n[map]\nId=" + themeFirst + "\nCmt=-\nStr=\n");
  // Themed anew at once; it failed (one style unassigned) and stays listed.
  EXPECT_TRUE(IsLexerStylesMapCached(*L));
  // The lexer takes the colours of the linked theme style as soon as OK is pressed, without being
  // loaded again.
  EXPECT_EQ(L->Formats().Items(0)->BgColor(), AppTheme.Styles[0]->BgColor());

  const std::string written = TTempFolder::Read(file);
  EXPECT_FALSE(DoDialogLexerStylesMap(L, nullptr, [](TfmLexerStyleMap& F) {
    // Changes the first row, but with a rejected result the file must keep its bytes.
    F.btnSetNoneClick();
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(TTempFolder::Read(file), written);

  // No dialog for none or a lexer without styles.
  shown = false;
  // It would accept at once, so shown staying false is what proves that no dialog was opened.
  auto never = [&](TfmLexerStyleMap&) {
    shown = true;
    return int(QDialog::Accepted);
  };
  EXPECT_FALSE(DoDialogLexerStylesMap(nullptr, nullptr, never));
  EXPECT_FALSE(DoDialogLexerStylesMap(Add("Bare", {}), nullptr, never));
  EXPECT_FALSE(shown);
}

// ---- The styles restore dialog ----

class LexerRestore : public LexerDialogs {
 protected:
  std::string Write(const std::string& AText) { return WriteSetting("lexer styles backup.ini", AText); }
  static std::vector<std::string> Rows(const TfmLexerStylesRestore& F) { return CheckRows(*F.List); }
};

TEST_F(LexerRestore, ListsTheSectionsSortedAndOffersOkWhileOneIsChecked) {
  TfmLexerStylesRestore F;
  F.StylesFilename = Write("[Zeta]\nNum=0\n[alpha]\nNum=0\n[Beta]\nNum=0\n");
  F.FormShow();
  // The file has Zeta first; the rows are sorted without regard to case, and all start checked.
  EXPECT_EQ(Rows(F), (std::vector<std::string>{"[x] alpha", "[x] Beta", "[x] Zeta"}));
  EXPECT_TRUE(Ok(F.ButtonPanel1)->isEnabled());
  F.SelectAll(false);
  EXPECT_FALSE(Ok(F.ButtonPanel1)->isEnabled());
  // OK follows each single toggle as well as the two buttons for all and none, so it has to be
  // worked out again on every item change.
  F.List->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Ok(F.ButtonPanel1)->isEnabled());
  EXPECT_EQ(F.CheckedNames(), std::vector<std::string>{"Beta"});
  F.List->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(Ok(F.ButtonPanel1)->isEnabled());
  F.SelectAll(true);
  EXPECT_EQ(F.CheckedNames().size(), 3u);
}

TEST_F(LexerRestore, EmptyOrMissingFilesOfferNothing) {
  // An empty file, a file that does not exist and no file name at all must look the same to the
  // user.
  for (const std::string& file : {Write(""), Dir.Path("settings/none.ini"), std::string()}) {
    TfmLexerStylesRestore F;
    F.StylesFilename = file;
    F.FormShow();
    EXPECT_EQ(F.List->count(), 0) << file;
    EXPECT_FALSE(F.bSelAll->isEnabled());
    EXPECT_FALSE(F.bSelNone->isEnabled());
    EXPECT_FALSE(Ok(F.ButtonPanel1)->isEnabled());
  }
}

TEST_F(LexerRestore, RemoveCheckedKeepsOnlyTheUncheckedSections) {
  TfmLexerStylesRestore F;
  F.StylesFilename = Write("; kept\n[A]\nNum=1\n[B]\nNum=2\n[C]\nNum=3\n");
  F.FormShow();
  // Unchecked means kept: the button removes A and C and leaves B.
  F.List->item(1)->setCheckState(Qt::Unchecked);
  Box.Answers = {cIdCancel};
  F.bDeleteClick();
  EXPECT_EQ(F.List->count(), 3);
  Box.Answers = {cIdOk};
  F.bDeleteClick();
  ASSERT_EQ(Box.Shown.size(), 2u);
  EXPECT_EQ(Box.Shown[1].Text, "Remove checked styles from backup file?");
  EXPECT_EQ(Box.Shown[1].Flags, cMbOkCancel | cMbIconWarning);
  // Only the removed sections and their lines go; the comment at the top of the file stays.
  EXPECT_EQ(TTempFolder::Read(F.StylesFilename), "; kept\n[B]\nNum=2\n");
  // The list is filled anew from the file, so B comes back checked although it was unchecked
  // before.
  EXPECT_EQ(Rows(F), std::vector<std::string>{"[x] B"});
}

}  // namespace
}  // namespace palimpa
