// Message texts: the table, translations with hostile placeholders, the
// checked formatter and the untitled counter.
#include "app/settings/message_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace palimpa {
namespace {

// Message texts are global variables that can be looked up by name, replaced by a translation and
// filled in by a formatter. A translation has to pass a placeholder check when it is set, and the
// formatter checks the text again when it is used, because the variables can also be assigned
// directly. Since the tests change these globals, the fixture puts the English texts back after
// each one.
class MessageTexts : public ::testing::Test {
 protected:
  void TearDown() override { ResetMessageTexts(); }
};

TEST_F(MessageTexts, TableHoldsEveryTextOnceWithItsEnglishValue) {
  std::set<std::string_view> names;
  // insert reports false for a name already in the set, so a duplicate in the table fails here.
  for (int i = 0; i < cMessageTextCount; ++i) EXPECT_TRUE(names.insert(MessageTextNames()[i]).second);
  EXPECT_EQ(*FindMessageText("txtEndsMac"), "MacOS9");
  EXPECT_EQ(txtStatusFileLineCol, "File \"%s\", Line %d Col %d");
  EXPECT_EQ(txtAskHotkeyOccupied, "Hotkey is already occupied by command:\r%s\r\rOverwrite it?");
  EXPECT_EQ(txtCommandsHint, "Commands: F9 to configure keys; \"@key\" to find hotkey");
  // An unknown name gives null, so callers must check before they read the text.
  EXPECT_EQ(FindMessageText("txtNoSuchText"), nullptr);
}

// Translations as a language file may give them; only those with the
// English text's placeholders are taken.
struct TTranslationCase {
  const char* Name;
  const char* Translation;
  bool Taken;
};

class MessageTranslation : public MessageTexts, public ::testing::WithParamInterface<TTranslationCase> {};

TEST_P(MessageTranslation, TakenOnlyWithTheSamePlaceholders) {
  const TTranslationCase& c = GetParam();
  // Copied before the attempt, because a refused translation must leave exactly this text in
  // place.
  const std::string english = MessageTextEnglish(c.Name);
  EXPECT_EQ(SetMessageText(c.Name, c.Translation), c.Taken) << c.Translation;
  EXPECT_EQ(*FindMessageText(c.Name), c.Taken ? std::string(c.Translation) : english);
}

// Only %s and %d count as placeholders, and they must match in number and order, since arguments
// are passed by position. "%%" is a plain percent sign, so "100%% %s: %d" is taken. Likewise "%x"
// and "%n" are ordinary text, which is why "Ersetzt: %d%x%n" is taken.
INSTANTIATE_TEST_SUITE_P(Table, MessageTranslation,
                         ::testing::Values(TTranslationCase{"txtStatusCountOf", "Anzahl von \"%s\": %d", true},
                                           TTranslationCase{"txtStatusCountOf", "%d mal \"%s\"",
                                                            false},  // order swapped
                                           TTranslationCase{"txtStatusCountOf", "%s %s %n", false},
                                           TTranslationCase{"txtStatusCountOf", "100%% %s: %d", true},
                                           TTranslationCase{"txtUntitled", "Unbenannt", true},
                                           TTranslationCase{"txtUntitled", "Unbenannt %s", false},
                                           TTranslationCase{"txtStatusReplacesMade", "Ersetzt: %d%x%n", true}));

TEST_F(MessageTexts, FormatterFillsOnlyItsPlaceholdersAndFallsBackToEnglish) {
  EXPECT_EQ(FormatMessage(txtStatusFileLineCol, {"a.txt", 3, 7}), "File \"a.txt\", Line 3 Col 7");
  // A text set around SetMessageText (a plug-in, a bug) is checked again.
  txtStatusFileLineCol = "%d %d %s %n %s";
  // The placeholders no longer match those of the English text, so the English text is used with
  // the same arguments.
  EXPECT_EQ(FormatMessage(txtStatusFileLineCol, {"a.txt", 3, 7}), "File \"a.txt\", Line 3 Col 7");
  // Arguments are never read as formats; missing ones leave their place empty.
  EXPECT_EQ(FormatMessage(txtAskDeleteLexer, {"%s%n%d"}), "Delete lexer \"%s%n%d\"?");
  EXPECT_EQ(FormatMessage(txtAskDeleteLexer, {}), "Delete lexer \"\"?");
  // The second argument is the English text, whose placeholders the first must have. "%x" stays as
  // it is and "%%" becomes one percent sign.
  EXPECT_EQ(FormatMessageChecked("%x 50%% of %s", "%s", {"all"}), "%x 50% of all");
  SetMessageText("txtStatusReplacesMade", "Ersetzt: %d%x");
  EXPECT_EQ(FormatMessage(txtStatusReplacesMade, {12}), "Ersetzt: 12%x");
}

TEST_F(MessageTexts, UntitledCounterOnlyGrowsAndFollowsTheTranslation) {
  // The number is kept between calls, so this test needs the counter to be at its start.
  EXPECT_EQ(GetUntitledCaption(), "Untitled1");
  EXPECT_EQ(GetUntitledCaption(), "Untitled2");
  SetMessageText("txtUntitled", "Unbenannt");
  // The counter belongs to no particular word: the translation changes the caption, but the number
  // goes on to 3.
  EXPECT_EQ(GetUntitledCaption(), "Unbenannt3");
}

}  // namespace
}  // namespace palimpa
