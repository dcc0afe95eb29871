// The finder on big documents, each figure beside a reference measured on
// the same bytes in the same run:
//   - counting and finding in the 100 MB, 2.6 M-line code-like text of the
//     big-file bench (plus a last line holding a word found nowhere else),
//     plain and by regular expression, against grep -c -F / grep -c -E on
//     the file (grep counts matching lines, the finder matches; the patterns
//     are chosen so that the two agree or grep does less);
//   - replace-all of 100,000 matches in a 2 M-line text (one undo step; the
//     undo must give the file back byte for byte), against perl -pe.
// Times are the best of a few runs (the machine is shared).
//
// Usage: bench_finder [MEGABYTES [RUNS]] (default 100 MB, 3 runs); the
// generated files are kept in TMPDIR (or /tmp) for later runs.
#include "editor/finder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "big_text.h"
#include "editor/syn_edit.h"
#include "proc_status.h"
#include "text/line_store.h"
#include "text/undo_group.h"
#include "text/utf_convert.h"

extern char** environ;

using namespace palimpa;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

double Best(int ARuns, const std::function<void()>& AWork) {
  double best = 1e9;
  for (int i = 0; i < ARuns; ++i) {
    const auto t = Clock::now();
    AWork();
    best = std::min(best, SecondsSince(t));
  }
  return best;
}

// Runs a program with its output to a scratch file (not /dev/null, where
// grep stops at its first match); the wall time.
double RunTool(const std::vector<std::string>& AArgs) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  static const std::string scratch = std::filesystem::temp_directory_path() / "palimpa_finder_tool_output";
  posix_spawn_file_actions_addopen(&actions, 1, scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "bench_finder: cannot run %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = SecondsSince(t);
  posix_spawn_file_actions_destroy(&actions);
  return s;
}

std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Row(const char* AWhat, double AOurs, const char* ARefName, double ARef, const char* ATarget) {
  std::printf("%-44s %8.3f s   %-22s %8.3f s   x%-6.2f %s\n", AWhat, AOurs, ARefName, ARef, AOurs / ARef, ATarget);
}

