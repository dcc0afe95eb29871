// The palimpa program: the main window with the files of the command line
// (or handed to the running one), one file's editor view or the window drawn
// to a PNG, a report of what loading a file found, or a file written back in
// an encoding.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor_window.h"
#include "app/settings/option_records.h"
#include "app/settings_flags.h"
#include "app/widget_gallery.h"
#include "app/window/command_line.h"
#include "app/window/main_startup.h"
#include "app/window/plugin_hook.h"
#include "app/window/run_main_window.h"
#include "app/window/single_instance.h"
#include "platform/base/file_access.h"
#include "text/encoding_choice.h"
#include "text/line_store.h"

namespace {

const char kUsage[] =
    "Usage:\n"
    "  palimpa [--new] [--ro] [FILE[:LINE[:COL]]]...\n"
    "                                open the main window with the files; with the\n"
    "                                option ui_one_instance, hand them to the\n"
    "                                running window instead (--new: a window of\n"
    "                                its own)\n"
    "  palimpa --screenshot OUT.png [FILE...]\n"
    "                                write the main window with the files (two\n"
    "                                groups for more than one) to OUT.png, without\n"
    "                                a display\n"
    "  palimpa --render OUT.png [--size WxH] FILE\n"
    "                                write that view (default 1000x700) to OUT.png,\n"
    "                                without a display\n"
    "  palimpa --info [--enc ENC] FILE\n"
    "                                load FILE (as ENC) and print what was found\n"
    "  palimpa --resave OUT ENC [--from ENC2] FILE\n"
    "                                write FILE to OUT in ENC. FILE is read as\n"
    "                                ENC2 (default: as ENC), so a file saved\n"
    "                                in ENC comes back byte for byte\n"
    "  palimpa --render-widgets OUT.png\n"
    "                                draw every widget in its main states to OUT.png\n"
    "  palimpa --help\n"
    "\n"
    "ENC (for reading: a byte-order mark always wins; auto, utf8 and the marked\n"
    "UTF-16 kinds detect; a code page and unmarked UTF-16 are read as named):\n"
    "  auto            detect (byte-order mark, UTF-8 test, else UTF-8) and\n"
    "                  write back as found\n"
    "  utf8, utf8bom   UTF-8 without / with byte-order mark\n"
    "  utf16le, utf16be            UTF-16 with byte-order mark\n"
    "  utf16le-nobom, utf16be-nobom  UTF-16 without one\n"
    "  ansi            the ANSI code page (from the locale)\n"
    "  cp437 cp850 cp852 cp866 cp874 cp1250 ... cp1258 iso88591 iso88592\n"
    "  iso885915 koi8 macintosh cp932 cp936 cp949 cp950  a code page\n";

// What the line count ends with. An empty file still has its one (empty)
// line; after a final line end the buffer holds an empty line for the
// position behind it.
const char* LastLineNote(const palimpa::TKwStrings& s) {
  if (s.Count() == 1 && s.IsLastLineFake()) return "the file is empty: one empty line without a line end";
  if (s.IsLastLineFake()) return "the last one empty after the final line end";
  return "no line end after the last one";
}

int Info(const std::string& file, const palimpa::EncodingChoice& choice) {
  palimpa::TKwStrings s;
  palimpa::LoadFileAs(s, file, choice);
  long ends[4] = {};
  for (int32_t i = 0; i < s.Count(); ++i) ++ends[s.GetLineEnd(i)];
  const bool bom = s.Encoding == palimpa::cTextEncUtf8   ? s.BomForUtf8
                   : s.Encoding == palimpa::cTextEncAnsi ? false
                                                         : s.BomForUtf16;
  std::printf("file: %s\nencoding: %s\nbom: %s\nlines: %d (%s)\n", file.c_str(), palimpa::EncodingChoiceName(s).c_str(),
              bom ? "yes" : "no", s.Count(), LastLineNote(s));
  std::printf("line ends: win (CR LF) %ld, unix (LF) %ld, mac (CR) %ld, none %ld\n", ends[palimpa::cEndWin],
              ends[palimpa::cEndUnix], ends[palimpa::cEndMac], ends[palimpa::cEndNone]);
  return 0;
}

int Resave(const std::string& out, const palimpa::EncodingChoice& choice, const palimpa::EncodingChoice& from,
           const std::string& file) {
  palimpa::TKwStrings s;
  palimpa::LoadFileAs(s, file, from);
  palimpa::ApplyEncodingChoice(s, choice);
  s.SaveToFile(out);
  return 0;
}

// File names and the window's flags only: the other modes take their own.
bool IsWindowCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && std::strcmp(argv[i], "--new") != 0 && std::strcmp(argv[i], "--ro") != 0) return false;
  return true;
}

