// The window translated: choosing a language from the Translations menu,
// the language stored in history.json, what each kind of text takes from the
// file, and the dialogs' own sections.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "app/dialogs/confirm_replace.h"
#include "app/dialogs/find_form.h"
#include "app/dialogs/goto_form.h"
#include "app/dialogs/palette_form.h"
#include "app/settings/message_texts.h"
#include "app/settings/translation_file.h"
#include "app/window/main_menus.h"
#include "app/window/main_status_bar.h"
#include "app/window/main_toolbar.h"
#include "app/window/panel_area.h"
#include "app/window/translation.h"
#include "app/window/window_panels.h"
#include "editor/editor_types.h"
#include "editor/folding.h"
#include "tests/app/window/main_window_fixture.h"
#include "text/utf_convert.h"

namespace palimpa::test {
namespace {

class TranslationWindow : public MainWindow {
 protected:
  void TearDown() override {
    MainWindow::TearDown();
    // The editor control's global texts outlive a window.
    AppLanguageName().clear();
    MsgEditorWait = u"Wait...";
    MsgScrollHintLine = u"Line";
    MsgFoldAll = u"Fold all";
    MsgUnfoldAll = u"Unfold all";
    MsgFoldLevel = u"Fold level";
  }
  void WriteGerman() {
    Dir.Write("data/lang/Deutsch.ini", TTempFolder::Read(std::string(PALIMPA_SOURCE_DIR) + "/data/lang/Deutsch.ini"));
  }
  // The Translations menu as "caption" items, a "*" after the checked one.
  std::string Langs() {
    std::string r;
    for (QAction* A : Form->Menus().Menu("mnuLang")->actions())
      r += (r.empty() ? "" : "|") + A->text().toStdString() + (A->isChecked() ? "*" : "");
    return r;
  }
  void Choose(const std::string& ACaption) {
    for (QAction* A : Form->Menus().Menu("mnuLang")->actions())
      if (A->text().toStdString() == ACaption) A->trigger();
    Pump();
  }
  std::string Caption(const char* AItem) {
    QAction* A = Form->Menus().Item(AItem);
    return A ? TMainMenus::CaptionOf(*A).toStdString() : "(no item)";
  }
  std::u16string Hint(const char16_t* AId) {
    TKwButton* B = Form->Toolbar().ButtonById(AId);
    return B ? B->Hint() : u"(no button)";
  }
};

TEST_F(TranslationWindow, ChoosingGermanTranslatesMenusPanelsHintsAndMessages) {
  WriteGerman();
  Dir.Write("data/lang/Zulu.ini", "");
  TfmMain& W = Open();
  EXPECT_EQ(Langs(), "English (built-in)*|Deutsch|Zulu");
  // Untitled tabs are counted through the whole run (of all tests here).
  const std::string first = W.Frames()[0]->TabCaption;
  Choose("Deutsch");
  EXPECT_EQ(Langs(), "English (built-in)|Deutsch*|Zulu");
  EXPECT_EQ(AppLanguageName(), "Deutsch");

  // Menus keep their shortcut texts.
  EXPECT_EQ(Caption("mnuFile"), "&Datei");
  EXPECT_EQ(Caption("mnuFileOpen"), "Ö&ffnen...");
  EXPECT_EQ(W.Menus().Item("mnuFileOpen")->text().toStdString(), "Ö&ffnen...\tCtrl+O");
  EXPECT_EQ(Caption("mnuLexers"), "&Lexer");
  EXPECT_EQ(Caption("mnuOpLexSub"), "&Lexer");
  EXPECT_EQ(Caption("mnuFileEndMac"), "MacOS9");
  EXPECT_EQ(Caption("mnuTabsize4"), "Tabbreite: 4");
  EXPECT_EQ(W.Menus().Menu("mnuFileEnc")->actions()[0]->text().toStdString(), "Neu laden als");
  EXPECT_EQ(W.Menus().TextItem("mnuTextCut")->Caption, u"Ausschneiden");
  EXPECT_EQ(W.Menus().TextItem("mnuTextOpenUrl")->Caption, u"Link öffnen");
  EXPECT_EQ(W.Toolbar().PopupFind().Items[0].Caption, u"Weitersuchen");
  QMenu* tabs = W.PopupTab();
  EXPECT_EQ(tabs->actions()[0]->text().toStdString(), "Tab schließen");
  // Panels, toolbar hints (a caption's "&" left out), the Cancel button.
  EXPECT_EQ(W.Panels().Bottom().Captions(), (std::vector<std::string>{"Konsole", "Ausgabe", "Prüfung"}));
  EXPECT_EQ(W.Panels().Side().Captions()[0], "Baum");
  EXPECT_EQ(Hint(u"f_new"), u"Neuer Tab");
  EXPECT_EQ(Hint(u"e_cut"), u"Ausschneiden");
  EXPECT_EQ(Hint(u"unpri"), u"Nicht druckbare Zeichen");
  EXPECT_EQ(Hint(u"p_side"), u"Seitenleiste");
  EXPECT_EQ(W.StatusBar().ButtonCancel().Caption(), u"Abbrechen");
  EXPECT_EQ(MsgScrollHintLine, u"Zeile");
  EXPECT_EQ(MsgFoldAll, u"Alles falten");
  // The first tab takes the new untitled word only while it is the run's
  // first untitled tab; new tabs take it and count on.
  EXPECT_EQ(W.Frames()[0]->TabCaption, first == "Untitled1" ? "Unbenannt1" : first);
  TEditorFrame* second = W.DoFileNew();
  EXPECT_EQ(second->TabCaption.rfind("Unbenannt", 0), 0u) << second->TabCaption;

  // A question with line breaks and the tab's name in its placeholder.
  Type(*second, u"text");
  Box.Answers = {cIdCancel};
  EXPECT_FALSE(W.DoFileClose(*second));
  ASSERT_FALSE(Box.Shown.empty());
  EXPECT_EQ(Box.Shown.back().Text, "Der Tab wurde geändert:\n" + second->TabCaption + "\n\nVorher speichern?");
}

TEST_F(TranslationWindow, CaptionsTakeValuesAsTypedAndHintsFollowTheirRules) {
  Dir.Write("data/lang/Mini.ini",
            "[m_e]\nredo=Re\\ndo\n[m_v]\nt_si=Si&de\\nbar\n[ui]\ntb_op=&Open it\n"
            "[sc]\nReloadIt=Reload\\nit?\n[si]\nGotoLine=Zeile %s\n");
  TfmMain& W = Open();
  Choose("Mini");
  // In captions a backslash-n stays as typed; in a question it breaks lines.
  EXPECT_EQ(Caption("mnuEditRedo"), "Re\\ndo");
  EXPECT_EQ(Caption("mnuViewSide"), "Si&de\\nbar");
  EXPECT_EQ(txtAskReloadIt, "Reload\nit?");
  // Untouched keys keep the English texts.
  EXPECT_EQ(Caption("mnuFileOpen"), "&Open...");
  EXPECT_EQ(Hint(u"e_undo"), u"Undo");
  // "&" dropped from hints; a toolbar hint the file leaves out is cleared.
  EXPECT_EQ(Hint(u"f_open"), u"Open it");
  EXPECT_EQ(Hint(u"p_side"), u"Side\\nbar");
  EXPECT_EQ(Hint(u"find"), u"");
  EXPECT_EQ(Hint(u"e_redo"), u"Re\\ndo");
  // A format with other placeholders is not used.
  EXPECT_EQ(txtStatusGotoLine, "Go to line: %d");
  EXPECT_EQ(Unnumbered(W.Frames()[0]->TabCaption), "Untitled");
}

TEST_F(TranslationWindow, EnglishWhileTranslatedAsksForARestartAndKeepsTheTexts) {
  WriteGerman();
  Open();
  Choose("Deutsch");
  Box.Answers = {cIdOk};
  Choose("English (built-in)");
  ASSERT_EQ(Box.Shown.size(), 1u);
  EXPECT_EQ(Box.Shown[0].Text, "Built-in translation will be used after app restart");
  EXPECT_EQ(Box.Shown[0].Flags, cMbOk | cMbIconInfo);
  EXPECT_EQ(Langs(), "English (built-in)*|Deutsch");
  EXPECT_EQ(AppLanguageName(), "");
  EXPECT_EQ(Caption("mnuFile"), "&Datei");
  EXPECT_EQ(txtUntitled, "Unbenannt");
}

TEST_F(TranslationWindow, StoredLanguageFindsItsFileWhateverTheCaseAndIsWrittenBack) {
  WriteGerman();
  Dir.Write("settings/history.json", "{\"lang\": \"deutsch\"}");
  TfmMain& W = Open();
  EXPECT_EQ(AppLanguageName(), "Deutsch");
  EXPECT_EQ(Langs(), "English (built-in)|Deutsch*");
  EXPECT_EQ(Caption("mnuFile"), "&Datei");
  W.SaveHistory();
  EXPECT_NE(TTempFolder::Read(Dir.Path("settings/history.json")).find("\"lang\": \"Deutsch\""), std::string::npos);
}

TEST_F(TranslationWindow, StoredLanguageWithoutAFileTranslatesNothingAndSaysNothing) {
  Dir.Write("settings/history.json", "{\"lang\": \"Klingonisch\"}");
  Open();
  EXPECT_EQ(Langs(), "English (built-in)");
  EXPECT_EQ(Caption("mnuFile"), "&File");
  EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(TranslationWindow, OneLocalisationReadsTheFileOnceForTheWindowAndItsDialogs) {
  WriteGerman();
  TfmMain& W = Open();
  W.DoCommand(cmd_DialogFind);
  W.DoCommand(cmd_DialogGoToLine);
  Pump();
  ASSERT_NE(W.FindDialog(), nullptr);
  ASSERT_NE(W.GotoBar(), nullptr);
  const int reads = TranslationFileReads();
  Choose("Deutsch");
  EXPECT_EQ(TranslationFileReads(), reads + 1);
  TfmFind& F = *W.FindDialog();
  EXPECT_EQ(F.bFindNext.Caption(), u"Weiter");
  EXPECT_EQ(F.chkRegex.Hint(), u"Reguläre Ausdrücke - Alt+R");
  EXPECT_EQ(F.LabelFind->text().toStdString(), "Suchen:");
  EXPECT_EQ(F.CaptionReplace, "Ersetzen");
  EXPECT_EQ(F.edFind.PopupItemCut()->Caption, u"Ausschneiden");
  EXPECT_EQ(W.GotoBar()->LabelGoto->text().toStdString(), "Gehe zu:");
  EXPECT_EQ(W.GotoBar()->bGoto.Caption(), u"Los");
}

TEST_F(TranslationWindow, DialogsMadeLaterReadTheirOwnSections) {
  Dir.Write("data/lang/Mini.ini",
            "[d_cfm_rep]\n_=Bestätigen\nyes=Ja (y)\nmsg=Zeile %d ersetzen?\n"
            "[d_save_tabs]\nsav=&Speichern\n[ui]\nb_can=Abbrechen\n[m_e]\ncut=Ausschneiden\n");
  Open();
  Choose("Mini");
  TfmConfirmReplace confirm(Qt, nullptr);
  LocalizeFromLanguageFile(confirm);
  confirm.Line = 3;
  EXPECT_EQ(confirm.windowTitle().toStdString(), "Bestätigen");
  EXPECT_EQ(confirm.bYes.Caption(), u"Ja (y)");
  EXPECT_EQ(confirm.bNo.Caption(), u"No (n)");
  EXPECT_EQ(confirm.InfoText(), "Zeile 3 ersetzen?");
  // A question without its one integer placeholder is not taken.
  TIniFile bad;
  bad.LoadText("[d_cfm_rep]\nmsg=Zeile %s ersetzen?\n");
  confirm.Localize(bad);
  EXPECT_EQ(confirm.InfoText(), "Replace match at line 3 ?");

  // The palette has no section: its filter line's menu takes the texts.
  TfmCommands palette(Qt, nullptr);
  LocalizeFromLanguageFile(palette);
  EXPECT_EQ(palette.edit.PopupItemCut()->Caption, u"Ausschneiden");

  // The save-tabs question: its keys, and Cancel from the message text.
  SaveTabs.Answers = {TSaveTabsAnswer::Cancel};
  Type(*Form->Frames()[0], u"x");
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(SaveTabs.Texts.Save, "&Speichern");
  EXPECT_EQ(SaveTabs.Texts.DontSave, "Do&n't save");
  EXPECT_EQ(SaveTabs.Texts.Cancel, "Abbrechen");
}

}  // namespace
}  // namespace palimpa::test