void BenchSearch(const std::string& AFile, int ARuns) {
  TKwSynEdit edit;
  auto t = Clock::now();
  edit.LoadFromFile(AFile);
  std::printf("loaded %d lines in %.3f s\n", edit.GetStrings().Count(), SecondsSince(t));
  TKwEditorFinder finder;
  finder.Editor = &edit;
  // A finder's first fill: the whole text (later ones bring over the
  // edited lines only).
  const double fill = Best(ARuns, [&] {
    TKwEditorFinder fresh;
    fresh.Editor = &edit;
    fresh.UpdateBuffer();
  });
  finder.UpdateBuffer();
  TKwStringBuffer plain;
  const double setup = Best(ARuns, [&] { plain.SetupFromStrings(edit.GetStrings()); });
  std::printf("%-44s %8.3f s   %-22s %8.3f s\n", "UpdateBuffer of a new finder (text made flat)", fill,
              "SetupFromStrings alone", setup);

  struct TCase {
    const char* Name;
    const char16_t* Find;
    bool Regex;
    bool Case;
    std::vector<std::string> Grep;
  };
  const TCase cases[] = {
      {"count plain \"buffer\"", u"buffer", false, true, {"grep", "-c", "-F", "buffer"}},
      {"count plain, case ignored \"BUFFER\"", u"BUFFER", false, false, {"grep", "-c", "-i", "-F", "BUFFER"}},
      // "s" has three case forms (s, S, long s): the search skips to another
      // letter and compares the rest folded.
      {"count plain, case ignored \"STATIC\"", u"STATIC", false, false, {"grep", "-c", "-i", "-F", "STATIC"}},
      // Deseret letters (surrogate pairs), found nowhere: the scan for pairs.
      {"count plain, case ignored, Deseret (none)",
       u"\U00010428\U00010429",
       false,
       false,
       {"grep", "-c", "-i", "-F", "\xF0\x90\x90\xA8\xF0\x90\x90\xA9"}},
      {"count regex \\b\\w+ing\\b", u"\\b\\w+ing\\b", true, true, {"grep", "-c", "-E", "\\b\\w+ing\\b"}},
      {"count regex \\b\\w+ue\\b", u"\\b\\w+ue\\b", true, true, {"grep", "-c", "-E", "\\b\\w+ue\\b"}},
  };
  for (const TCase& c : cases) {
    finder.SetStrFind(c.Find);
    finder.OptRegex = c.Regex;
    finder.OptCase = c.Case;
    int count = 0;
    // A count by a new finder pays for the flat text (and a regex for its
    // own copy of it), as the first count after an edit does; a count again
    // searches only.
    const double fresh = Best(ARuns, [&] {
      TKwEditorFinder first;
      first.Editor = &edit;
      first.SetStrFind(c.Find);
      first.OptRegex = c.Regex;
      first.OptCase = finder.OptCase;
      count = first.GetMatchCount(false);
    });
    (void)finder.GetMatchCount(false);
    const double again = Best(ARuns, [&] { count = finder.GetMatchCount(false); });
    std::vector<std::string> grep = c.Grep;
    grep.push_back(AFile);
    const double ref = Best(ARuns, [&] { RunTool(grep); });
    // The reference's name: the command without its pattern and file.
    std::string refName;
    for (size_t i = 0; i + 1 < c.Grep.size(); ++i) refName += (i ? " " : "") + c.Grep[i];
    char what[96];
    std::snprintf(what, sizeof what, "%s (%d)", c.Name, count);
    Row(what, again, refName.c_str(), ref, "target x2");
    std::printf("%-44s %8.3f s   (a new finder: the text made flat)\n", "  first count of a new finder", fresh);
    // The first count after typing one character in the middle of the text
    // (a new edit each run, on a line of its own, so the text keeps its size).
    int edits = 0;
    const double afterEdit = Best(ARuns, [&] {
      TKwStrings& strings = edit.GetStrings();
      const int line = strings.Count() / 2 + edits++;
      strings.SetLine(line, strings.GetLine(line) + u"x");
      count = finder.GetMatchCount(false);
    });
    Row("  first count after a one-character edit", afterEdit, refName.c_str(), ref, "target x2");
    if (c.Regex) {
      // An expression reads the text across the gap the edit left: the
      // same count on the text in one run, against it.
      const double gapped = Best(ARuns, [&] { count = finder.GetMatchCount(false); });
      finder.Buffer.PlaceGap(finder.Buffer.Length());
      finder.UpdateBuffer();
      const double joined = Best(ARuns, [&] { count = finder.GetMatchCount(false); });
      std::printf("%-44s %8.3f s   %-22s %8.3f s   x%.2f\n", "  count again, text split by the edit's gap", gapped,
                  "the text in one run", joined, gapped / joined);
    }
  }
  // What a finder holds besides the editor's text: its flat buffer, and
  // before it read that buffer in place, the expression's own copy.
  {
    const long long before = StatusBytes("VmRSS:");
    ResetPeak();
    TKwEditorFinder counter;
    counter.Editor = &edit;
    counter.SetStrFind(u"\\b\\w+ing\\b");
    counter.OptRegex = true;
    (void)counter.GetMatchCount(false);
    const long long held = StatusBytes("VmRSS:") - before;
    const long long peak = StatusBytes("VmHWM:") - before;
    std::printf("%-44s %8.0f MB   peak +%.0f MB   (flat text of %.0f MB in UTF-16)\n",
                "memory of a finder after a regex count", held / 1048576.0, peak / 1048576.0,
                2.0 * counter.Buffer.Length() / 1048576.0);
  }
  // A find that runs over the whole text to its last line.
  for (bool regex : {false, true}) {
    finder.SetStrFind(regex ? u"needle_\\w+" : u"needle_at_the_end");
    finder.OptRegex = regex;
    finder.OptCase = true;
    bool found = false;
    const double ours = Best(ARuns, [&] {
      edit.DoCaretSingle(0, 0);
      bool changed = false;
      found = finder.DoFindOrReplace(false, false, false, changed);
    });
    std::vector<std::string> grep = {"grep", "-c", regex ? "-E" : "-F", regex ? "needle_\\w+" : "needle_at_the_end",
                                     AFile};
    const double ref = Best(ARuns, [&] { RunTool(grep); });
    Row(regex ? "find regex at the text end" : "find plain at the text end", ours, regex ? "grep -c -E" : "grep -c -F",
        ref, found ? "found" : "NOT FOUND");
  }
}

