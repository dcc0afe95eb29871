// The shipped lexer library: how long loading all of data/lexlib takes (as
// at start-up), and the full-parse speed of every lexer on a few MB of real
// text of its language found on this machine (generated text where the
// machine has none). Each figure stands beside same-run references: reading
// the lexer files' bytes for the load, and a generic tokenizer built on
// PCRE2's JIT (identifiers, numbers, strings, blanks, single characters)
// for the parse.
//
//   bench_lexer_library [--mb N] [--only NAME] [--save FILE]
//
// --save writes the text each lexer parsed to FILE (for profiling one lexer
// with bench_lexer_parse).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lexer_common.h"
#include "lexer/client_analyzer.h"
#include "lexer/syntax_manager.h"
#include "platform/base/manual_timer.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

using namespace palimpa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Converting to a floating-point duration keeps the fraction, so a run of 3.2 ms comes out as
// 0.0032 and not as zero whole seconds.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads the CPU clock of the calling thread. Only the difference between two calls on the same
// thread means anything. Time in which other programs hold the core is not counted, so a CPU rate
// far above the wall-clock rate points to a busy machine.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Binary mode keeps the size equal to the bytes on disk, which the library figure in main adds up.
// A file that cannot be opened gives an empty string, not an exception, so the callers simply
// carry on.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where real text of a language is looked for: files below a folder whose
// name matches (a "*.ext" pattern, an exact name, or "sh:" for scripts whose
// first line names a shell).
struct TSource {
  const char* Folder;
  const char* Pattern;
};

// Text of other editors and highlighters (their syntax files, samples and
// themes) is never read, not even as input.
bool Excluded(const std::string& path) {
  // The words are looked for anywhere in the full path, folders included and with case respected,
  // so a file such as /usr/share/vim/a.sql is left out because of its folder alone.
  for (const char* word : {"vim", "highlight", "katepart", "gtksourceview", "pygments", "emacs", "nano", "syntax",
                           "kate", "scintilla", "textmate", "sublime"})
    if (path.find(word) != std::string::npos) return true;
  return false;
}

// Tells whether a file fits a source's pattern. The cheap name tests need no access to the file;
// only "sh:" opens it, which matters because this is called for each regular file below a source
// folder that was not excluded.
bool Matches(const fs::path& path, const std::string& pattern) {
  const std::string name = path.filename().string();
  // extension() returns the last suffix with its dot, so "*.cpp" is cut to ".cpp" before
  // comparing. A pattern with two suffixes, such as "*.tar.gz", could not match this way.
  if (pattern.rfind("*.", 0) == 0) return path.extension() == pattern.substr(1);
  if (pattern == "sh:") {
    std::ifstream in(path, std::ios::binary);
    // The buffer is zero-filled and at most 31 of its 32 bytes are read, so it ends in a zero even
    // for a short or unreadable file. The longest prefix tested has 19 characters. As only the
    // start is compared, "#!/bin/sh -e" passes too.
    char head[32] = {};
    in.read(head, sizeof head - 1);
    const std::string first(head);
    return first.rfind("#!/bin/sh", 0) == 0 || first.rfind("#!/bin/bash", 0) == 0 ||
           first.rfind("#!/usr/bin/env bash", 0) == 0;
  }
  return name == pattern;
}

