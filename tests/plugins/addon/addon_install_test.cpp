// Add-on installation from zip archives built by the test: hostile archives
// are refused before anything is written, valid plug-in, data and lexer
// add-ons land in their folders, and no working folder is left behind.
#include "plugins/engine/addon_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "plugins/engine/addon_files.h"
#include "tests/plugins/support/plugin_test_support.h"

namespace palimpa {
namespace {

using test::ListTree;
using test::ReadTextFile;
using test::TTempFolder;
using test::WriteTextFile;
namespace fs = std::filesystem;

// One entry for MakeZip. For a Link, Data is the target path; for a Folder it is not used. Mode
// holds the permission bits only, as the type bits come from Kind.
struct TZipItem {
  std::string Name;
  std::string Data;
  enum TKind { File, Folder, Link, Fifo } Kind = File;
  unsigned Mode = 0644;
};

void MakeZip(const std::string& path, const std::vector<TZipItem>& items) {
  int error = 0;
  // Truncates because the fixture builds one archive after another under the same path.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const TZipItem& item : items) {
    zip_int64_t index;
    if (item.Kind == TZipItem::Folder) {
      index = zip_dir_add(z, item.Name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The final 0 leaves the buffer with the caller and libzip reads it only in zip_close, so
      // the items must stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(z, item.Data.data(), item.Data.size(), 0);
      index = zip_file_add(z, item.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    ASSERT_GE(index, 0) << item.Name << ": " << zip_strerror(z);
    unsigned type = item.Kind == TZipItem::Folder ? S_IFDIR
                    : item.Kind == TZipItem::Link ? S_IFLNK
                    : item.Kind == TZipItem::Fifo ? S_IFIFO
                                                  : S_IFREG;
    // Zip keeps the Unix mode in the upper 16 bits of the attributes. A link with mode 0777
    // becomes 0120777, or 0xA1FF, and is stored as 0xA1FF0000. Without the type bits a link or
    // fifo would look like a plain file.
    zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX, (type | item.Mode) << 16);
  }
  // The archive is written to disk only here, so an error in the entries' data can surface as late
  // as this call.
  ASSERT_EQ(zip_close(z), 0);
}

// A zip archive of stored (uncompressed) entries written byte by byte, for
// what the zip library refuses to write: the same name twice, a size that
// is not the size of the data.
struct TRawEntry {
  std::string Name, Data;
  int64_t DeclaredSize = -1;  // -1: the data's size
};
void WriteRawZip(const std::string& path, const std::vector<TRawEntry>& entries) {
  // Bitwise CRC, low bit first. 0u - (crc & 1) is all ones when the low bit is set and zero
  // otherwise, so the constant is mixed in only for a set bit.
  auto crc32 = [](const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
  };
  std::string out, directory;
  // Zip numbers are stored low byte first: 0x04034b50 goes out as 50 4B 03 04, which reads "PK"
  // and then 3 and 4.
  auto u16 = [](std::string& s, uint32_t v) { s += {char(v & 0xFF), char((v >> 8) & 0xFF)}; };
  auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
  for (const TRawEntry& e : entries) {
    // The offset has to be taken before the local header is appended, because the directory entry
    // points back at that header.
    const uint32_t offset = static_cast<uint32_t>(out.size()), crc = crc32(e.Data);
    const uint32_t size = static_cast<uint32_t>(e.Data.size());
    // Only the uncompressed size can be false; the stored size stays true, so a reader still finds
    // the next entry. {"big", "small", 1 << 30} stores 5 bytes and claims 1073741824.
    const uint32_t claimed = e.DeclaredSize < 0 ? size : static_cast<uint32_t>(e.DeclaredSize);
    const uint32_t nameSize = static_cast<uint32_t>(e.Name.size());
    // local header: signature, version, flags, stored, time, date (1980-01-01)
    u32(out, 0x04034b50), u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
    u32(out, crc), u32(out, size), u32(out, claimed), u16(out, nameSize), u16(out, 0);
    out += e.Name + e.Data;
    // central directory entry: made on Unix, the same fields, then the file's mode
    u32(directory, 0x02014b50), u16(directory, 0x0314), u16(directory, 20), u16(directory, 0), u16(directory, 0);
    u16(directory, 0), u16(directory, 0x21), u32(directory, crc), u32(directory, size), u32(directory, claimed);
    u16(directory, nameSize), u16(directory, 0), u16(directory, 0), u16(directory, 0), u16(directory, 0);
    u32(directory, (S_IFREG | 0644u) << 16), u32(directory, offset);
    directory += e.Name;
  }
  // Taken before the directory is appended, since the end record needs the place where the
  // directory starts.
  const uint32_t directoryOffset = static_cast<uint32_t>(out.size()), count = static_cast<uint32_t>(entries.size());
  out += directory;
  u32(out, 0x06054b50), u16(out, 0), u16(out, 0), u16(out, count), u16(out, count);
  u32(out, static_cast<uint32_t>(directory.size())), u32(out, directoryOffset), u16(out, 0);
  WriteTextFile(path, out);
}

// Stands in for the program: it records each box and most calls as text, so a test can compare the
// whole sequence, including the order.
class TFakeInstallHost : public IAddonInstallHost {
 public:
  std::vector<std::string> Boxes;  // "<flags> <text>"
  std::vector<std::string> Calls;
  int Answer = 1;
  int MsgBox(const std::string& text, int flags) override {
    Boxes.push_back(std::to_string(flags) + " " + text);
    // Flags 33 mark the question whether to install, the one box whose answer a test can choose;
    // other boxes return 1.
    return flags == 33 ? Answer : 1;
  }
  void AddPluginHotkeyToKeysFile(const std::string& name, const std::string& module, const std::string& hotkey,
                                 const std::string& lexer, const std::string& method) override {
    Calls.push_back("hotkey " + name + "|" + module + "|" + hotkey + "|" + lexer + "|" + method);
  }
  void LoadLexer(const std::string& name, const std::string& file) override {
    // Looks for the file at the moment of the call, so a lexer loaded before its file is in place
    // would be logged as missing.
    Calls.push_back("load " + name + " " + fs::path(file).filename().string() + (fs::exists(file) ? "" : " missing"));
  }
  bool LexerThemesEnabled() override { return false; }
  void RestoreLexerStyles(const std::string& name) override { Calls.push_back("styles " + name); }
  // Three rules for each lexer, so link1 to link3 in an install.inf have a rule to go to.
  int SubLexerRuleCount(const std::string&) override { return 3; }
  void WriteLexmapRef(const std::string& mapFile, int rule, const std::string& link) override {
    Calls.push_back("ref " + fs::path(mapFile).filename().string() + " " + std::to_string(rule) + "=" + link);
  }
  // Only CSS counts as a known lexer; a link to another name fails and has to appear in the
  // report.
  bool LinkSubLexer(const std::string&, int, const std::string& link) override { return link == "CSS"; }
};

// Joins the parts without a separator, so info must end in a newline or the next section header
// would run into its last value.
std::string Inf(const std::string& info, const std::string& rest = "") { return "[info]\n" + info + rest; }
const std::string cPluginInfo = "title=My plug\ntype=palimpa-plugin\nsubdir=myplug\n";
const std::string cDataInfo = "title=Themes\ntype=palimpa-data\nsubdir=themes/extra\n";

class AddonInstall : public ::testing::Test {
 protected:
  // Lays out a small program folder. The support package, the user settings and the "outside"
  // folder are there to show whether an installation touches what it must not.
  AddonInstall() {
    for (const char* folder : {"py/palimpa", "data/lexlib", "data/autocomplete", "settings", "tmp", "outside"})
      fs::create_directories(Root / folder);
    WriteTextFile(Root / "py/palimpa/__init__.py", "package");
    WriteTextFile(Root / "settings/user.json", "{}");
    WriteTextFile(Root / "outside/target.txt", "keep");
    // Filled by position: plug-ins, data, lexer library, auto-completion, working folder. The
    // order has to follow the fields of TAddonFolders.
    Folders = {Root / "py", Root / "data", Root / "data/lexlib", Root / "data/autocomplete", Root / "tmp"};
  }
  TAddonInstallResult Install(const std::vector<TZipItem>& items, const TAddonLimits& limits = {}) {
    MakeZip(ZipPath, items);
    return DoInstallAddon(ZipPath, Folders, Host, limits);
  }
  std::string LastBox() const { return Host.Boxes.empty() ? "" : Host.Boxes.back(); }
  // Leaves the archive out, because it is created after the first snapshot is taken and would make
  // each comparison differ.
  std::vector<std::string> Tree() const {
    std::vector<std::string> tree = ListTree(Root.Path());
    std::erase(tree, "addon.zip");
    return tree;
  }

  // Declared first because the initializer of ZipPath uses it; members are set up in the order of
  // declaration.
  TTempFolder Root;
  std::string ZipPath = Root / "addon.zip";
  TAddonFolders Folders;
  TFakeInstallHost Host;
};

TEST_F(AddonInstall, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
  // Not complete by itself: the loop adds the archive's path, which the fixed texts for a bad
  // install.inf do not carry.
  const std::string badZip = "16 Cannot handle zip file:\n";  // + the archive's name
  const std::string badInf = "16 Incorrect install.inf in zip";
  const TZipItem inf{"install.inf", Inf(cPluginInfo)};
  struct Case {
    const char* What;
    std::vector<TZipItem> Items;
    std::string Box;
    TAddonLimits Limits = {};
  };
  // The limits are the number of entries and then the total bytes. The size row has 2 << 20 bytes
  // of data against a cap of 1 << 20; the entry row has four entries against a cap of 3. In
  // a/../../evil one step down is followed by two steps up, so the name ends outside the target.
  const std::vector<Case> cases = {
      {"parent part", {inf, {"../evil.txt", "x"}}, badZip},
      {"absolute name", {inf, {"/abs/evil", "x"}}, badZip},
      {"climbing back out", {inf, {"a/../../evil", "x"}}, badZip},
      {"backslash", {inf, {"..\\evil", "x"}}, badZip},
      {"drive letter", {inf, {"C:/evil", "x"}}, badZip},
      {"dot part", {inf, {"./x", "x"}}, badZip},
      {"empty part", {inf, {"a//b", "x"}}, badZip},
      {"link, then a file through it", {inf, {"d", "/", TZipItem::Link, 0777}, {"d/x", "x"}}, badZip},
      {"fifo", {inf, {"f", "", TZipItem::Fifo}}, badZip},
      {"file where a folder is needed", {inf, {"a", "1"}, {"a/b", "2"}}, badZip},
      {"size cap", {inf, {"zeros", std::string(2 << 20, '\0')}}, badZip, {20000, 1 << 20}},
      {"entry cap", {inf, {"1", ""}, {"2", ""}, {"3", ""}}, badZip, {3, 1 << 20}},
      {"no install.inf", {{"readme.txt", "x"}}, "16 Cannot find install.inf in zip file"},
      {"install.inf two folders deep",
       {{"a/", "", TZipItem::Folder}, {"a/b/", "", TZipItem::Folder}, {"a/b/install.inf", Inf(cPluginInfo)}},
       "16 Cannot find install.inf in zip file"},
      {"no title", {{"install.inf", Inf("type=palimpa-plugin\n")}}, badInf},
      {"unknown type",
       {{"install.inf", Inf("title=t\ntype=palimpa-script\n")}},
       "16 Unsupported addon type: palimpa-script"},
      {"plug-in subdir climbs", {{"install.inf", Inf("title=t\ntype=palimpa-plugin\nsubdir=../settings\n")}}, badInf},
      {"plug-in subdir absolute", {{"install.inf", Inf("title=t\ntype=palimpa-plugin\nsubdir=/abs\n")}}, badInf},
      {"plug-in subdir is the plug-in folder",
       {{"install.inf", Inf("title=t\ntype=palimpa-plugin\nsubdir=.\n")}},
       badInf},
      {"plug-in subdir is the support package",
       {{"install.inf", Inf("title=t\ntype=palimpa-plugin\nsubdir=palimpa\n")}},
       badInf},
      {"plug-in subdir two parts", {{"install.inf", Inf("title=t\ntype=palimpa-plugin\nsubdir=a/b\n")}}, badInf},
      {"data subdir climbs", {{"install.inf", Inf("title=t\ntype=palimpa-data\nsubdir=../settings\n")}}, badInf},
      {"data subdir climbs later",
       {{"install.inf", Inf("title=t\ntype=palimpa-data\nsubdir=themes/../../x\n")}},
       badInf},
      {"data subdir absolute", {{"install.inf", Inf("title=t\ntype=palimpa-data\nsubdir=/etc\n")}}, badInf},
  };
  // One snapshot serves all rows, as no refused archive may change the tree; a leftover from one
  // row would also fail the rows after it.
  const std::vector<std::string> before = Tree();
  for (const Case& c : cases) {
    Host.Boxes.clear();
    const TAddonInstallResult result = Install(c.Items, c.Limits);
    EXPECT_FALSE(result.IsInstalled) << c.What;
    std::string box = c.Box;
    if (box == badZip) box += ZipPath;
    // Comparing the whole list also proves that the user was not asked to confirm before the
    // refusal.
    EXPECT_EQ(Host.Boxes, std::vector<std::string>{box}) << c.What << ": " << result.Refusal;
    EXPECT_EQ(Tree(), before) << c.What;  // nothing written anywhere, no working folder left
  }
  EXPECT_EQ(ReadTextFile(Root / "outside/target.txt"), "keep");

  // The same name twice: the second could replace what the first wrote.
  Host.Boxes.clear();
  // Written raw because libzip would not add the second a.txt. The boxes from here on pile up and
  // are counted together further down.
  WriteRawZip(ZipPath, {{"install.inf", Inf(cPluginInfo)}, {"a.txt", "1"}, {"a.txt", "2"}});
  const TAddonInstallResult twice = DoInstallAddon(ZipPath, Folders, Host);
  EXPECT_FALSE(twice.IsInstalled);
  EXPECT_EQ(twice.Refusal, "entry a.txt twice");
  // A directory that claims a gigabyte is refused by the size cap before any
  // extraction; one that claims less than its data holds stops while writing.
  WriteRawZip(ZipPath, {{"install.inf", Inf(cPluginInfo)}, {"big", "small", int64_t{1} << 30}});
  // No limits are passed, so the default cap applies: 1073741824 claimed bytes are more than
  // 268435456, although only 5 are stored.
  const TAddonInstallResult big = DoInstallAddon(ZipPath, Folders, Host);
  EXPECT_FALSE(big.IsInstalled);
  EXPECT_EQ(big.Refusal, "more than 268435456 bytes");
  Host.Answer = 1;
  // Claims 4 bytes for 100000, which gets past the size cap; only the extraction can notice the
  // difference.
  WriteRawZip(ZipPath, {{"install.inf", Inf(cPluginInfo)}, {"liar", std::string(100000, 'z'), 4}});
  const TAddonInstallResult liar = DoInstallAddon(ZipPath, Folders, Host);
  EXPECT_FALSE(liar.IsInstalled);
  EXPECT_EQ(liar.Refusal, "cannot extract liar");
  // One box each for the repeated name and the big claim, then the question and the refusal for
  // the last archive.
  ASSERT_EQ(Host.Boxes.size(), 4u);  // the lie shows only after the question
  EXPECT_EQ(Host.Boxes[1], badZip + ZipPath);
  EXPECT_EQ(Host.Boxes[2].rfind("33 This package contains:", 0), 0u);
  EXPECT_EQ(Host.Boxes[3], badZip + ZipPath);
  // Extraction had already begun for the last archive, so this also shows that its partial working
  // folder was removed.
  EXPECT_EQ(Tree(), before);
}

TEST_F(AddonInstall, DamagedOrEmptyArchivesAndCancel) {
  const std::vector<std::string> before = Tree();
  WriteTextFile(ZipPath, "PK\x03\x04 this is not really a zip");
  EXPECT_FALSE(DoInstallAddon(ZipPath, Folders, Host).IsInstalled);
  // A lone end record, 4 bytes of signature and 18 zero bytes, is a well-formed archive with
  // nothing in it, and is refused like a damaged one.
  WriteTextFile(ZipPath, std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // no entries
  EXPECT_FALSE(DoInstallAddon(ZipPath, Folders, Host).IsInstalled);
  EXPECT_FALSE(DoInstallAddon(Root / "missing.zip", Folders, Host).IsInstalled);
  EXPECT_EQ(Host.Boxes, (std::vector<std::string>{"16 Cannot handle zip file:\n" + ZipPath,
                                                  "16 Cannot handle zip file:\n" + ZipPath,
                                                  "16 Cannot handle zip file:\n" + (Root / "missing.zip")}));
  Host.Boxes.clear();
  Host.Answer = 2;  // Cancel
  const TAddonInstallResult cancelled = Install({{"install.inf", Inf(cPluginInfo)}, {"__init__.py", "x"}});
  EXPECT_FALSE(cancelled.IsInstalled);
  EXPECT_EQ(cancelled.AddonType, cAddonTypeNone);
  // Only the question was shown: a cancelled installation is no error and brings no second box.
  EXPECT_EQ(Host.Boxes.size(), 1u);
  EXPECT_EQ(Tree(), before);
}

TEST_F(AddonInstall, PluginFromTheArchivesFirstFolder) {
  // An update: a file of the old version stays, a link planted where a file
  // goes is replaced, not written through.
  WriteTextFile(Root / "py/myplug/old.txt", "old");
  // Points outside the plug-in folder. If the installer opened the existing name for writing, the
  // text would land in target.txt, which is checked below.
  fs::create_symlink(Root / "outside/target.txt", Root / "py/myplug/__init__.py");
  // The numbering skips item2, and the items after the gap are still read. item3 ends in a
  // separator caption, item4 has events instead of a method, and item5 has no hotkey, so each
  // takes a different path.
  const std::string inf = Inf(cPluginInfo + "desc=Sorts lines\n",
                              "[item1]\nsection=commands\ncaption=Sort\\Lines\nmethod=sort\nhotkey=Ctrl+Alt+S\n"
                              "lexers=HTML,CSS\n"
                              "[item3]\nsection=commands\ncaption=Sort\\-\nmethod=sep\nhotkey=Ctrl+1\n"
                              "[item4]\nsection=events\nevents=on_open,on_key\n"
                              "[item5]\nsection=commands\ncaption=Sort\\Plain\nmethod=plain\n");
  const TAddonInstallResult result = Install({{"myplug/", "", TZipItem::Folder},
                                              {"myplug/install.inf", inf},
                                              {"myplug/__init__.py", "from palimpa import *\n"},
                                              {"myplug/run.sh", "#!/bin/sh\n", TZipItem::File, 04755},
                                              {"myplug/sub/data.txt", "data", TZipItem::File, 0666}});
  ASSERT_TRUE(result.IsInstalled) << result.Refusal;
  EXPECT_EQ(result.AddonType, cAddonTypePlugin);
  EXPECT_EQ(result.DirTarget, Root / "py/myplug");
  EXPECT_EQ(result.Message, "Program should be restarted to see new plugin");
  // The separator item is left out of the report, although its hotkey is still registered.
  EXPECT_EQ(result.Report, "command: Sort\\Lines  [Ctrl+Alt+S]\nevents: on_open,on_key\ncommand: Sort\\Plain\n");
  EXPECT_EQ(Host.Boxes, std::vector<std::string>{"33 This package contains:\n\nname: My plug\ndescription: Sorts "
                                                 "lines\ntype: palimpa-plugin\n\nDo you want to install it?"});
  // One call per lexer for HTML,CSS, and one with an empty lexer where none is named. The
  // backslash in a caption becomes ": ".
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"hotkey plugin: Sort: Lines|myplug|Ctrl+Alt+S|HTML|sort",
                                                  "hotkey plugin: Sort: Lines|myplug|Ctrl+Alt+S|CSS|sort",
                                                  "hotkey plugin: Sort: -|myplug|Ctrl+1||sep"}));
  // The archive's own myplug/ folder is dropped, so the files land directly in py/myplug and not
  // one level deeper. The older old.txt survives the update.
  EXPECT_EQ(ListTree(Root / "py/myplug"),
            (std::vector<std::string>{"__init__.py", "install.inf", "old.txt", "run.sh", "sub/", "sub/data.txt"}));
  EXPECT_FALSE(fs::is_symlink(Root / "py/myplug/__init__.py"));
  EXPECT_EQ(ReadTextFile(Root / "py/myplug/__init__.py"), "from palimpa import *\n");
  EXPECT_EQ(ReadTextFile(Root / "outside/target.txt"), "keep");
  // umask can only be read by setting it, so the old value is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // 04755 loses its setuid bit and 0666 becomes 0644 before the umask applies. With a umask of 022
  // the files get 0755 and 0644; with 077 they get 0700 and 0600.
  EXPECT_EQ(fs::status(Root / "py/myplug/run.sh").permissions(), fs::perms(0755 & ~mask));  // no setuid
  EXPECT_EQ(fs::status(Root / "py/myplug/sub/data.txt").permissions(), fs::perms(0644 & ~mask));
  EXPECT_EQ(ListTree(Root / "tmp"), std::vector<std::string>{});
}

// A missing subdir is treated differently from a bad one: the user is asked and the result says
// installed, but no file is written and the report stays empty.
TEST_F(AddonInstall, PluginWithoutSubdirInstallsNothing) {
  const std::vector<std::string> before = Tree();
  const TAddonInstallResult result =
      Install({{"install.inf", Inf("title=t\ntype=palimpa-plugin\n")}, {"__init__.py", "x"}});
  EXPECT_TRUE(result.IsInstalled);
  EXPECT_EQ(result.Message, "Program should be restarted to see new plugin");
  EXPECT_EQ(result.Report, "");
  EXPECT_EQ(Host.Boxes.size(), 1u);
  EXPECT_EQ(Tree(), before);
}

TEST_F(AddonInstall, DataFilesUnderTheDataFolder) {
  const TAddonInstallResult result =
      Install({{"install.inf", Inf(cDataInfo)}, {"dark.plim-theme-ui", "{}"}, {"more/light.plim-theme-ui", "{}"}});
  ASSERT_TRUE(result.IsInstalled) << result.Refusal;
  EXPECT_EQ(result.AddonType, cAddonTypeData);
  EXPECT_EQ(result.Report, "data files: " + (Root / "data/themes/extra"));
  // Unlike a plug-in, a data add-on does not get its install.inf copied, and subfolders of the
  // archive are kept below the subdir.
  EXPECT_EQ(ListTree(Root / "data/themes"),
            (std::vector<std::string>{"extra/", "extra/dark.plim-theme-ui", "extra/more/",
                                      "extra/more/light.plim-theme-ui"}));

  // A link inside the data folder is never followed.
  fs::create_directory_symlink(Root / "outside", Root / "data/linked");
  Host.Boxes.clear();
  const TAddonInstallResult linked =
      Install({{"install.inf", Inf("title=t\ntype=palimpa-data\nsubdir=linked/x\n")}, {"f.txt", "x"}});
  EXPECT_FALSE(linked.IsInstalled);
  EXPECT_EQ(Host.Boxes.back(), "16 Cannot create dir:\n" + (Root / "data/linked/x"));
  // The x folder would appear here if the installer had created it through the link.
  EXPECT_EQ(ListTree(Root / "outside"), std::vector<std::string>{"target.txt"});
  EXPECT_EQ(ListTree(Root / "tmp"), std::vector<std::string>{});
}

TEST_F(AddonInstall, LexersIntoTheLexerLibrary) {
  // Links count from 1 and rules from 0, so link1 sets rule 0 and link3 sets rule 2. "Style
  // sheets" is an older name that becomes CSS; Nope matches no lexer. The file of lexer2 climbs
  // out of the library and ends the loop before lexer3.
  const std::string inf = Inf("title=Lexers\ntype=lexer\n",
                              "[lexer1]\nfile=MyLex\nlink1=Style sheets\nlink3=Nope\n"
                              "[lexer2]\nfile=../../evil\n"
                              "[lexer3]\nfile=Never\n");
  const TAddonInstallResult result =
      Install({{"install.inf", inf}, {"MyLex.lcf", "lexer"}, {"MyLex.acp", "words"}, {"Never.lcf", "x"}});
  // Stays true although lexer2 failed, because MyLex was installed before it.
  EXPECT_TRUE(result.IsInstalled);
  EXPECT_EQ(result.AddonType, cAddonTypeLexer);
  EXPECT_EQ(result.DirTarget, Root / "data/lexlib");
  EXPECT_EQ(result.Report,
            "lexer: MyLex\nlexer misses themes support (.plim-lexmap file)\nstatic auto-completion: MyLex\n"
            "Cannot find linked sublexer: Nope\n");
  // The file is loaded first, then the styles, then the links. The reference to Nope is written
  // even though linking it fails.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"load MyLex MyLex.lcf", "styles MyLex", "ref MyLex.plim-lexmap 0=CSS",
                                                  "ref MyLex.plim-lexmap 2=Nope"}));
  // The bad name stopped the loop (lexers before it stay installed).
  EXPECT_EQ(Host.Boxes.back().rfind("16 Cannot find lexer file: ", 0), 0u);
  // Never.lcf is in the archive but must not arrive, as its section comes after the bad one.
  EXPECT_EQ(ListTree(Root / "data/lexlib"), std::vector<std::string>{"MyLex.lcf"});
  EXPECT_EQ(ListTree(Root / "data/autocomplete"), std::vector<std::string>{"MyLex.acp"});
  EXPECT_EQ(ListTree(Root / "tmp"), std::vector<std::string>{});
}