void BenchReplaceAll(const std::string& AFile, int ARuns) {
  struct TCase {
    const char* Name;
    const char16_t* Find;
    const char16_t* Replace;
    bool Regex;
    const char* Perl;
  };
  const TCase cases[] = {
      {"replace-all regex with a group", u"mark(er)", u"MARK$1", true, "s/mark(er)/MARK$1/g"},
      {"replace-all plain", u"marker", u"replaced", false, "s/marker/replaced/g"},
      {"replace-all plain, same length", u"marker", u"MARKER", false, "s/marker/MARKER/g"},
  };
  const std::string original = ReadFile(AFile);
  for (const TCase& c : cases) {
    double best = 1e9;
    int count = 0;
    bool restored = true;
    int undoSteps = 0;
    for (int run = 0; run < ARuns; ++run) {
      TKwSynEdit edit;
      edit.LoadFromFile(AFile);
      // As in the window after loading: every row built (a lookup of the
      // last line builds the rest), and the finder's buffer made by a count.
      edit.UpdateWrapInfo();
      (void)edit.WrapInfo.FindIndexOfCaretPos(0, edit.GetStrings().Count() - 1);
      if (!edit.WrapInfo.IsComplete()) std::fprintf(stderr, "bench_finder: rows not built\n");
      TKwEditorFinder finder;
      finder.Editor = &edit;
      finder.SetStrFind(c.Find);
      finder.SetStrReplace(c.Replace);
      finder.OptRegex = c.Regex;
      finder.OptCase = true;
      TKwStrings& strings = edit.GetStrings();
      (void)finder.GetMatchCount(false);
      const auto t = Clock::now();
      {
        TKwUndoGroup group(strings);
        count = finder.DoReplaceAll();
      }
      best = std::min(best, SecondsSince(t));
      // One undo call must take the whole replace-all back.
      strings.Undo(true);
      undoSteps = strings.GetRedoCount() > 0 ? 1 : 0;
      const std::string back = AFile + ".undone";
      edit.SaveToFile(back);
      restored = restored && ReadFile(back) == original;
      std::filesystem::remove(back);
    }
    const double ref = Best(ARuns, [&] { RunTool({"perl", "-pe", c.Perl, AFile}); });
    char what[96];
    std::snprintf(what, sizeof what, "%s (%d)", c.Name, count);
    char target[96];
    std::snprintf(target, sizeof target, "target <= 1 s; one undo step %s",
                  undoSteps == 1 && restored ? "restores every byte" : "DOES NOT RESTORE");
    Row(what, best, "perl -pe", ref, target);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp && *tmp ? tmp : "/tmp";

  const std::string big = dir + "/palimpa_finder_" + std::to_string(megabytes) + "mb.txt";
  if (!std::filesystem::exists(big)) WriteFile(big, MakeCodeLikeText(megabytes << 20) + "needle_at_the_end;\n");
  BenchSearch(big, runs);

  // 2 M lines, every 20th with a marker: 100,000 matches.
  const std::string marked = dir + "/palimpa_finder_2m_lines.txt";
  if (!std::filesystem::exists(marked)) {
    const std::string text = MakeCodeLikeText(size_t{2'000'000} * 40);
    std::string out;
    out.reserve(text.size() + 1'000'000);
    size_t line = 0;
    for (size_t at = 0; at < text.size() && line < 2'000'000; ++line) {
      const size_t end = text.find('\n', at);
      out.append(text, at, end - at);
      if (line % 20 == 0) out += " marker";
      out += '\n';
      at = end + 1;
    }
    WriteFile(marked, out);
  }
  BenchReplaceAll(marked, runs);
  return 0;
}