// The window. With the single-instance option on (and no "--new"), a start
// while another runs hands its files over and ends here, before any window,
// lexer or Qt object exists.
int RunWindow(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  const palimpa::TCommandLine line = palimpa::ParseCommandLine(args, ec ? "/" : cwd);
  palimpa::TMainRunOptions o;
  o.SettingsStarted = palimpa::StartMainSettings();
  palimpa::TSingleInstance instance;
  if (palimpa::AppUiOps.ui_one_instance && !line.OptionNewWindow) {
    palimpa::THandOverMessage message;
    message.Files = line.Files;
    message.ReadOnly = line.OptionReadOnly;
    if (instance.TryHandOver(message)) return 0;
    o.Instance = &instance;
  }
  // The window reads them as this process does (each name with its line
  // and column).
  o.Files = args;
  o.ReadOnly = line.OptionReadOnly;
  o.MakePluginHook = palimpa::MakeWindowPluginHook;
  return palimpa::RunMainWindow(1, argv, o);
}

int Run(int argc, char** argv) {
  auto encoding = [](const char* name) {
    auto c = palimpa::ParseEncodingChoice(name);
    if (!c) throw std::runtime_error(std::string("Unknown encoding: ") + name + " (see --help)");
    return *c;
  };
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::fputs(palimpa::cSettingsFlagsUsage, stdout);
    return 0;
  }
  if (auto rc = palimpa::RunSettingsFlag(argc, argv)) return *rc;
  if (argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0) {
    palimpa::TMainRunOptions o;
    o.ScreenshotPath = argv[2];
    o.Files.assign(argv + 3, argv + argc);
    o.MakePluginHook = palimpa::MakeWindowPluginHook;
    return palimpa::RunMainWindow(1, argv, o);
  }
  if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--render") == 0) {
    palimpa::TEditorWindowOptions o;
    o.RenderPath = argv[2];
    if (argc == 6) {
      if (std::strcmp(argv[3], "--size") != 0 || std::sscanf(argv[4], "%dx%d", &o.Width, &o.Height) != 2 ||
          o.Width < 1 || o.Height < 1 || o.Width > 16384 || o.Height > 16384)
        throw std::runtime_error(std::string("Bad size: ") + argv[4] + " (use WIDTHxHEIGHT)");
    }
    o.FileName = argv[argc - 1];
    return palimpa::RunEditorWindow(1, argv, o);
  }
  if (argc == 3 && std::strcmp(argv[1], "--render-widgets") == 0) return palimpa::RenderWidgetGallery(1, argv, argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--info") == 0) return Info(argv[2], encoding("auto"));
  if (argc == 5 && std::strcmp(argv[1], "--info") == 0 && std::strcmp(argv[2], "--enc") == 0)
    return Info(argv[4], encoding(argv[3]));
  if (argc == 5 && std::strcmp(argv[1], "--resave") == 0)
    return Resave(argv[2], encoding(argv[3]), encoding(argv[3]), argv[4]);
  if (argc == 7 && std::strcmp(argv[1], "--resave") == 0 && std::strcmp(argv[4], "--from") == 0)
    return Resave(argv[2], encoding(argv[3]), encoding(argv[5]), argv[6]);
  if (IsWindowCommandLine(argc, argv)) return RunWindow(argc, argv);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of our output or of a file we write that goes away gives a
  // write error with a message, not a silent end of the process.
  palimpa::IgnoreBrokenPipeSignal();
  try {
    int rc = Run(argc, argv);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "palimpa: cannot write the output: %s\n", errno ? std::strerror(errno) : "write error");
      return 1;
    }
    return rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palimpa: %s\n", e.what());
    return 1;
  }
}
