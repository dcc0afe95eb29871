// The lexer, token, conversion and completion functions of the API on the
// window's lexer library and tabs.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/documents/editor_frame.h"
#include "app/settings/option_records.h"
#include "editor/completion_popup.h"
#include "editor/syn_edit.h"
#include "lexer/sub_lexer_rule.h"
#include "lexer/syntax_manager.h"
#include "plugins/engine/py_engine.h"
#include "plugins/host/api_lexers.h"
#include "tests/plugins/window/plugin_window.h"
#include "text/line_store.h"

namespace palimpa::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class LexerApi : public PluginWindow {
 protected:
  void SetUp() override {
    PluginWindow::SetUp();
    if (!WindowProcess().Engine) GTEST_SKIP();
    for (const char* lexer : {"CSS", "HTML", "INI", "JavaScript", "JSON"})
      for (const char* ext : {".lcf", ".plim-lexmap"})
        std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/" + lexer + ext,
                                   Dir / (std::string("data/lexlib/") + lexer + ext));
    // A plug-in that answers the completion events as a completion plug-in
    // does: a list that replaces one character more each time, and the
    // snippets it is handed recorded.
    WriteTextFile(WindowProcess().PyFolder + "/plim_cmpl/__init__.py",
                  "import plim_calls\n"
                  "import palimpa_api\n"
                  "class Command:\n"
                  "    def on_complete(self, ed):\n"
                  "        n = plim_calls.__dict__.setdefault('LEFT', 0) + 1\n"
                  "        plim_calls.LEFT = n\n"
                  "        plim_calls.CALLS.append(('complete', n))\n"
                  "        palimpa_api.ed_complete(ed.h, 'again|x', n, 0, 0, 0)\n"
                  "        return True\n"
                  "    def on_snippet(self, ed, sid, text):\n"
                  "        plim_calls.CALLS.append(('snippet', sid, text))\n"
                  "        return False\n");
    AppEditorOps.tab_size = 4;
    Open();
    ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import palimpa_api\nfrom palimpa import *"));
    ASSERT_EQ(Form->Lexers()->AnalyzerCount(), 5);
  }

  static std::string Quoted(const std::string& AText) {
    std::string r = "'";
    for (char c : AText) r += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    return r + "'";
  }
  // The current editor with the text and one caret on its first line, the
  // completion plug-in subscribed to the events.
  TKwSynEdit& CompletionEditor(const std::u16string& AText, int ACaretX, const std::string& AEvents) {
    TKwSynEdit& ed = *Form->CurrentEditor();
    ed.GetStrings().SetTextString(AText);
    ed.DoCaretSingle(ACaretX, 0);
    Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_cmpl;" + AEvents + ";;')");
    return ed;
  }
  std::string Proc(const std::string& AArgs) { return Eval("palimpa_api.lexer_proc(" + AArgs + ")"); }

  // The current tab holding a file of that name with the text, parsed.
  TEditorFrame& ParsedTab(const std::string& AName, const std::string& AText) {
    const std::string path = Dir / AName;
    std::ofstream(path) << AText;
    TEditorFrame* frame = Form->DoFileOpen(path);
    EXPECT_NE(frame, nullptr);
    Eval("palimpa_api.ed_lexer_scan(0, 0)");
    return *frame;
  }
};

TEST_F(LexerApi, Cases) {
  ASSERT_TRUE(WindowProcess().Engine->ExecStatements("import runpy\n_lex = runpy.run_path(r'" PALIMPA_TEST_DATA
                                                     "/lexer_cases.py')"));
  const std::string report = Eval("_lex['report'](r'" + Dir.Path() + "')");
  EXPECT_THAT(report, EndsWith(" 0 failed")) << report;
}

