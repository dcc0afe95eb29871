// Add-on installation from zip archives.
#include "plugins/engine/addon_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "app/settings/file_helpers.h"
#include "app/settings/message_texts.h"
#include "plugins/engine/addon_files.h"
#include "plugins/engine/plugin_descriptions.h"
#include "plugins/engine/zip_archive.h"
#include "text/string_items.h"

namespace palimpa {

namespace {

constexpr const char* cInstallInf = "install.inf";

// The caller's folder comes first, then TMPDIR, but only as an absolute path: a value such as
// "tmp/work" falls through to /tmp, so the result never depends on the current directory.
std::string TempParent(const TAddonFolders& folders) {
  if (!folders.Temp.empty()) return folders.Temp;
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp");
}

std::string WithoutTrailingSlash(std::string name) {
  if (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

// Empty when every entry may be extracted, else why not.
std::string CheckEntries(const std::vector<TZipEntry>& entries, const TAddonLimits& limits) {
  if (entries.size() > limits.MaxEntries) return "more than " + std::to_string(limits.MaxEntries) + " entries";
  uint64_t total = 0;
  // Both sets hold names without the trailing slash, so "docs" and "docs/" count as the same
  // entry.
  std::set<std::string> files, all;
  for (const TZipEntry& e : entries) {
    if (!IsSafeArchiveEntryName(e.Name)) return "entry name " + e.Name;
    if (e.Encrypted) return "encrypted entry " + e.Name;
    // A UnixType of 0 passes the type checks and leaves the decision to IsFolder. Any other value
    // must be a regular file or a folder and agree with IsFolder, which keeps links and devices
    // out.
    const bool folderType = e.UnixType == S_IFDIR, fileType = e.UnixType == S_IFREG;
    if (e.UnixType != 0 && !folderType && !fileType) return "entry " + e.Name + " is neither a file nor a folder";
    if ((e.IsFolder && fileType) || (!e.IsFolder && folderType)) return "entry " + e.Name + " has a mixed type";
    // The sum is tested after each entry, and reaching the cap exactly is allowed: with the
    // default limit 268435456 bytes pass and one more is refused.
    total += e.Size;
    if (total > limits.MaxTotalSize) return "more than " + std::to_string(limits.MaxTotalSize) + " bytes";
    const std::string name = WithoutTrailingSlash(e.Name);
    if (!all.insert(name).second) return "entry " + e.Name + " twice";
    // The loop below looks up each parent of a name here: "a/b/c" asks for "a" and "a/b". It runs
    // once all names are collected, so the order of entries in the archive does not matter.
    if (!e.IsFolder) files.insert(name);
  }
  // A file may not stand where another entry needs a folder.
  for (const std::string& name : all)
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      if (files.count(name.substr(0, slash))) return "entry " + name + " lies inside the file " + name.substr(0, slash);
  return std::string();
}

// Carries one installation from archive to target folder. Run fills Temp_, Zip_, AddonFolder_ and
// Inf_ in that order, and the other methods rely on them, so none can be called before Run has got
// that far. The first four members are references to the caller's arguments, so an installer must
// not outlive the call that made it.
class TAddonInstaller {
 public:
  TAddonInstaller(const std::string& fileName, const TAddonFolders& folders, IAddonInstallHost& host,
                  const TAddonLimits& limits)
      : FileName_(fileName), Folders_(folders), Host_(host), Limits_(limits) {}

  TAddonInstallResult Run();

 private:
  TAddonInstallResult Refuse(const std::string& text, const std::string& why);
  bool Extract(size_t index);
  void InstallPlugin(TAddonInstallResult& result);
  void InstallLexers(TAddonInstallResult& result);
  void InstallData(TAddonInstallResult& result);
  bool CopyInto(const std::string& folderPath, const std::string& subdir, TAddonInstallResult& result);

  const std::string& FileName_;
  const TAddonFolders& Folders_;
  IAddonInstallHost& Host_;
  const TAddonLimits& Limits_;
  // Owned by the installer, so the working folder goes with it on whichever path Run returns.
  std::unique_ptr<TPrivateTempFolder> Temp_;
  TZipArchive Zip_;
  std::string AddonFolder_;  // the extracted folder that holds install.inf
  TIniFile Inf_;
};

// Ends an installation before anything has reached the target folders: the user sees text, while
// why goes into Refusal and IsInstalled stays false. Once a result exists, failures are recorded
// in it by CopyInto instead.
TAddonInstallResult TAddonInstaller::Refuse(const std::string& text, const std::string& why) {
  Host_.MsgBox(text, 16);
  TAddonInstallResult result;
  result.Refusal = why;
  return result;
}

// Extracts one (checked) entry below the working folder, creating its
// folders; files are new (O_EXCL), never links.
bool TAddonInstaller::Extract(size_t index) {
  const TZipEntry& e = Zip_.Entries()[index];
  TFolderHandle root(open(Temp_->Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::string name = WithoutTrailingSlash(e.Name);
  if (e.IsFolder) return static_cast<bool>(OpenFolderBelow(root, name, true));
  const size_t slash = name.rfind('/');
  // "a/b/c.txt" opens or creates "a/b" and leaves "c.txt" as the base name; a name without a slash
  // uses the working folder itself.
  TFolderHandle folder =
      slash == std::string::npos ? std::move(root) : OpenFolderBelow(root, name.substr(0, slash), true);
  if (!folder) return false;
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  // Of the archive's permissions only the executable flag is kept, and group and others get no
  // access. O_EXCL makes a second extraction of the same entry fail.
  const int fd = openat(folder.Fd(), base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        e.UnixExecutable ? 0700 : 0600);
  if (fd < 0) return false;
  TFolderHandle file(fd);
  if (!Zip_.ExtractTo(index, fd)) return false;
  if (e.ModTime > 0) {
    // Slot 0 is the access time, left alone; slot 1 is the modification time. It is set after the
    // data is written, since writing would change it again. The result is not checked, so a time
    // that cannot be set does not fail the extraction.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {e.ModTime, 0}};
    futimens(fd, times);
  }
  return true;
}

// Works in a fixed order: working folder, entry checks, install.inf, the user's answer, the
// remaining entries, then the installer for the add-on type. Each step relies on the ones before
// it; above all, Extract expects names that CheckEntries has accepted.
TAddonInstallResult TAddonInstaller::Run() {
  Temp_ = std::make_unique<TPrivateTempFolder>(TempParent(Folders_));
  // Path() is empty here, so the message shows the name pattern instead.
  if (!Temp_->IsValid()) return Refuse(txtErrCannotCreateFolder + "\n" + Temp_->Template(), "no working folder");

  const std::string badZip = txtErrBadZipFile + "\n" + FileName_;
  if (!Zip_.Open(FileName_)) return Refuse(badZip, Zip_.Error());
  const std::vector<TZipEntry>& entries = Zip_.Entries();
  if (entries.empty()) return Refuse(badZip, "no entries");
  if (const std::string why = CheckEntries(entries, Limits_); !why.empty()) return Refuse(badZip, why);

  // install.inf at the top, or inside the folder of the first entry.
  std::string prefix;
  // The entry count serves as "not found", being one past the last valid index.
  size_t infIndex = entries.size();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Name == cInstallInf) infIndex = i;
  // With "demo/" as first entry, "demo/install.inf" is accepted, prefix becomes "demo/" and
  // AddonFolder_ ends in "/demo". The folder must have its own entry in first place: an archive
  // that starts with "demo/a.py" is refused, even if "demo/install.inf" follows.
  if (infIndex == entries.size() && entries.front().IsFolder)
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].Name == entries.front().Name + cInstallInf) {
        prefix = entries.front().Name;
        infIndex = i;
      }
  if (infIndex == entries.size() || !Extract(infIndex)) return Refuse(txtErrNoInstallInfInZip, "no install.inf");
  AddonFolder_ = prefix.empty() ? Temp_->Path() : Temp_->Path() + "/" + WithoutTrailingSlash(prefix);
  Inf_ = ReadInstallInf(AddonFolder_ + "/" + cInstallInf);

  const std::string title = Inf_.ReadString("info", "title", "");
  const std::string desc = Inf_.ReadString("info", "desc", "");
  const std::string type = Inf_.ReadString("info", "type", "");
  const std::string subdir = Inf_.ReadString("info", "subdir", "");
  if (title.empty() || type.empty()) return Refuse(txtErrBadInstallInf, "no title or type");
  // Past this test type is one of three values, so the last else branch at the end of Run can only
  // mean "palimpa-data".
  if (type != "lexer" && type != "palimpa-plugin" && type != "palimpa-data")
    return Refuse(txtErrUnsupportedAddonType + " " + type, "type " + type);
  // A subdir names the folder the add-on is copied into: refused before the
  // user is asked, when it could name a place outside the plug-in or data
  // folder (or the support package).
  if (!subdir.empty() && ((type == "palimpa-plugin" && !IsValidPluginSubdir(subdir)) ||
                          (type == "palimpa-data" && !IsValidDataSubdir(subdir))))
    return Refuse(txtErrBadInstallInf, "subdir " + subdir);

  std::string question = txtAddonContains + "\n\n" + txtAddonName + " " + title + "\n";
  if (!desc.empty()) question += txtAddonDescription + " " + desc + "\n";
  question += txtAddonType + " " + type + "\n\n" + txtAskInstallAddon;
  // Anything but OK counts as cancelling. Refuse is not used, because it would show an error box
  // for the user's own choice.
  if (Host_.MsgBox(question, 33) != 1) {
    TAddonInstallResult cancelled;
    cancelled.Refusal = "cancelled";
    return cancelled;
  }

  // install.inf is skipped because it is already in the working folder, where O_EXCL would make a
  // second extraction fail.
  for (size_t i = 0; i < entries.size(); ++i)
    if (i != infIndex && !Extract(i)) return Refuse(badZip, "cannot extract " + entries[i].Name);

  TAddonInstallResult result;
  if (type == "lexer") {
    result.AddonType = cAddonTypeLexer;
    InstallLexers(result);
  } else if (type == "palimpa-plugin") {
    result.AddonType = cAddonTypePlugin;
    result.Message = txtAddonRestartNeeded;
    InstallPlugin(result);
  } else {
    result.AddonType = cAddonTypeData;
    InstallData(result);
  }
  // A failed CopyInto leaves its reason in Refusal, which keeps IsInstalled false.
  if (result.Refusal.empty()) result.IsInstalled = true;
  return result;
}

// Copies the add-on folder into folderPath/subdir; a failure is shown and
// recorded in result.
bool TAddonInstaller::CopyInto(const std::string& folderPath, const std::string& subdir, TAddonInstallResult& result) {
  // Set before any work, so the error texts below and the caller can name the target even when the
  // copy fails.
  result.DirTarget = folderPath + "/" + subdir;
  // Made (or found) without following a link on the way, so the copy lands
  // inside the program's folder.
  const TFolderHandle target = OpenFolderBelow(OpenProgramFolder(folderPath), subdir, true);
  if (!target) {
    Host_.MsgBox(txtErrCannotCreateFolder + "\n" + result.DirTarget, 16);
    result.Refusal = "cannot create " + result.DirTarget;
    return false;
  }
  // The archive held only files and folders (checked before extracting), so
  // any problem is a file that could not be written.
  const std::vector<std::string> problems = CopyFolderTree(AddonFolder_, result.DirTarget);
  // Only the first problem is shown and recorded, however many the list holds.
  if (!problems.empty()) {
    Host_.MsgBox(txtErrCannotSaveFile + "\n" + result.DirTarget + "\n\n" + problems.front(), 16);
    result.Refusal = "cannot copy: " + problems.front();
    return false;
  }
  return true;
}

// Copies the files first and registers hotkeys only if that worked, so no key is bound to a
// plug-in that failed to copy. Sections item1 to item400 are all tried: a gap in the numbering
// does not end the list, unlike in InstallLexers.
void TAddonInstaller::InstallPlugin(TAddonInstallResult& result) {
  const std::string subdir = Inf_.ReadString("info", "subdir", "");
  if (subdir.empty() || !CopyInto(Folders_.Py, subdir, result)) return;
  for (int n = 1; n <= 400; ++n) {
    const std::string s = "item" + std::to_string(n);
    const std::string section = Inf_.ReadString(s, "section", "");
    const std::string caption = Inf_.ReadString(s, "caption", "");
    const std::string method = Inf_.ReadString(s, "method", "");
    const std::string events = Inf_.ReadString(s, "events", "");
    const std::string hotkey = Inf_.ReadString(s, "hotkey", "");
    if (section == "commands" && !caption.empty() && !method.empty()) {
      // A caption ending in a backslash and a dash is a menu separator and is left out of the
      // report. The length test comes first because size() - 2 would wrap around on a shorter
      // caption and make compare throw.
      const bool separator = caption.size() >= 2 && caption.compare(caption.size() - 2, 2, "\\-") == 0;
      if (!separator) {
        result.Report += txtAddonCommand + " " + caption;
        if (!hotkey.empty()) result.Report += "  [" + hotkey + "]";
        result.Report += "\n";
      }
      if (hotkey.empty()) continue;
      std::string name = caption;
      // A caption "Tools\Sort" is recorded as "plugin: Tools: Sort".
      ReplaceAllText(name, "\\", ": ");
      name = "plugin: " + name;
      std::string lexers = Inf_.ReadString(s, "lexers", "");
      if (lexers.empty()) {
        Host_.AddPluginHotkeyToKeysFile(name, subdir, hotkey, "", method);
        continue;
      }
      // TakeNextItem takes items off the front of lexers, so "Python,C" makes two calls. An empty
      // item ends the list.
      while (!lexers.empty()) {
        const std::string lexer = TakeNextItem(lexers, ",");
        if (lexer.empty()) break;
        Host_.AddPluginHotkeyToKeysFile(name, subdir, hotkey, lexer, method);
      }
    } else if (section == "events" && !events.empty()) {
      result.Report += txtAddonEvents + " " + events + "\n";
    }
  }
}

// Handles sections lexer1 to lexer20 and stops at the first one without a file name or whose lexer
// file is missing or cannot be copied; lexers finished before that stay installed. Within a
// section the map file is copied before the sub-lexer links are written into it.
void TAddonInstaller::InstallLexers(TAddonInstallResult& result) {
  result.DirTarget = Folders_.Lexlib;
  const TFolderHandle lexlib = OpenProgramFolder(Folders_.Lexlib);
  const TFolderHandle autocomplete =
      Folders_.Autocomplete.empty() ? TFolderHandle() : OpenProgramFolder(Folders_.Autocomplete);
  // Passing ec selects the overloads that do not throw: a path that cannot be examined simply
  // counts as no regular file.
  std::error_code ec;
  for (int n = 1; n <= 20; ++n) {
    const std::string section = "lexer" + std::to_string(n);
    const std::string name = Inf_.ReadString(section, "file", "");
    if (name.empty()) break;
    // The name is joined into paths on both sides: only a plain file name
    // may stand there.
    const std::string lexerFile = AddonFolder_ + "/" + name + ".lcf";
    // The name is tested first, so the disk is never asked about a path built from anything but a
    // plain file name.
    if (!IsPlainFileName(name) || !std::filesystem::is_regular_file(lexerFile, ec)) {
      Host_.MsgBox(txtErrLexerFileNotFound + " " + lexerFile, 16);
      break;
    }
    if (!CopyFileInto(lexerFile, lexlib, name + ".lcf")) {
      Host_.MsgBox(txtErrCannotSaveFile + "\n" + Folders_.Lexlib + "/" + name + ".lcf", 16);
      break;
    }
    result.Report += txtAddonLexer + " " + name + "\n";
    const std::string mapFile = AddonFolder_ + "/" + name + ".plim-lexmap";
    if (std::filesystem::is_regular_file(mapFile, ec))
      CopyFileInto(mapFile, lexlib, name + ".plim-lexmap");
    else
      result.Report += txtAddonLexerWithoutMap + "\n";
    const std::string completionFile = AddonFolder_ + "/" + name + ".acp";
    if (std::filesystem::is_regular_file(completionFile, ec)) {
      if (autocomplete) CopyFileInto(completionFile, autocomplete, name + ".acp");
      result.Report += txtAddonAutoComplete + " " + name + "\n";
    }

    // Loaded from the working folder, not from the library copy. This has to come before the rule
    // count and the links, which work on the loaded lexer.
    Host_.LoadLexer(name, lexerFile);
    if (!Host_.LexerThemesEnabled()) Host_.RestoreLexerStyles(name);
    const int rules = Host_.SubLexerRuleCount(name);
    for (int i = 0; i < rules; ++i) {
      // Keys count from 1 and rules from 0: link1 belongs to rule 0. A rule without a key is left
      // as it is.
      std::string link = Inf_.ReadString(section, "link" + std::to_string(i + 1), "");
      if (link.empty()) continue;
      if (link == "Style sheets") link = "CSS";
      if (link == "Assembler") link = "Assembly";
      // Written whether or not the link below succeeds, so the map file keeps the name even when
      // that lexer is not found.
      Host_.WriteLexmapRef(Folders_.Lexlib + "/" + name + ".plim-lexmap", i, link);
      if (!Host_.LinkSubLexer(name, i, link)) result.Report += txtErrSubLexerNotFound + " " + link + "\n";
    }
  }
}

void TAddonInstaller::InstallData(TAddonInstallResult& result) {
  const std::string subdir = Inf_.ReadString("info", "subdir", "");
  if (subdir.empty()) return;
  // Removed so that it is not copied among the data files; its values stay available in Inf_.
  unlink((AddonFolder_ + "/" + cInstallInf).c_str());
  if (CopyInto(Folders_.Data, subdir, result)) result.Report = "data files: " + result.DirTarget;
}

}  // namespace

// The installer is a temporary that lives until Run's result has been built, so its references
// stay valid and the working folder is gone when the caller gets the result.
TAddonInstallResult DoInstallAddon(const std::string& fileName, const TAddonFolders& folders, IAddonInstallHost& host,
                                   const TAddonLimits& limits) {
  return TAddonInstaller(fileName, folders, host, limits).Run();
}

}  // namespace palimpa
