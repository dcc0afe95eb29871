// The chosen language reaches every dialog the window opens: the modal ones
// read it as they are made, the character map (made once and kept) also
// when a language is chosen later; the code tree's menu and the tab-colour
// chooser's caption take their texts from the same file.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QTimer>

#include "app/dialogs/charmap_form.h"
#include "app/dialogs/hotkey_form.h"
#include "app/dialogs/lexer_style_form.h"
#include "app/settings/lexer_library.h"
#include "app/settings/settings_unit.h"
#include "app/settings/translation_file.h"
#include "app/window/code_tree_panel.h"
#include "app/window/main_menus.h"
#include "app/window/plugin_hook.h"
#include "app/window/window_panels.h"
#include "editor/folding.h"
#include "lexer/syntax_format.h"
#include "lexer/syntax_manager.h"
#include "tests/app/window/main_window_fixture.h"

namespace palimpa::test {
namespace {

// The palette plug-in as the window sees it: what it was asked.
class TPaletteCalls final : public TWindowPluginHook {
 public:
  std::vector<std::string> Calls;
  std::string DoPyModuleFunction(const std::string& AModule, const std::string& AFunction,
                                 const std::vector<std::string>& AParams) override {
    Calls.push_back(AModule + "." + AFunction + "(" + (AParams.empty() ? "" : AParams[0]) + ")");
    return "None";
  }
};

class DialogTranslation : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    Dir.Write("data/lang/Deutsch.ini", TTempFolder::Read(std::string(PALIMPA_SOURCE_DIR) + "/data/lang/Deutsch.ini"));
    // One lexer with its style map, so its dialogs have something to show.
    TvdSyntaxManager lib;
    TLibSyntAnalyzer* a = lib.AddAnalyzer();
    a->SetLexerName("Alpha");
    a->SetExtentions("alp");
    a->Formats().Clear();
    a->Formats().Add()->SetDisplayName("Id");
    SaveLexerToFile(a);
    Dir.Write("data/lexlib/Alpha.plim-lexmap", "[map]\nId=-\n");
    BeforeShow = [this](TfmMain& W) { W.SetPluginHook(&Palette); };
  }
  void TearDown() override {
    FPoll.reset();
    if (Form) Form->SetPluginHook(nullptr);
    MainWindow::TearDown();
    AppLanguageName().clear();
    MsgFoldAll = u"Fold all";
    MsgUnfoldAll = u"Unfold all";
    MsgFoldLevel = u"Fold level";
  }
  void ChooseGerman() {
    for (QAction* A : Form->Menus().Menu("mnuLang")->actions())
      if (A->text() == "Deutsch") A->trigger();
    Pump();
    ASSERT_EQ(AppLanguageName(), "Deutsch");
  }
  // Every modal dialog that comes is noted by its caption and cancelled.
  void CancelEveryModal() {
    FPoll = std::make_unique<QTimer>();
    QObject::connect(FPoll.get(), &QTimer::timeout, [this] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!modal || !modal->isVisible()) return;
      Captions.push_back(modal->windowTitle().toStdString());
      modal->reject();
    });
    FPoll->start(0);
  }

  TPaletteCalls Palette;
  std::vector<std::string> Captions;

 private:
  std::unique_ptr<QTimer> FPoll;
};

TEST_F(DialogTranslation, EachDialogOpenedAfterGermanWasChosenShowsAGermanCaption) {
  TfmMain& W = Open({Dir.Write("a.alp", "text\n")});
  ASSERT_EQ(W.CurrentFrame()->GetLexerName(), "Alpha");
  ChooseGerman();
  CancelEveryModal();
  TvdSyntaxFormat style(nullptr);
  std::string key;
  const struct {
    const char* Name;
    std::function<void()> Open;
    const char* Caption;
  } cases[] = {
      {"about", [&] { W.DoCommand(cmd_HelpAbout); }, "Über"},
      {"colours", [&] { W.DoCommand(cmd_DialogConfigUiTheme); }, "Farbthema"},
      {"hotkeys", [&] { DoDialogHotkeys(&W, AppKeymap, cmd_FileNewFile, ""); }, "Tastenkürzel - "},
      {"key input", [&] { DoDialogKeyInput(&W, "", key); }, "Tastenkürzel"},
      {"lexer properties", [&] { W.DoCommand(cmd_DialogLexerProperties); }, "Lexer-Eigenschaften"},
      {"lexer library", [&] { W.DoCommand(cmd_DialogLexerLibrary); }, "Lexer-Bibliothek"},
      {"lexer style", [&] { DoDialogLexerStyle(style, &W); }, "Lexer-Stil"},
      {"style map", [&] { W.DoCommand(cmd_DialogLexerStylesMap); }, "Zuordnung der Lexer-Stile - Alpha"},
      {"restore styles", [&] { W.DoCommand(cmd_DialogRestoreLexerStyles); }, "Lexer-Stile wiederherstellen"},
  };
  for (const auto& c : cases) {
    Captions.clear();
    c.Open();
    ASSERT_EQ(Captions.size(), 1u) << c.Name;
    // The hotkey dialog adds the command's name after its caption.
    EXPECT_EQ(Captions[0].substr(0, std::string_view(c.Caption).size()), c.Caption) << c.Name;
  }

  W.DoCommand(cmd_DialogCharMap);
  ASSERT_NE(W.CharMap(), nullptr);
  EXPECT_EQ(W.CharMap()->windowTitle().toStdString(), "Zeichentabelle");

  // The tab-colour chooser's caption goes to the palette plug-in.
  W.Groups().PopupPages = &W.Groups().Pages(1);
  W.Groups().PopupTabIndex = 0;
  W.mnuTabColorClick();
  EXPECT_EQ(Palette.Calls, std::vector<std::string>{"plim_palette.dlg_color_palette(\"Farben\")"});
}

TEST_F(DialogTranslation, TheKeptCharacterMapAndTheCodeTreeMenuFollowALaterChoice) {
  TfmMain& W = Open();
  W.DoCommand(cmd_DialogCharMap);
  ASSERT_NE(W.CharMap(), nullptr);
  EXPECT_EQ(W.CharMap()->windowTitle().toStdString(), "Char map");
  ChooseGerman();
  EXPECT_EQ(W.CharMap()->windowTitle().toStdString(), "Zeichentabelle");
  TCodeTreePanel& tree = W.Panels().CodeTree();
  ASSERT_EQ(tree.PopupTree.Items.size(), 3u);
  EXPECT_EQ(tree.PopupTree.Items[0].Caption, u"Alles falten");
  EXPECT_EQ(tree.PopupTree.Items[1].Caption, u"Alles entfalten");
  EXPECT_EQ(tree.PopupTree.Items[2].Caption, u"Faltebene");
}

}  // namespace
}  // namespace palimpa::test