TEST_F(LexerApi, DeletedLexerLeavesNoTabUsingIt) {
  TEditorFrame& html = ParsedTab("a.html", "<p>x</p>\n<script>var a = 1;</script>\n");
  TEditorFrame& ini = ParsedTab("b.ini", "[s]\nk=v\n");
  ASSERT_EQ(html.GetLexerName(), "HTML");
  ASSERT_EQ(ini.GetLexerName(), "INI");
  Form->SetFrame(html);
  EXPECT_THAT(Eval("palimpa_api.ed_get_sublexer_ranges(0)"), HasSubstr("JavaScript"));

  // A sub-lexer of the tab's lexer: the tab keeps its lexer and parses
  // without the rule's lexer.
  EXPECT_EQ(Proc("LEXER_DELETE, 'javascript'"), "None");
  EXPECT_EQ(Form->Lexers()->AnalyzerCount(), 4);
  EXPECT_EQ(html.GetLexerName(), "HTML");
  EXPECT_EQ(Proc("LEXER_GET_LINKS, 'HTML'"), "CSS\r\n");
  // The parse made with it is gone at once, not only after the next one.
  EXPECT_THAT(Eval("palimpa_api.ed_get_sublexer_ranges(0)"), ::testing::Not(HasSubstr("JavaScript")));
  Eval("palimpa_api.ed_lexer_scan(0, 0)");
  EXPECT_EQ(Eval("palimpa_api.ed_get_sublexer_ranges(0)"), "None");
  EXPECT_EQ(Eval("palimpa_api.ed_get_token(0, TOKEN_UNDER_POS, 1, 0)[2]"), "p");

  // The tab's own lexer: the tab goes without one; others keep theirs.
  EXPECT_EQ(Proc("LEXER_DELETE, 'HTML'"), "None");
  EXPECT_EQ(html.GetLexer(), nullptr);
  EXPECT_EQ(html.GetLexerName(), "");
  EXPECT_EQ(ini.GetLexerName(), "INI");
  EXPECT_EQ(Eval("palimpa_api.ed_get_token(0, TOKEN_BY_INDEX, 0, 0)"), "None");
  // Edits and repaints of the tab touch nothing that was freed.
  html.Editor().GetStrings().SetTextString(u"<p>after</p>");
  html.Editor().DoEventChange();
  Pump();
  EXPECT_EQ(Proc("LEXER_GET_LIST, ''"), "CSS\r\nINI\r\nJSON\r\n");
  EXPECT_EQ(Proc("LEXER_DELETE, 'HTML'"), "None");
}

TEST_F(LexerApi, ChangesMarkTheLibraryModified) {
  TvdSyntaxManager& library = *Form->LexerLibrary();
  for (const char* call : {"LEXER_SET_EXT, 'INI;ini cfg'", "LEXER_SET_ENABLED, 'INI;1'", "LEXER_SET_NAME, 'INI;INI'"}) {
    SCOPED_TRACE(call);
    library.SetModified(false);
    EXPECT_EQ(Proc(call), "None");
    EXPECT_TRUE(library.Modified());
  }
}

TEST_F(LexerApi, ImportedLexerJoinsTheLibraryAndABrokenFileIsRefused) {
  const std::string good = Dir / "YAML.lcf", bad = Dir / "broken.lcf";
  std::filesystem::copy_file(std::string(PALIMPA_SOURCE_DIR) + "/data/lexlib/YAML.lcf", good);
  EXPECT_EQ(Proc("LEXER_IMPORT, r'" + good + "'"), "YAML");
  EXPECT_EQ(Form->Lexers()->AnalyzerCount(), 6);
  EXPECT_EQ(Proc("LEXER_DETECT, 'x.yaml'"), "YAML");
  // A file that is no lexer: the reader's error is said, nothing stays in
  // the library, the call answers None instead of raising.
  std::ofstream(bad) << "object X: TLibSyntAnalyzer\n  LexerName = 'Broken'\n  Nonsense = <\n";
  EXPECT_EQ(Proc("LEXER_IMPORT, r'" + bad + "'"), "None");
  EXPECT_EQ(Form->Lexers()->AnalyzerCount(), 6);
  EXPECT_THAT(Proc("LEXER_GET_LIST, ''"), ::testing::Not(HasSubstr("Broken")));
  EXPECT_THAT(ConsoleLog(), HasSubstr("broken.lcf"));
}

TEST_F(LexerApi, CompletionListFollowsTheCaretAndAsksThePluginsAgain) {
  TKwSynEdit& ed = CompletionEditor(u"abcdef", 3, "on_complete++,on_snippet++");
  Eval("palimpa_api.ed_complete(0, 'first|item\\nsecond|item', 2, 1, 0, 0)");
  EXPECT_TRUE(CompletionPopup().Shown());
  EXPECT_EQ(CompletionPopup().IndexOfText(), 1);

  struct {
    const char* Name;
    int CaretX, CaretY;
    std::string Text;
    int Left, Right;
  } cases[] = {
      {"where it was given", 3, 0, "first|item\nsecond|item", 2, 1},
      {"two columns on", 5, 0, "", 0, 0},
      {"another line", 3, 1, "", 0, 0},
      // One column on: the plug-in gives a list replacing one more character.
      {"one typed", 4, 0, "again|x", 1, 0},
  };
  for (const auto& c : cases) {
    if (c.CaretY == 1) ed.GetStrings().SetTextString(u"abcdef\nabcdef");
    ed.DoCaretSingle(c.CaretX, c.CaretY);
    std::string text = "unset";
    TKwCharsLeft left{-1};
    TKwCharsRight right{-1};
    Plugins->LexerApi->FillCompletion(ed, text, left, right);
    EXPECT_EQ(text, c.Text) << c.Name;
    EXPECT_EQ(left.Value, c.Left) << c.Name;
    EXPECT_EQ(right.Value, c.Right) << c.Name;
  }
  EXPECT_EQ(Calls(), "[('complete', 1)]");
  // The plug-in's list replaced one more character than before, but from
  // 2 down to 1 is a change of one too; from its own 1 to 2 likewise. A
  // plug-in that answers with the same count gives nothing.
  Eval("palimpa_api.ed_complete(0, 'same|x', 2, 0, 0, 0)");
  Eval("setattr(__import__('plim_calls'), 'LEFT', 1)");
  ed.DoCaretSingle(5, 0);
  std::string text;
  TKwCharsLeft left;
  TKwCharsRight right;
  Plugins->LexerApi->FillCompletion(ed, text, left, right);
  EXPECT_EQ(text, "");

  // The alternative list hands the chosen snippet to the plug-ins.
  ClearCalls();
  Eval("palimpa_api.ed_complete_alt(0, 'n1\\td1\\ts1\\nn2\\td2\\tline(1)\\tmore\\nn3\\td3\\ts3', 'sid', 0, 0)");
  Plugins->LexerApi->SnippetChosen("sid", 1);
  Plugins->LexerApi->SnippetChosen("sid", 7);
  Plugins->LexerApi->SnippetChosen("sid", -1);
  EXPECT_EQ(Calls(), "[('snippet', 'sid', 'line(1)\\tmore')]");
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_cmpl;;;')");
}

