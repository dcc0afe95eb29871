// Translation files: how values are read into message texts (line feeds,
// placeholders, missing keys), how a stored language name finds its file,
// and the shipped German file against the keys the program reads.
#include "app/settings/translation_file.h"

#include <gtest/gtest.h>

#include <set>

#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "tests/app/settings/settings_fixture.h"

namespace palimpa::test {
namespace {

class TranslationFile : public SettingsTest {
 protected:
  static const char* TranslationKeyOf(std::string_view ATextName) {
    for (const TTranslationKey& K : TranslationKeys())
      if (K.TextName == ATextName) return K.Key;
    return "";
  }
  void TearDown() override {
    AppLanguageName().clear();
    SettingsTest::TearDown();
  }
  static TIniFile Ini(std::string_view AText) {
    TIniFile ini;
    ini.LoadText(AText);
    return ini;
  }
};

struct TReadCase {
  const char* Ini;
  const char* Section;
  const char* Key;
  const char* TextName;
  const char* Expected;
  bool Taken;
};

class TranslationRead : public TranslationFile, public ::testing::WithParamInterface<TReadCase> {};

TEST_P(TranslationRead, MessageTextTakesTheValueByTheRules) {
  const TReadCase& c = GetParam();
  // A text already translated, so "kept" and "back to English" differ.
  ASSERT_TRUE(SetMessageText(c.TextName, std::string("earlier ") + MessageTextEnglish(c.TextName)));
  const std::string before = *FindMessageText(c.TextName);
  EXPECT_EQ(LocalizeMessageText(Ini(c.Ini), c.Section, c.Key, c.TextName), c.Taken);
  const std::string expected = std::string_view(c.Expected) == "=before"    ? before
                               : std::string_view(c.Expected) == "=english" ? MessageTextEnglish(c.TextName)
                                                                            : c.Expected;
  EXPECT_EQ(*FindMessageText(c.TextName), expected) << c.Ini;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslationRead,
    ::testing::Values(
        // A value replaces the text; blanks around it are not part of it.
        TReadCase{"[ui]\nunt = Unbenannt \n", "ui", "unt", "txtUntitled", "Unbenannt", true},
        // Missing key or section: the current text stays.
        TReadCase{"[ui]\nallf=x\n", "ui", "unt", "txtUntitled", "=before", true},
        TReadCase{"", "sc", "ReloadIt", "txtAskReloadIt", "=before", true},
        // Section and key names ignore ASCII case.
        TReadCase{"[SC]\nreloadit=Neu laden?\n", "sc", "ReloadIt", "txtAskReloadIt", "Neu laden?", true},
        // Backslash-n breaks lines in the message sections and the buttons...
        TReadCase{"[sc]\nReloadIt=Neu\\nladen?\n", "sc", "ReloadIt", "txtAskReloadIt", "Neu\nladen?", true},
        TReadCase{"[se]\nFindMatch=a\\n\\nb\n", "se", "FindMatch", "txtErrTextNotFound", "a\n\nb", true},
        TReadCase{"[ui]\nb_ya=Ja\\nfür alle\n", "ui", "b_ya", "txtButtonYesToAll", "Ja\nfür alle", true},
        // ...and stays as typed in texts that caption menus and tabs.
        TReadCase{"[m_e]\nundo=Rück\\ngängig\n", "m_e", "undo", "txtEditUndo", "Rück\\ngängig", true},
        TReadCase{"[ui]\nunt=Un\\nbenannt\n", "ui", "unt", "txtUntitled", "Un\\nbenannt", true},
        // A backslash before anything else is kept.
        TReadCase{"[si]\nCancelled=a\\tb\\\n", "si", "Cancelled", "txtStatusCancelled", "a\\tb\\", true},
        // Placeholders must be the English text's, in order; else English.
        TReadCase{"[si]\nGotoLine=Gehe zu Zeile %d\n", "si", "GotoLine", "txtStatusGotoLine", "Gehe zu Zeile %d", true},
        TReadCase{"[si]\nGotoLine=Gehe zu %s\n", "si", "GotoLine", "txtStatusGotoLine", "=english", false},
        TReadCase{"[si]\nGotoLine=Zeile\n", "si", "GotoLine", "txtStatusGotoLine", "=english", false},
        TReadCase{"[si]\nFindCount=%d mal %s\n", "si", "FindCount", "txtStatusCountOf", "=english", false},
        TReadCase{"[si]\nFindCount=%s: %d %n\n", "si", "FindCount", "txtStatusCountOf", "%s: %d %n", true},
        TReadCase{"[si]\nReplaceCount=%d %s\n", "si", "ReplaceCount", "txtStatusReplacesMade", "=english", false},
        TReadCase{"[ui]\nunt=Datei %s\n", "ui", "unt", "txtUntitled", "=english", false}));

TEST_F(TranslationFile, LocalizeStringBreaksLinesAndKeepsMissingKeys) {
  const TIniFile ini = Ini("[d_x]\na=eins\\nzwei\n");
  std::string s = "old";
  LocalizeString(s, ini, "d_x", "a");
  EXPECT_EQ(s, "eins\nzwei");
  LocalizeString(s, ini, "d_x", "missing");
  EXPECT_EQ(s, "eins\nzwei");
}

TEST_F(TranslationFile, LanguageFilesAreTheIniFilesSortedAndAStoredNameFindsItsFile) {
  const std::string lang = GetAppPath(cPathLang);
  Dir.Write("data/lang/Deutsch.ini", "");
  Dir.Write("data/lang/Zulu.ini", "");
  Dir.Write("data/lang/Cesky.ini", "");
  Dir.Write("data/lang/readme.txt", "");
  Dir.Write("data/lang/Folder.ini/inside.ini", "");
  EXPECT_EQ(ListLanguageFiles(lang), (std::vector<std::string>{"Cesky", "Deutsch", "Zulu"}));
  EXPECT_TRUE(ListLanguageFiles(Dir.Path("no such folder")).empty());

  const struct {
    const char* Stored;
    const char* Resolved;
  } cases[] = {
      {"Deutsch", "Deutsch"}, {"deutsch", "Deutsch"}, {"DEUTSCH", "Deutsch"}, {"Deutsch2", "Deutsch2"}, {"", ""},
      {"readme", "readme"}};
  for (const auto& c : cases) EXPECT_EQ(ResolveLanguageName(lang, c.Stored), c.Resolved) << c.Stored;

  // Two files that differ only in case: the exact one wins.
  Dir.Write("data/lang/deutsch.ini", "");
  EXPECT_EQ(ResolveLanguageName(lang, "deutsch"), "deutsch");
  EXPECT_EQ(ResolveLanguageName(lang, "Deutsch"), "Deutsch");
}

TEST_F(TranslationFile, CurrentTranslationIsReadOnlyWhenItsFileExists) {
  TIniFile ini;
  const int reads = TranslationFileReads();
  EXPECT_FALSE(LoadCurrentTranslation(ini));  // no language chosen
  AppLanguageName() = "Deutsch";
  EXPECT_FALSE(LoadCurrentTranslation(ini));  // no file
  EXPECT_EQ(TranslationFileReads(), reads);
  Dir.Write("data/lang/Deutsch.ini", "[ui]\nunt=Unbenannt\n");
  ASSERT_TRUE(LoadCurrentTranslation(ini));
  EXPECT_EQ(ini.ReadString("ui", "unt", ""), "Unbenannt");
  EXPECT_EQ(TranslationFileReads(), reads + 1);
}

// Invalid UTF-8 or a binary file is read as it is: texts may look wrong,
// but nothing fails and the placeholders are still checked.
TEST_F(TranslationFile, BrokenFileStillReadsSafely) {
  AppLanguageName() = "Kaputt";
  std::string junk = "\xff\xfe\n[si]\nGotoLine=\xc3(%n%s\n";
  junk += std::string("\0\0[sc]\nReloadIt=ok\n", 16);
  Dir.Write("data/lang/Kaputt.ini", junk);
  TIniFile ini;
  ASSERT_TRUE(LoadCurrentTranslation(ini));
  EXPECT_FALSE(LocalizeMessageText(ini, "si", "GotoLine", "txtStatusGotoLine"));
  EXPECT_EQ(FormatMessage(txtStatusGotoLine, {7}), "Go to line: 7");
}

TEST_F(TranslationFile, MessageBoxButtonsTakeTheTranslatedTexts) {
  const TIniFile ini = Ini("[ui]\nb_y=Ja\nb_n=Nein\nb_ok=Gut\nb_can=Abbrechen\n");
  for (const char* name : {"txtButtonYes", "txtButtonNo", "txtButtonOk", "txtButtonCancel"})
    LocalizeMessageText(ini, "ui", TranslationKeyOf(name), name);
  EXPECT_EQ(MessageBoxButtonCaption(cIdYes), "Ja");
  EXPECT_EQ(MessageBoxButtonCaption(cIdNo), "Nein");
  EXPECT_EQ(MessageBoxButtonCaption(cIdOk), "Gut");
  EXPECT_EQ(MessageBoxButtonCaption(cIdCancel), "Abbrechen");
}

TEST(TranslationKeys, EveryMessageTextButTheUntranslatableOnesHasOneKey) {
  std::set<std::string> names;
  for (const TTranslationKey& K : TranslationKeys()) {
    if (!*K.TextName) continue;
    EXPECT_NE(FindMessageText(K.TextName), nullptr) << K.TextName;
    EXPECT_TRUE(names.insert(K.TextName).second) << K.TextName;
  }
  for (int i = 0; i < cMessageTextCount; ++i) {
    const std::string name(MessageTextNames()[i]);
    const bool english =
        name == "txtNoPythonEngine" || name == "txtNoPythonEngineHint" || name == "txtErrCannotSetHotkey";
    EXPECT_EQ(names.count(name), english ? 0u : 1u) << name;
  }
}

// The shipped German translation: every key is one the program reads, and
// every value keeps the placeholders of its English text.
TEST(ShippedTranslation, GermanKeysAreKnownAndKeepTheirPlaceholders) {
  TIniFile ini;
  ini.LoadFile(std::string(PALIMPA_SOURCE_DIR) + "/data/lang/Deutsch.ini");
  std::set<std::string> sections;
  for (const TTranslationKey& K : TranslationKeys()) sections.insert(K.Section);
  int keys = 0;
  for (const std::string& section : ini.ReadSections()) {
    EXPECT_TRUE(sections.count(section)) << "unknown section " << section;
    for (const std::string& key : ini.ReadSection(section)) {
      ++keys;
      const TTranslationKey* K = FindTranslationKey(section, key);
      if (!K) {
        ADD_FAILURE() << "unknown key " << section << "/" << key;
        continue;
      }
      const std::string value = ini.ReadString(section, key, "");
      EXPECT_FALSE(value.empty()) << section << "/" << key;
      EXPECT_EQ(MessagePlaceholders(value), TranslationKeyPlaceholders(*K)) << section << "/" << key << "=" << value;
    }
  }
  // Complete: every key the program reads is translated.
  std::set<std::pair<std::string, std::string>> known;
  for (const TTranslationKey& K : TranslationKeys()) known.insert({K.Section, K.Key});
  EXPECT_EQ(keys, int(known.size()));
  for (const auto& [section, key] : known) EXPECT_TRUE(ini.ValueExists(section, key)) << section << "/" << key;
}

}  // namespace
}  // namespace palimpa::test