TEST(AddonNames, ChecksOfNamesFromTheArchive) {
  // Dots matter only when they make up a whole part, so a..b and ..a pass. One slash at the end is
  // allowed because folder entries carry it.
  for (const char* good : {"a", "a/b.txt", "a/", "a b/c", "ü.txt", "a..b", "..a"})
    EXPECT_TRUE(IsSafeArchiveEntryName(good)) << good;
  // A second slash at the end makes an empty part, so a// fails where a/ passes. A drive letter is
  // refused in either case.
  for (const char* bad : {"", "/", "/a", "a//b", "./a", "a/./b", "a/..", "..", "a\\b", "C:x", "c:/x", "a//"})
    EXPECT_FALSE(IsSafeArchiveEntryName(bad)) << bad;
  // The explicit length keeps the zero byte in the view; as a plain C string the name would end
  // after "a" and pass.
  EXPECT_FALSE(IsSafeArchiveEntryName(std::string_view("a\0b", 3)));
  for (const char* good : {"MyLex", "C++", "a b", "x.y"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  // Several parts are fine here, but no slash at the end, unlike in an archive entry's name.
  for (const char* good : {"themes", "themes/extra", "a.b/c"}) EXPECT_TRUE(IsValidDataSubdir(good)) << good;
  for (const char* bad : {"", "/x", "x/", "x/../y", "..", "x\\y"}) EXPECT_FALSE(IsValidDataSubdir(bad)) << bad;
  // The folder has to work as a Python module name, so dots, dashes, a leading digit and the
  // keyword import are refused, as is the name of the support package.
  for (const char* good : {"myplug", "plim_a"}) EXPECT_TRUE(IsValidPluginSubdir(good)) << good;
  for (const char* bad : {"palimpa", "a.b", "a-b", "1x", "import"}) EXPECT_FALSE(IsValidPluginSubdir(bad)) << bad;
}

}  // namespace
}  // namespace palimpa