// Up to `limit` bytes of the matching files, and how many files they came
// from.
std::string CollectText(const std::vector<TSource>& sources, size_t limit, int& files) {
  std::vector<fs::path> paths;
  for (const TSource& source : sources) {
    std::error_code error;
    // A folder that does not exist on this machine sets the error and leaves the iterator at its
    // end, so the source just adds nothing. An error while stepping on ends the walk of this
    // source, and the next one is still tried.
    fs::recursive_directory_iterator it(source.Folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
      // Links are skipped so that a file reachable under several link names does not enter the
      // text more than once.
      if (it->is_symlink(error) || !it->is_regular_file(error)) continue;
      if (Excluded(it->path().string())) continue;
      if (Matches(it->path(), source.Pattern)) paths.push_back(it->path());
    }
  }
  // unique() removes only neighbouring duplicates, so the paths must be sorted first; a file that
  // fits two sources is then listed once. The order also settles ties in the stable size sort
  // below, so unchanged files give the same text on each run.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  // The largest files first: whole real documents rather than many small
  // ones joined (joined markup keeps the elements each file left open).
  std::error_code error;
  std::stable_sort(paths.begin(), paths.end(), [&error](const fs::path& a, const fs::path& b) {
    return fs::file_size(a, error) > fs::file_size(b, error);
  });
  std::string text;
  files = 0;
  for (const fs::path& path : paths) {
    // The size is checked before a file is added, and the file is then taken whole. With a limit
    // of 4 MB and a first file of 6 MB, the result is 6 MB from one file.
    if (text.size() >= limit) break;
    std::string file = ReadFile(path);
    if (file.find('\0') != std::string::npos) continue;  // not text
    text += file;
    // A file without a final line break would otherwise run into the first line of the next one,
    // for instance pulling that line into a trailing comment.
    if (!text.empty() && text.back() != '\n') text += '\n';
    ++files;
  }
  return text;
}

// Generated text for languages the machine has no source of: a template of
// the language's common constructs, its names and numbers varied.
std::string Generate(const std::string& lexer, size_t size) {
  std::string out;
  // The size is tested between items, so the text ends with a complete item and is at least as
  // long as asked. The counter is the only thing that varies, which makes the text the same on
  // each run.
  for (int i = 0; out.size() < size; ++i) {
    const std::string n = std::to_string(i);
    if (lexer == "C#") {
      out += "/// <summary>Item " + n + ".</summary>\npublic sealed class Item" + n + " : IComparable<Item" + n +
             ">\n{\n    private readonly int count = " + n + ";\n    public string Name { get; init; } = \"item " + n +
             "\";\n    // Compares by count.\n    public int CompareTo(Item" + n +
             "? other) => other is null ? 1 : count.CompareTo(other.count);\n#if DEBUG\n"
             "    public override string ToString() => $\"{Name} ({count})\";\n#endif\n}\n\n";
    } else if (lexer == "Java") {
      out += "/** Item " + n + ". */\n@SuppressWarnings(\"unused\")\npublic final class Item" + n +
             " implements Comparable<Item" + n + "> {\n  private final int count = " + n +
             ";\n  private String name = \"item " + n +
             "\";\n\n  // Compares by count.\n  @Override\n"
             "  public int compareTo(Item" +
             n +
             " other) {\n    return other == null ? 1 : Integer.compare(count, other.count);\n  }\n"
             "  /* the name */\n  public String name() { return name + '#' + count * 0x1F; }\n}\n\n";
    } else if (lexer == "TypeScript") {
      out += "/** Item " + n + ". */\nexport interface Item" + n +
             " {\n  readonly id: number;\n  name?: string;\n}\n\n"
             "export class Store" +
             n + "<T extends Item" + n +
             "> {\n  private items: Map<number, T> = new Map();\n  // Adds one.\n  add(item: T): this {\n"
             "    this.items.set(item.id, item);\n    return this;\n  }\n  find(re: RegExp = /item-\\d+/g): T[] {\n"
             "    return [...this.items.values()].filter((i) => re.test(i.name ?? `#${i.id}`));\n  }\n}\n\n";
    } else if (lexer == "Rust") {
      out += "/// Item " + n + ".\n#[derive(Debug, Clone)]\npub struct Item" + n +
             " {\n    count: u32,\n    name: String,\n}\n\nimpl Item" + n +
             " {\n    // Makes one.\n    pub fn new(name: &str) -> Self {\n        Self { count: " + n +
             ", name: name.to_string() }\n    }\n    pub fn label<'a>(&'a self) -> &'a str {\n"
             "        if self.count > 0x1F { &self.name } else { \"none\" }\n    }\n}\n\n";
    } else if (lexer == "Ruby") {
      out += "# Item " + n + ".\nclass Item" + n +
             " < Base\n  attr_reader :count, :name\n\n"
             "  def initialize(name, count = " +
             n +
             ")\n    @name = name\n    @count = count\n  end\n\n"
             "  def label\n    return \"none\" if @count.zero?\n    \"#{@name} (#{@count})\"\n  end\n\n"
             "  def match?(text)\n    text =~ /item-\\d+/ ? true : false\n  end\nend\n\n";
    } else if (lexer == "Lua") {
      out += "-- Item " + n + ".\nlocal Item" + n + " = {}\nItem" + n + ".__index = Item" + n +
             "\n\n"
             "function Item" +
             n + ".new(name, count)\n  local self = setmetatable({}, Item" + n +
             ")\n"
             "  self.name = name or \"item " +
             n + "\"\n  self.count = count or " + n + "\n  return self\nend\n\nfunction Item" + n +
             ":label()\n  if self.count > 0x1F then\n    return self.name .. ' (' .. self.count .. ')'\n"
             "  elseif self.count == 0 then\n    return [[none]]\n  end\n  return self.name\nend\n\n";
    } else if (lexer == "Diff") {
      out += "diff --git a/src/item" + n + ".c b/src/item" + n + ".c\nindex 3f2a1b0..8c9d4e1 100644\n--- a/src/item" +
             n + ".c\n+++ b/src/item" + n +
             ".c\n@@ -10,7 +10,8 @@ static int count(void)\n {\n   int total = 0;\n"
             "-  for (int i = 0; i < n; i++)\n+  for (int i = 0; i < n; ++i) {\n     total += items[i];\n+  }\n"
             "   return total;\n }\n";
    } else {
      // Lexers without a template of their own get plain assignments. These keep the row
      // measurable but exercise few of the language's constructs.
      out += "item" + n + " = " + n + "\n";
    }
  }
  return out;
}