TEST_F(LexerApi, TypingInTheOpenListAsksThePluginsForTheNextOne) {
  TKwSynEdit& ed = CompletionEditor(u"ab", 2, "on_complete++");
  Eval("setattr(__import__('plim_calls'), 'LEFT', 2)");
  Eval("palimpa_api.ed_complete(0, 'first|abc\\nsecond|abd', 2, 0, 0, 0)");
  ASSERT_TRUE(CompletionPopup().Shown());
  EXPECT_EQ(CompletionPopup().ItemCount(), 2);
  // A character typed into the list goes into the text; the plug-in's new
  // list (one more character to replace) is what the list shows.
  std::string typed = "c";
  CompletionPopup().FormUTF8KeyPress(typed);
  EXPECT_EQ(ed.GetStrings().GetTextString(), u"abc");
  EXPECT_THAT(Calls(), EndsWith("('complete', 3)]"));
  ASSERT_TRUE(CompletionPopup().Shown());
  ASSERT_EQ(CompletionPopup().ItemCount(), 1);
  EXPECT_EQ(CompletionPopup().SList[0], "again|x");
  CompletionPopup().SetItemIndex(0);
  CompletionPopup().DoResult();
  EXPECT_EQ(ed.GetStrings().GetTextString(), u"x");
  Eval("palimpa_api.app_proc(PROC_SET_EVENTS, 'plim_cmpl;;;')");
}

TEST_F(LexerApi, ChosenItemReplacesTheCharactersAroundTheCaret) {
  TKwSynEdit& ed = *Form->CurrentEditor();
  struct {
    const char* Name;
    std::string Items;
    int Left, Right, AltOrder, Row;
    std::u16string After;
  } cases[] = {
      {"text column last, with a description", "func|alpha\tthe first\nvar|alto", 2, 0, 0, 0, u"alpha de"},
      {"second row, one character right of the caret", "func|alpha\nvar|alto", 2, 1, 0, 1, u"altode"},
      {"text column first in the other order", "alpha|func\tdescription", 2, 0, 1, 0, u"alpha de"},
      {"more to the left than there is", "f|alpha", 9, 0, 0, 0, u"alpha de"},
  };
  for (const auto& c : cases) {
    ed.GetStrings().SetTextString(u"al de");
    ed.DoCaretSingle(2, 0);
    Eval("palimpa_api.ed_complete(0, " + Quoted(c.Items) + ", " + std::to_string(c.Left) + ", " +
         std::to_string(c.Right) + ", 0, " + std::to_string(c.AltOrder) + ")");
    ASSERT_TRUE(CompletionPopup().Shown()) << c.Name;
    CompletionPopup().SetItemIndex(c.Row);
    CompletionPopup().DoResult();
    EXPECT_EQ(ed.GetStrings().GetTextString(), c.After) << c.Name;
    EXPECT_FALSE(CompletionPopup().Shown()) << c.Name;
  }
}

TEST_F(LexerApi, NoCompletionInAReadOnlyEditor) {
  CompletionPopup().FormClose();
  TKwSynEdit& ed = *Form->CurrentEditor();
  ed.SetReadOnly(true);
  EXPECT_EQ(Eval("palimpa_api.ed_complete(0, 'a|b', 0, 0, 0, 1)"), "None");
  EXPECT_FALSE(CompletionPopup().Shown());
  ed.SetReadOnly(false);
}

}  // namespace
}  // namespace palimpa::test
