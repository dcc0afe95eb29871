// Lexer files: the exact text written, round trips, read errors and their
// policies, malformed files and saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lexer/lexer_idents.h"
#include "lexer/lexer_text_form.h"
#include "lexer/syntax_manager.h"
#include "lexer_dump_fixture.h"

namespace palimpa {
namespace {

using testing::AddCondition;
using testing::AddTokenRule;

// Checks how lexer definitions are written to their text form and read back, in memory and on
// disk. Most tests load a small literal text or fill a definition in code, then look at the
// object, at the saved bytes or at both. Saved text has CR LF line ends, so expected texts written
// with plain line feeds pass through Crlf first. Failure tests expect ELexerFileError and then
// check what the definition still holds.
std::string Crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A new definition holds the marked-block style and the default token type
// names, and a new style the default font; every other property is at its
// declared default, so nothing more is written.
TEST(LexerFile, NewDefinitionWritesItsDefaultsOnly) {
  TLibSyntAnalyzer def;
  // The component name is what the header line shows after "object".
  def.SetName("Demo");
  def.Formats().Add();
  // The marked-block style is there before the test adds one, so the added style comes second in
  // the expected text, as 'Style 1'.
  ASSERT_EQ(def.MarkedBlock(), def.Formats().Items(0));
  // The whole text is compared, so the order of the properties counts as well as their values.
  // Empty collections still appear, as <>.
  EXPECT_EQ(def.SaveToString(), Crlf(R"(object Demo: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Marked block'
      Font.Color = clHighlightText
      Font.Height = -13
      Font.Name = 'Courier New'
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Style 1'
      Font.Height = -13
      Font.Name = 'Courier New'
    end>
  TokenRules = <>
  BlockRules = <>
  CodeTemplates = <>
  SubAnalyzers = <>
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Id'
    'Symbol'
    'String'
    'Number'
    'Preprocessor'
  )
  MarkedBlockStyle = 'Marked block'
  Charset = ANSI_CHARSET
end
)"));
}

TEST(LexerFile, StringsAreQuotedWithCodesForOtherCharacters) {
  // A quote inside a string is doubled. Control characters and those outside ASCII leave the
  // quotes and become decimal codes: U+00E9 is #233 and U+65E5 is #26085.
  struct TCase {
    std::u16string Text;
    const char* Written;
  } cases[] = {
      {u"It's", "'It''s'"},        {u"a\r\nb", "'a'#13#10'b'"}, {u"", "''"},
      {u"\t\u00e9x", "#9#233'x'"}, {u"\u65e5", "#26085"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    EXPECT_EQ(TTextFormWriter::QuoteUtf16(c.Text), c.Written);
    // Reads the written form back through the general parser, which accepts any class and property
    // name, so A, B and P need not exist.
    const TTextFormObject obj = ParseTextForm(std::string("object A: B\n  P = ") + c.Written + "\nend");
    EXPECT_EQ(obj.Properties.at(0).Value.String, c.Text) << c.Written;
  }
  // 8-bit strings hold UTF-8; their codes are bytes.
  EXPECT_EQ(TTextFormWriter::QuoteUtf8("\xc3\xa9"), "#195#169");
  // Each character here stands for one byte: C3 and A9 together are the UTF-8 form of U+00E9.
  EXPECT_EQ(TextFormStringToUtf8(u"\u00c3\u00a9"), "\xc3\xa9");
  EXPECT_EQ(TextFormStringToUtf8(u"\u00e9"), "\xc3\xa9") << "a byte that is no UTF-8 is taken as Latin-1";
  // Parts joined by "+", also across lines.
  const TTextFormObject joined = ParseTextForm("object A: B\n  P = 'ab' +\n    'c'#33\nend");
  // #33 is "!" and follows 'c' directly; the plus is needed just to carry the string over the line
  // break.
  EXPECT_EQ(joined.Properties.at(0).Value.String, u"abc!");
}

// A definition that sets every kind of property away from its default.
void FillRichDefinition(TvdSyntAnalyzer& def) {
  def.SetTag(7);
  // The quote in the name makes both the style's own name and the later reference to it by
  // SetSearchMatchStyle depend on correct quoting.
  TvdSyntaxFormat* style = def.Formats().Add();
  style->SetDisplayName("Key'word");
  // This is a local copy, so the changes reach the style only through SetFont.
  TvdFont font = style->Font();
  font.Style = fsBold | fsItalic;
  font.Color = 0x0000FF;
  font.CharSet = 204;
  font.Pitch = fpFixed;
  style->SetFont(font);
  style->SetBgColor(0x123456);
  style->SetBorderType(bsBottom, blWavyLine);
  style->SetBorderColor(bsBottom, cColorSysHighlight);
  // Flags are bit positions, so this leaves one bit cleared and the others set.
  style->SetFormatFlags(cAllFormatFlags & ~(1u << ffUnderline));
  style->SetChangeCase(ccUpper);
  style->SetHidden(true);
  // No style is called Word yet, so the helper adds one to the definition. The expression carries
  // a comment, which the round trip test expects to be gone.
  TvdTokenRule* rule = AddTokenRule(def, "Word", u"\\w+ # words", 2);
  rule->SetColumnFrom(2);
  rule->SetStatesPresent(-3);
  rule->SetEnabled(false);
  // Sets the handler's name alone; no handler is attached.
  rule->OnMatchTokenName = "WordMatch";
  TvdTagBlockCondition* block = def.BlockRules().Add();
  block->SetDisplayName("Open");
  block->SetNameFmt(u"%s0 \u00e9");
  block->SetHighlightPos(cpBound);
  block->SetIgnoreAsParent(true);
  block->SetTreeItemImage(3);
  TvdPen pen;
  pen.Color = 0x00FF00;
  pen.Width = 2;
  pen.Style = TvdPenStyle::psDot;
  block->SetPen(pen);
  AddCondition(*block, "{ begin", tcEqual, 12)->SetIgnoreCase(true);
  AddCondition(*block, "", tcSkip, 2);
  TvdTagBlockCondition* close = def.BlockRules().Add();
  close->SetDisplayName("Close");
  close->SetBlockType(btRangeEnd);
  close->SetAutoCloseText(u"end;");
  // The link is made by display name, so this text has to match the name given to the closing rule
  // above.
  block->SetBlockEnd("Close");
  TvdCodeTemplate* tpl = def.CodeTemplates().Add();
  *tpl = {"if", "if block", false, {"if (|) {", "}"}};
  TvdSubAnalyzerRule* sub = def.SubAnalyzers().Add();
  sub->SetStartExpression("<script>");
  sub->SetEndExpression("</script>");
  sub->SetSyntAnalyzerName("SyntAnal9");
  sub->SetIncludeBounds(true);
  def.SetSampleText({"int x;", ""});
  def.SetTokenTypeNames({"Unknown", "Comment", "Id", "1Indent"});
  def.SetGrammaText(u"Root = <Id> ;");
  // Names the first style added above, again by its display name.
  def.SetSearchMatchStyle("Key'word");
  def.SetExtentions("c h");
  def.SetLexerName("Rich");
  def.SetSkipSpaces(false);
  def.SetFullRefreshSize(1000);
  def.SetNotes({"a note"});
  def.SetInternal(true);
  def.SetLineComment(u"//");
  def.SetCharset(1);
  def.SetIdleAppendDelay(300);
  def.OnParseTokenName = "ParseIt";
}

TEST(LexerFile, SaveLoadSaveGivesIdenticalBytes) {
  TLibSyntAnalyzer rich;
  rich.SetName("Rich1");
  FillRichDefinition(rich);
  const std::string first = rich.SaveToString();

  TLibSyntAnalyzer loaded;
  // Loading does not take the name from the file header, so both definitions need the same name
  // for their bytes to be equal.
  loaded.SetName("Rich1");
  loaded.LoadFromString(first);
  // A property that is written but not read, or read differently, makes the second text differ
  // from the first.
  EXPECT_EQ(loaded.SaveToString(), first);

  // What was read is the definition, not just its text.
  EXPECT_EQ(loaded.Tag(), 7);
  EXPECT_EQ(loaded.LexerName(), "Rich");
  EXPECT_FALSE(loaded.SkipSpaces());
  // Compares pointers within the loaded definition: the stored name must have been resolved to its
  // own style object.
  EXPECT_EQ(loaded.SearchMatch(), loaded.Formats().ItemByName("Key'word"));
  const TvdTagBlockCondition* open = loaded.BlockRules().Items(0);
  // Open stands before Close in the file, so the name it refers to is not yet known when Open is
  // read. The link can be made only once Close has been read too.
  EXPECT_EQ(open->BlockEndCond(), loaded.BlockRules().Items(1));
  EXPECT_EQ(open->NameFmt(), u"%s0 \u00e9");
  EXPECT_EQ(open->Pen().Width, 2);
  // The tags were given as "{ begin" and come back in character order, where "b" is before "{".
  EXPECT_EQ(open->ConditionList().Items(0)->TagList().Items(), (std::vector<std::string>{"begin", "{"}));
  EXPECT_TRUE(open->ConditionList().Items(0)->IgnoreCase());
  EXPECT_EQ(loaded.TokenRules().Items(0)->Expression(), u"\\w+") << "comments do not survive";
  EXPECT_EQ(loaded.TokenRules().Items(0)->Style(), loaded.Formats().ItemByName("Word"));
  EXPECT_TRUE(loaded.Formats().ItemByName("Key'word")->Hidden());
  // The test creates no lexer of this name, so the reference has to survive as text.
  EXPECT_EQ(loaded.SubAnalyzers().Items(0)->SyntAnalyzerName(), "SyntAnal9");
}

TEST(LexerFile, EventNamesAreKeptAsTextAndNeverBound) {
  TLibSyntAnalyzer def;
  def.LoadFromString(Crlf(R"(object X: TLibSyntAnalyzer
  TokenRules = <
    item
      DisplayName = 'R'
      Expression = 'a'
      ColumnFrom = 0
      ColumnTo = 0
      OnMatchToken = SyntAnal1MatchToken
    end>
  OnParseToken = SyntAnal1ParseToken
end
)"));
  EXPECT_EQ(def.OnParseTokenName, "SyntAnal1ParseToken");
  // The name is kept, but the callable itself stays empty.
  EXPECT_FALSE(def.OnParseToken);
  EXPECT_EQ(def.TokenRules().Items(0)->OnMatchTokenName, "SyntAnal1MatchToken");
  EXPECT_FALSE(def.TokenRules().Items(0)->OnMatchToken);
  // The searched text runs on to the closing "end", so the event has to be the last property
  // written.
  EXPECT_NE(def.SaveToString().find("  OnParseToken = SyntAnal1ParseToken\r\nend\r\n"), std::string::npos);
}

TEST(LexerFile, HeaderNameIsIgnoredAndCollectionsEndWithEndBracket) {
  TLibSyntAnalyzer def;
  def.SetName("Mine");
  // Plain line feeds and a missing line end after "end" are accepted on reading, although saving
  // writes CR LF.
  def.LoadFromString("object Other: TLibSyntAnalyzer\n  LexerName = 'L'\nend");
  EXPECT_EQ(def.Name(), "Mine");
  // Two items are needed to see both endings: a plain "end" between items and "end>" after the
  // last one.
  def.TokenRules().Add();
  def.TokenRules().Add();
  const std::string text = def.SaveToString();
  EXPECT_NE(text.find("      ColumnTo = 0\r\n    end\r\n    item\r\n"), std::string::npos);
  EXPECT_NE(text.find("    end>\r\n  BlockRules = <>\r\n"), std::string::npos);
  EXPECT_EQ(text.find(" \r\n"), std::string::npos) << "no line ends in a blank";
}

TEST(LexerFile, HandWrittenFilesMayUseAnyCaseForNamesAndIdentifiers) {
  TLibSyntAnalyzer def;
  def.LoadFromString(
      "OBJECT x: tlibsyntanalyzer\n"
      "  formats = <\n    ITEM\n      displayname = 'S'\n      formattype = FTCOLOR\n"
      "      font.style = [FSBOLD]\n      bgcolor = CLRED\n    END>\n"
      "  skipspaces = false\n"
      "END\n");
  EXPECT_FALSE(def.SkipSpaces());
  // A new definition has the marked-block style at this index; after the load it is the style from
  // the file.
  const TvdSyntaxFormat* style = def.Formats().Items(0);
  EXPECT_EQ(style->FormatType(), ftColor);
  EXPECT_EQ(style->Font().Style, fsBold);
  // Red is the low byte of a colour value.
  EXPECT_EQ(style->BgColor(), 0x0000FF);
}

// Files number system colours as the class library does; in memory they are
// the platform's, so a style paints in the colour it names, and the file
// written back has the same bytes.
TEST(LexerFile, SystemColoursReadAsThePlatformsAndWriteBackTheSame) {
  // The number -2147483623 is 0x80000019 read as a signed 32-bit value: -2147483648 + 25.
  struct TCase {
    const char* Written;
    TColor InMemory;
  } cases[] = {
      {"clWindowText", clWindowText},
      {"clHighlight", clHighlight},
      {"clInfoBk", clInfoBk},
      {"clWindow", clWindow},
      {"clMenu", 0x8000000F},  // no platform counterpart: a value of its own
      {"clRed", 0x0000FF},
      {"-2147483623", 0x80000019},  // a system number no name has stays as it is
      {"12345", 12345},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    // The same colour goes into the font and the background, because the two differ on saving: one
    // of them has window text as its default.
    const std::string text = Crlf(std::string("object X: TLibSyntAnalyzer\n  Formats = <\n    item\n"
                                              "      DisplayName = 'S'\n      Font.Color = ") +
                                  c.Written + "\n      Font.Height = -13\n      Font.Name = 'Courier New'\n" +
                                  "      BgColor = " + c.Written + "\n    end>\nend\n");
    TLibSyntAnalyzer def;
    def.LoadFromString(text);
    const TvdSyntaxFormat* style = def.Formats().ItemByName("S");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Font().Color, c.InMemory);
    EXPECT_EQ(style->BgColor(), c.InMemory);
    const std::string saved = def.SaveToString();
    EXPECT_NE(saved.find(std::string("      BgColor = ") + c.Written + "\r\n"), std::string::npos);
    // The font's default colour (window text) is not written.
    EXPECT_EQ(saved.find(std::string("      Font.Color = ") + c.Written + "\r\n") != std::string::npos,
              c.InMemory != clWindowText);
  }
  // The default font colour is the platform's window text.
  EXPECT_EQ(TvdFont{}.Color, clWindowText);
  // Every system colour a file may name comes back as the same name.
  for (uint32_t n = 0; n <= 0x18; ++n) {
    // The top bit marks a system colour and the low bits number it. The loop stops at 0x18, as
    // 0x19 is the nameless number tried above.
    const uint32_t file = 0x80000000u | n;
    SCOPED_TRACE(n);
    // Converting to the in-memory value and back must give the same number, so no two file colours
    // may share one value in memory.
    EXPECT_EQ(ColorToFileValue(ColorFromFileValue(file)), file);
    EXPECT_EQ(IdentToColor(ColorToIdent(ColorFromFileValue(file))), ColorFromFileValue(file));
  }
}

// The two unknown names, Colour and Frobnicate, stand between known properties, so the values
// found after a load show how far reading went.
const char* const cFileWithUnknowns =
    "object X: TLibSyntAnalyzer\n"
    "  LexerName = 'Before'\n"
    "  Colour = clRed\n"
    "  Extentions = 'c'\n"
    "  Frobnicate = 1\n"
    "  LineComment = '//'\n"
    "end\n";

// The expected values follow the order of the file. With recNo the load stops at Colour: LexerName
// has been read by then, Extentions and LineComment have not. With recYes there is one question
// for each unknown name, with recAll just the first.
TEST(LexerFile, UnknownPropertiesAreOfferedToTheReadErrorPolicy) {
  struct TCase {
    TReadErrorChoice Answer;
    int Questions;
    bool Fails;
    const char* Extentions;
    const char16_t* LineComment;
  } cases[] = {
      {recYes, 2, false, "c", u"//"},
      {recAll, 1, false, "c", u"//"},  // later errors of the same load pass silently
      {recNo, 1, true, "", u""},       // what was read before the error stays
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "answer " << c.Answer);
    TLibSyntAnalyzer def;
    std::vector<std::string> questions;
    def.ReadErrorPrompt = [&](const std::string& message) {
      questions.push_back(message);
      return c.Answer;
    };
    if (c.Fails) {
      EXPECT_THROW(def.LoadFromString(cFileWithUnknowns), ELexerFileError);
    } else {
      EXPECT_NO_THROW(def.LoadFromString(cFileWithUnknowns));
    }
    // Must be an ASSERT, since the next line reads questions[0].
    ASSERT_EQ(static_cast<int>(questions.size()), c.Questions) << int(c.Answer);
    EXPECT_EQ(questions[0], "Unknown property: \"Colour\"\r\nIgnore this error?");
    EXPECT_EQ(def.LexerName(), "Before");
    EXPECT_EQ(def.Extentions(), c.Extentions);
    EXPECT_EQ(def.LineComment(), c.LineComment);
  }
  // The ignore-all choice lasts for one load only.
  TLibSyntAnalyzer def;
  int asked = 0;
  def.ReadErrorPrompt = [&](const std::string&) {
    ++asked;
    return recAll;
  };
  def.LoadFromString(cFileWithUnknowns);
  def.LoadFromString(cFileWithUnknowns);
  // Each load asks once, at Colour, and passes over Frobnicate. If the choice outlasted the first
  // load, the count would be 1.
  EXPECT_EQ(asked, 2);
  // Without a policy an error ends the load.
  TLibSyntAnalyzer silent;
  EXPECT_THROW(silent.LoadFromString(cFileWithUnknowns), ELexerFileError);
}

TEST(LexerFile, MalformedFilesGiveAClearErrorAndKeepTheDefinitionUsable) {
  // The two long numbers fail at different stages: 99999999999999999999 does not fit 64 bits and
  // is refused as a number, while 99999999999 does but is too large for a 32-bit property. Code
  // #70000 is above 65535, the highest UTF-16 unit, and is reported although P is no property of a
  // lexer.
  struct TCase {
    const char* Text;
    const char* MessagePart;
  } cases[] = {
      {"", "\"object\" is expected"},
      {"object X: TLibSyntAnalyzer\n  LexerName = 'a'\n", "ends inside object"},
      {"object X: TLibSyntAnalyzer\n  LexerName = 'a\nend", "unterminated string"},
      {"object X: TLibSyntAnalyzer\n  TokenRules = <\n    item\n      DisplayName = 'a'\n  end\n",
       "ends inside a collection"},
      {"object X: TLibSyntAnalyzer\n  TokenRules = <\n    item\n    end>\n  end>\nend", "text after the end"},
      {"object X: TLibSyntAnalyzer\n  FullRefreshSize = 99999999999999999999\nend", "number too large"},
      {"object X: TLibSyntAnalyzer\n  FullRefreshSize = 99999999999\nend", "Invalid value of property"},
      {"object X: TLibSyntAnalyzer\n  SkipSpaces = 5\nend", "Invalid value of property \"SkipSpaces\""},
      {"object X: TLibSyntAnalyzer\n  Formats = <\n    item\n      BgColor = clPlaid\n    end>\nend",
       "Invalid value of property \"BgColor\""},
      {"object X: TLibSyntAnalyzer\n  TokenTypeNames.Strings = (\n    'a'\n    5\n  )\nend", "Invalid value"},
      {"object X: TvdSyntaxManager\nend", "Not a lexer file"},
      {"object X: TLibSyntAnalyzer\nend\nend", "text after the end"},
      {"object X: TLibSyntAnalyzer\n  P = #70000\nend", "character code out of range"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TLibSyntAnalyzer def;
    try {
      def.LoadFromString(c.Text);
      // Reached only if the load did not throw; without it a text accepted by mistake would pass
      // unnoticed.
      ADD_FAILURE() << "no error for: " << c.Text;
    } catch (const ELexerFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
    }
    // The loading state has to be left on the error path too. AnyLoading is asked of the class,
    // not of this object, so a state left behind would also show in the cases that follow.
    EXPECT_FALSE(def.IsLoading());
    EXPECT_FALSE(TLoadableComponent::AnyLoading());
    def.TokenRules().Add();  // still a working definition
  }
  // Nesting beyond any real file is refused, not followed down the stack.
  std::string deep = "object X: TLibSyntAnalyzer\n  TokenTypeNames.Strings = ";
  // The text never closes its brackets, so the load has to fail in any case; what counts is that
  // it ends in the usual exception and not in a stack overflow.
  for (int i = 0; i < 100000; ++i) deep += '(';
  TLibSyntAnalyzer def;
  EXPECT_THROW(def.LoadFromString(deep), ELexerFileError);
}

TEST(LexerFile, SaveToFileReplacesTheFileAtomically) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lexer_file_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "Demo.lcf";
  {
    // The inner block closes the stream, so the old contents are on disk before the save replaces
    // them.
    std::ofstream old(file, std::ios::binary);
    old << "old contents";
  }
  TLibSyntAnalyzer def;
  def.SetLexerName("Demo");
  def.SaveToFile(file.string());
  // Saving also records the path as the definition's file name.
  EXPECT_EQ(def.FileName(), file.string());
  TLibSyntAnalyzer back;
  back.LoadFromFile(file.string());
  EXPECT_EQ(back.LexerName(), "Demo");
  // Counts the directory's entries: Demo.lcf must be the only one. This has to come before
  // Blocked.lcf is created below.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "no temporary file is left";

  // A save that cannot complete leaves what was there.
  const std::filesystem::path blocked = dir / "Blocked.lcf";
  // A directory that is not empty cannot be replaced by a file, which makes the save fail at its
  // target.
  std::filesystem::create_directories(blocked / "inside");
  EXPECT_THROW(def.SaveToFile(blocked.string()), ELexerFileError);
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
  // A missing file gives the same exception type as a malformed one, so callers need a single
  // handler.
  EXPECT_THROW(back.LoadFromFile((dir / "missing.lcf").string()), ELexerFileError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace palimpa