// One row of the result table. The name must be spelled as the library knows it, since it is used
// to find the lexer, to compare with --only and to choose the template in Generate.
struct TCorpus {
  const char* Lexer;
  std::vector<TSource> Sources;
};

// The table is built on the first call and shared afterwards; its order is the order of the
// printed rows. An empty source list makes CollectText return nothing, which leads main to
// generated text.
const std::vector<TCorpus>& Corpora() {
  static const std::vector<TCorpus> corpora = {
      {"C", {{"/usr/share/doc", "*.c"}, {"/usr/src", "*.c"}}},
      {"C++", {{"/usr/src", "*.cc"}, {"/usr/src", "*.cpp"}, {"/usr/include", "*.hpp"}}},
      {"C#", {}},
      {"Java", {}},
      {"JavaScript", {{"/usr/lib/node_modules", "*.js"}, {"/usr/share/nodejs", "*.js"}}},
      {"TypeScript", {}},
      {"Go", {{"/usr/share/doc", "*.go"}, {"/usr/lib/go", "*.go"}}},
      {"Rust", {}},
      {"JSON", {{"/usr/lib/node_modules", "*.json"}, {"/usr/share", "*.json"}}},
      {"Python", {{"/usr/lib/python3.11", "*.py"}}},
      {"PHP", {{"/usr/lib/google-cloud-sdk", "*.php"}, {"/usr/share/php", "*.php"}}},
      {"Ruby", {{"/usr/lib/ruby", "*.rb"}}},
      {"Lua", {{"/usr/share/lua", "*.lua"}}},
      {"Bash", {{"/usr/lib/perf-core", "*.sh"}, {"/usr/share/doc", "*.sh"}, {"/usr/bin", "sh:"}}},
      {"SQL", {{"/usr/share/postgresql", "*.sql"}}},
      {"HTML", {{"/usr/share/doc", "*.html"}}},
      {"CSS", {{"/usr/share/qt6/doc", "*.css"}, {"/usr/lib/google-cloud-sdk", "*.css"}, {"/usr/share/doc", "*.css"}}},
      {"XML", {{"/usr/share", "*.xml"}}},
      {"YAML", {{"/usr/lib/google-cloud-sdk", "*.yaml"}}},
      {"TOML", {{"/usr/lib/google-cloud-sdk", "*.toml"}, {"/usr/lib/node_modules", "*.toml"}}},
      {"INI",
       {{"/usr/share/applications", "*.desktop"}, {"/usr/lib/systemd", "*.service"}, {"/usr/share/doc", "*.ini"}}},
      {"Markdown", {{"/usr/lib/node_modules", "*.md"}, {"/usr/share/doc", "*.md"}}},
      {"Makefile", {{"/usr/share/dpkg", "*.mk"}, {"/usr/share/doc", "Makefile"}, {"/usr/lib", "Makefile"}}},
      {"CMake", {{"/usr/share/cmake-3.25", "*.cmake"}}},
      {"Diff", {{"/usr/share/doc", "*.patch"}, {"/usr/share/doc", "*.diff"}}},
  };
  return corpora;
}

