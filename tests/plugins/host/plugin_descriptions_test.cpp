// install.inf files into the command and event tables, and the key-map
// names and the Plugins menu made from them.
#include "plugins/engine/plugin_descriptions.h"

#include <gtest/gtest.h>

#include "tests/plugins/support/plugin_test_support.h"

namespace palimpa {
namespace {

using test::TTempFolder;
using test::WriteTextFile;

// Writes install.inf files into a temporary folder, loads them into the command and event tables,
// and compares the tables as text. Tests add their plug-ins first and then call Load(), which may
// be repeated to imitate a rescan. Some tests also change the tables through the calls the API
// uses, to see what a rescan or a second call keeps. The key-map names and the menu tree are built
// from the same tables, and the events parser is also tested alone.
class PluginDescriptions : public ::testing::Test {
 protected:
  void AddPlugin(const std::string& folder, const std::string& inf) {
    WriteTextFile(Py / (folder + "/install.inf"), inf);
  }
  void Load() { LoadPlugins(Tables, Py.Path()); }
  std::string Commands() const {
    std::string out;
    for (const TAppPluginCmd& c : Tables.Commands) {
      // The tables are filled without gaps, so the first free entry ends the list; an entry left
      // behind a gap would not show in the result.
      if (c.IsFree()) break;
      out += c.PluginModule + "." + c.PluginMethod + " [" + c.MenuCaption + "] lexers=" + c.LexerList +
             (c.ShowInMenu ? "" : " hidden") + (c.AddedByApi ? " api" : "") + "\n";
    }
    return out;
  }
  std::string Events() const {
    std::string out;
    for (const TAppPluginEvent& e : Tables.Events) {
      if (e.IsFree()) break;
      out += e.PluginModule + ":";
      // Events print in the order of the name table, not of the file: "on_key+,on_open" comes out
      // as on_open=0 on_key=1.
      for (int i = 0; i < cAppPyEventCount; ++i)
        if (e.EventSet.test(i))
          out += " " + std::string(cAppPyEventNames[i]) + "=" + std::to_string(e.EventPriority[i]);
      out += " lexers=" + e.LexerList + " keys=" + e.KeyList + "\n";
    }
    return out;
  }