// A unified diff of this project's own history, when it is a git checkout.
std::string ProjectHistoryDiff(const fs::path& root, size_t limit) {
  // Error output is discarded, so a folder that is not a checkout, or a machine without git,
  // yields an empty string and the caller falls back to generated text.
  const std::string command = "git -C '" + root.string() + "' log -p --no-color -n 400 2>/dev/null";
  // The deleter closes the pipe and waits for the command on each way out. It is not called for a
  // null pointer, so a failed popen needs no special care.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char buffer[65536];
  // The limit is checked before each read, so the result can pass it by almost one buffer and may
  // end in the middle of a line.
  for (size_t n; out.size() < limit && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

struct TParseFigures {
  // The huge starting values make the first run's times win the comparison. The two minima are
  // kept apart, so the best wall time and the best CPU time may come from different runs.
  double Seconds = 1e9, Cpu = 1e9;
  int Tokens = 0, Ranges = 0;
};

// The best of a few full parses with block analysis (the machine is shared:
// the best run is the one least disturbed).
TParseFigures TimeParse(TvdSyntAnalyzer& lexer, TKwStringBuffer& buffer, int runs) {
  TParseFigures f;
  for (int run = 0; run < runs; ++run) {
    // A new analyzer for each run makes every parse start without tokens from the one before. It
    // is built before the clocks are read, so its construction is not part of the figures.
    TvdClientSyntAnalyzer a(&lexer, &buffer, nullptr, TManualTimer::Factory());
    const auto t0 = Clock::now();
    const double c0 = CpuSeconds();
    a.ParseAll(true);
    f.Seconds = std::min(f.Seconds, Seconds(Clock::now() - t0));
    f.Cpu = std::min(f.Cpu, CpuSeconds() - c0);
    f.Tokens = a.GetTokenCount();
    f.Ranges = a.RangeCount();
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = 4;
  std::string only, save;
  // Arguments are read as pairs of flag and value. An unknown flag is skipped together with its
  // value, and a last flag without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--mb") megabytes = std::atof(argv[i + 1]);
    if (flag == "--only") only = argv[i + 1];
    if (flag == "--save") save = argv[i + 1];
  }
  const fs::path root = bench::FindProjectRoot();
  const fs::path folder = root / "data" / "lexlib";
  // The folder is tested again because FindProjectRoot also accepts a root that holds only
  // lexer/client_analyzer.h.
  if (root.empty() || !fs::is_directory(folder)) {
    std::fprintf(stderr, "lexer_library: no lexer library found (data/lexlib above %s)\n",
                 fs::current_path().string().c_str());
    return 1;
  }

  // 1. Loading the whole library, as at start-up, against reading its bytes.
  constexpr int cLoads = 15;
  double loadBest = 1e9, readBest = 1e9;
  std::vector<double> loads;
  int lexers = 0;
  size_t libraryBytes = 0;
  for (int run = 0; run < cLoads; ++run) {
    auto t0 = Clock::now();
    size_t bytes = 0;
    // The plain read comes first in each run, so the timed load that follows works on files that
    // were read just before.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".lcf") bytes += ReadFile(entry.path()).size();
    readBest = std::min(readBest, Seconds(Clock::now() - t0));
    libraryBytes = bytes;
    t0 = Clock::now();
    TvdSyntaxManager library;
    // Read errors are answered at once in code, so no question can hold up the timed load.
    library.ReadErrorPrompt = [](const std::string&) { return recAll; };
    const std::vector<std::string> failures = library.LoadLexerFolder(folder.string());
    // The time is taken while the library still exists: its construction is included, its
    // destruction at the end of the pass is not.
    const double s = Seconds(Clock::now() - t0);
    loads.push_back(s);
    loadBest = std::min(loadBest, s);
    lexers = library.AnalyzerCount();
    if (!failures.empty()) std::printf("  load failure: %s\n", failures.front().c_str());
  }
  std::sort(loads.begin(), loads.end());
  std::printf("lexer_library: %d lexers, %.0f KB of lexer files\n", lexers, static_cast<double>(libraryBytes) / 1024);
  std::printf(
      "  load whole library: best %.2f ms, median %.2f ms (target <= 20 ms); reading the files alone: %.2f ms\n",
      loadBest * 1000, loads[loads.size() / 2] * 1000, readBest * 1000);

  // 2. Full parse of each lexer's text.
  TvdSyntaxManager library;
  // This library stays alive for the whole table, because the lexer pointers found in it are used
  // until the last row.
  library.LoadLexerFolder(folder.string());
  const size_t target = static_cast<size_t>(megabytes * 1024 * 1024);
  std::printf("  %-11s %8s %8s %6s %8s %9s  %s\n", "lexer", "MB/s", "CPU MB/s", "target", "PCRE2", "tokens/MB",
              "input");
  for (const TCorpus& corpus : Corpora()) {
    if (!only.empty() && only != corpus.Lexer) continue;
    TvdSyntAnalyzer* lexer = library.FindAnalyzer(corpus.Lexer);
    if (!lexer) {
      std::printf("  %-11s not in the library\n", corpus.Lexer);
      continue;
    }
    int files = 0;
    std::string text = CollectText(corpus.Sources, target, files);
    std::string input = std::to_string(files) + " files";
    if (corpus.Sources.size() > 0) input += " from " + std::string(corpus.Sources.front().Folder);
    // Too few patch files are replaced by the project's history, even if that is shorter. With 20
    // KB of patches and no git checkout, the text becomes empty here and is generated in the next
    // step.
    if (std::string(corpus.Lexer) == "Diff" && text.size() < 64 * 1024) {
      text = ProjectHistoryDiff(root, target);
      input = "git log -p of this project";
    }
    // Repeating only a few KB up to several MB would measure the same handful of constructs over
    // and over, so such a small find is dropped for generated text.
    if (text.size() < 8 * 1024) {
      text = Generate(corpus.Lexer, target);
      input = "generated";
    }
    const size_t real = text.size();
    if (text.size() < target) {
      // The copy keeps the growth even: appending the text to itself would double it each time.
      // 1.5 MB with a target of 4 MB grows to 3 and then 4.5 MB, reported as "1536 KB repeated".
      // Generated text already reaches the target and does not come here.
      const std::string seed = text;
      while (text.size() < target) text += seed;
      input += ", " + std::to_string(real / 1024) + " KB repeated";
    }
    // Each row replaces the file, so without --only it ends up holding the text of the last lexer
    // measured.
    if (!save.empty()) std::ofstream(save, std::ios::binary) << text;
    TKwStringBuffer buffer;
    buffer.SetupFromText(Utf8ToUtf16(text));
    // Counts the UTF-8 bytes before conversion, while the reference tokenizer counts UTF-16 units.
    // The two agree for ASCII; an "é" is two here and one there.
    const double mb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    const TParseFigures f = TimeParse(*lexer, buffer, 3);
    const double reference = bench::GenericTokenizerMBps(buffer.Text());
    const double goal = std::string(corpus.Lexer) == "C++" ? 25 : 20;
    // Wall time decides whether the goal is met; the CPU rate is only shown beside it. For C++, 4
    // MB in 0.16 s is 25 MB/s and just passes, as equality counts.
    const double rate = mb / f.Seconds;
    // The dash stays when the reference is 0, that is, when PCRE2 is not available or its pattern
    // did not compile.
    char ref[32] = "-";
    if (reference > 0) std::snprintf(ref, sizeof ref, "%.1f", reference);
    std::printf("  %-11s %8.1f %8.1f %5.0f%s %8s %9.0f  %.1f MB: %s\n", corpus.Lexer, rate, mb / f.Cpu, goal,
                rate >= goal ? " " : "!", ref, f.Tokens / mb, mb, input.c_str());
  }
  // A missed goal shows as "!" in its row but does not change the exit status; only a missing
  // library folder returns 1.
  return 0;
}