  TTempFolder Py;
  TAppPluginTables Tables;
};

TEST_F(PluginDescriptions, ItemsIntoTheTables) {
  // There is no item4, and item5 must still be read: a gap in the numbering does not end the file.
  AddPlugin("B_second",
            "[info]\n$common=Python,HTML\n"
            "[item1]\nsection=commands\ncaption=Tools\\B\nmethod=b\nlexers=$common\n"
            "[item2]\nsection=commands\ncaption=Tools\\No method\n"
            "[item3]\nsection=events\nevents=on_key+,on_open\nkeys=13\nlexers=$absent\n"
            "[item5]\nsection=events\nevents=on_open,,on_save\n"
            "[item6]\nsection=events\nevents=on_open, on_save,on_Caret,on_tab_move+++\n"
            "[item7]\nsection=other\ncaption=x\nmethod=y\n"
            "[item8]\nsection=events\nevents=\n");
  AddPlugin("a_first",
            "[item1]\nsection=commands\ncaption=Tools\\A\nmethod=a\nmenu=true\n"
            "[item2]\nsection=commands\ncaption=Tools\\A0\nmethod=a\nmenu=0\n"
            "[item3]\nsection=commands\ncaption=Tools\\A1\nmethod=a\nmenu=1\n"
            "[item4]\nsection=commands\ncaption=Tools\\Absent\nmethod=a\n");
  WriteTextFile(Py / "no_inf/readme.txt", "not a plug-in");
  WriteTextFile(Py / "install.inf", "[item1]\nsection=commands\ncaption=Top\nmethod=m\n");  // not in a folder
  Load();
  // Folders are taken without regard to case, or B_second would come first. An absent menu key
  // shows the command, "1" does too, while "0" and "true" hide it. The item without a method and
  // the install.inf outside a plug-in folder add nothing.
  EXPECT_EQ(Commands(),
            "a_first.a [Tools\\A] lexers= hidden\n"
            "a_first.a [Tools\\A0] lexers= hidden\n"
            "a_first.a [Tools\\A1] lexers=\n"
            "a_first.a [Tools\\Absent] lexers=\n"
            "B_second.b [Tools\\B] lexers=Python,HTML\n");
  // Each "+" adds one to the priority. An unknown $ name gives an empty lexer list, and an item
  // with no events takes no entry.
  EXPECT_EQ(Events(),
            "B_second: on_open=0 on_key=1 lexers= keys=13\n"
            "B_second: on_open=0 lexers= keys=\n"
            "B_second: on_open=0 on_tab_move=3 lexers= keys=\n");
}

TEST_F(PluginDescriptions, FullTablesDropTheRestOfAFile) {
  std::string big;
  // 399 commands fill indexes 0 to 398, so b_over's first command takes 399, the last one open to
  // files, and its second finds no room.
  for (int i = 1; i <= 399; ++i)
    big += "[item" + std::to_string(i) + "]\nsection=commands\ncaption=C" + std::to_string(i) + "\nmethod=m\n";
  AddPlugin("a_big", big);
  AddPlugin("b_over",
            "[item1]\nsection=commands\ncaption=Last\nmethod=m\n"
            "[item2]\nsection=commands\ncaption=Dropped\nmethod=m\n"
            "[item3]\nsection=events\nevents=on_open\n");
  AddPlugin("c_events", "[item1]\nsection=events\nevents=on_close\n");
  Load();
  EXPECT_EQ(Tables.CommandCount(), 400);
  EXPECT_EQ(Tables.Commands[399].MenuCaption, "Last");
  EXPECT_TRUE(Tables.Commands[400].IsFree());  // only the API fills the last entry
  // b_over's event came after its dropped command; a later file still adds events.
  EXPECT_EQ(Events(), "c_events: on_close=0 lexers= keys=\n");
}

TEST_F(PluginDescriptions, RescanKeepsApiCommandsAndClearsEvents) {
  AddPlugin("p", "[item1]\nsection=commands\ncaption=Inf\nmethod=m\n[item2]\nsection=events\nevents=on_open\n");
  Load();
  // Each line is a caption, a tab and a parameter, and the empty line ends the list, so "After
  // empty" is not added.
  Tables.PluginCommandsAddFromText("p;sub;One\tparam1\nTwo\nThree\t'x', 2\n\nAfter empty\tz");
  Tables.SetPluginEvents("api_mod", "on_caret,on_key+", "C++", "13");
  Load();
  // The API commands stood at 1 to 3 behind p.m. The rescan drops p.m, moves them down to 0 to 2
  // and adds p.m again at 3, so command indexes do not survive a rescan.
  EXPECT_EQ(Commands(),
            "p.sub [One] lexers= hidden api\n"
            "p.sub [Two] lexers= hidden api\n"
            "p.sub [Three] lexers= hidden api\n"
            "p.m [Inf] lexers=\n");
  // Events set through the API are not kept, unlike commands: api_mod is gone.
  EXPECT_EQ(Events(), "p: on_open=0 lexers= keys=\n");
  EXPECT_EQ(Tables.Commands[0].MethodParam, "param1");
  EXPECT_EQ(Tables.Commands[1].MethodParam, "");
  // The parameter is all after the second comma: Python arguments hold commas.
  EXPECT_EQ(Tables.PluginCommandIndex("p,sub,'x', 2"), 2);
  EXPECT_EQ(Tables.PluginCommandIndex("p,sub,param1"), 0);
  EXPECT_EQ(Tables.PluginCommandIndex("p,m"), 3);
  // An empty module name must not match a free entry.
  EXPECT_EQ(Tables.PluginCommandIndex(",m,"), -1);

  // Setting subcommands again replaces only the entries with a parameter.
  Tables.PluginCommandsAddFromText("p;sub;New\tn");
  // One and Three go, so Two moves to 0 and p.m to 1, and New is added at the end.
  EXPECT_EQ(Commands(), "p.sub [Two] lexers= hidden api\np.m [Inf] lexers=\np.sub [New] lexers= hidden api\n");
}

TEST_F(PluginDescriptions, ApiEventsReplaceOnlyTheModulesFirstEntry) {
  AddPlugin("p", "[item1]\nsection=events\nevents=on_open\n[item2]\nsection=events\nevents=on_close\n");
  Load();
  // p has two entries from its file. The first is overwritten whole, losing on_open, and the
  // second keeps on_close.
  Tables.SetPluginEvents("p", "on_save++", "HTML", "");
  Tables.SetPluginEvents("q", "on_key", "", "27");
  // An empty module name adds no entry.
  Tables.SetPluginEvents("", "on_key", "", "");
  EXPECT_EQ(Events(),
            "p: on_save=2 lexers=HTML keys=\n"
            "p: on_close=0 lexers= keys=\n"
            "q: on_key=0 lexers= keys=27\n");
  // An empty events string clears the events of the module's entry at index 2.
  Tables.SetPluginEvents("q", "", "", "");
  EXPECT_EQ(Tables.Events[2].EventSet.none(), true);
}

TEST_F(PluginDescriptions, DeletingMovesLaterEntriesDown) {
  for (int i = 0; i < 10; ++i) Tables.Commands[i].PluginModule = "m" + std::to_string(i);
  Tables.PluginCommandDelete(5);
  // m6 moves into 5 and so on up to m9 into 8, which leaves 9 free and the table without a gap.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Tables.Commands[i].PluginModule, "m" + std::to_string(i < 5 ? i : i + 1));
  EXPECT_TRUE(Tables.Commands[9].IsFree());
  // One past the last entry, 400; this and -1 must leave the table as it is.
  Tables.PluginCommandDelete(401);
  Tables.PluginCommandDelete(-1);
  EXPECT_EQ(Tables.CommandCount(), 9);
}

TEST_F(PluginDescriptions, KeymapNamesAndPluginsMenu) {
  AddPlugin("a",
            "[item1]\nsection=commands\ncaption=&Tools\\A\nmethod=m\n"
            "[item2]\nsection=commands\ncaption=&Tools\\-\nmethod=m\n"
            "[item3]\nsection=commands\ncaption=&Tools\\Deep\\Er\nmethod=m\n"
            "[item4]\nsection=commands\ncaption=Hidden\nmethod=m\nmenu=0\n");
  AddPlugin("b",
            "[item1]\nsection=commands\ncaption=&Tools\\B\nmethod=m\n"
            "[item2]\nsection=commands\ncaption=&Tools\\A\nmethod=other\n"
            "[item3]\nsection=commands\ncaption=&Tools\\\\Gap\nmethod=m\n");
  Load();
  // The number is 6400 plus the command's index. The separator "-" at index 1 gets no name but
  // still uses up 6401. Hidden commands are listed, since a key can be given to them.
  const std::vector<TPluginKeymapItem> expected = {
      {6400, "plugin: Tools: A"}, {6402, "plugin: Tools: Deep: Er"}, {6403, "plugin: Hidden"},
      {6404, "plugin: Tools: B"}, {6405, "plugin: Tools: A"},        {6406, "plugin: Tools: : Gap"},
  };
  EXPECT_EQ(PluginKeymapItems(Tables), expected);
  // A second "&Tools\A" finds every part already there and gets no item; an
  // empty part ends a caption.
  EXPECT_EQ(DumpPluginMenu(BuildPluginsMenu(Tables)),
            "&Tools\n"
            "  A #0\n"
            "  - #1\n"
            "  Deep\n"
            "    Er #2\n"
            "  B #4\n");
}

TEST(PluginEventsList, ParsingRules) {
  struct Case {
    const char* Text;
    const char* Parsed;
  };
  // An empty part ends the list, so a leading comma leaves no events at all. Names must match
  // exactly, with no blank before them and in the same case; unknown ones are skipped. When a name
  // is repeated, the later priority replaces the earlier.
  const Case cases[] = {
      {"on_key+,on_open", "on_open=0 on_key=1"},
      {"on_open,,on_save", "on_open=0"},
      {"on_open, on_save", "on_open=0"},
      {"on_open,ON_SAVE,on_nothing", "on_open=0"},
      {",on_open", ""},
      {"on_macro++", "on_macro=2"},
      {"on_key+,on_key", "on_key=0"},
  };
  for (const Case& c : cases) {
    TAppPyEventSet set;
    TAppPyEventPriorities priorities;
    ParseEventsList(c.Text, set, priorities);
    std::string parsed;
    for (int i = 0; i < cAppPyEventCount; ++i)
      if (set.test(i))
        parsed += (parsed.empty() ? "" : " ") + std::string(cAppPyEventNames[i]) + "=" + std::to_string(priorities[i]);
    EXPECT_EQ(parsed, c.Parsed) << c.Text;
  }
  TAppPyEventSet set;
  TAppPyEventPriorities priorities;
  // 300 pluses stop at 255 instead of wrapping round to 44.
  ParseEventsList("on_open" + std::string(300, '+'), set, priorities);
  EXPECT_EQ(priorities[cEventOnOpen], 255);
}

}  // namespace
}  // namespace palimpa
