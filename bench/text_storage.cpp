// Text-storage benchmark: generates a 100 MB, 2-million-line text in UTF-8,
// UTF-16LE and CP1251 in a temp folder and prints, each part in a forked
// child so the figures do not mix:
// - load time and peak memory per encoding, and save time, next to a wc -l
//   style count and a whole-file read of the same bytes as the floor;
// - the bulk load path (bytes handed over in one block) with the line record
//   size and peak memory against the file size, next to a memchr line scan
//   and a memcpy of the block;
// - edits of the UTF-8 text with change events counted: a 1-million-line
//   range delete with undo and redo, a 1-million-line paste and its undo,
//   Enter in the middle, 100,000 single-line edits undone and redone;
// - GetTextString and the flat buffer (medians) next to a plain widening of
//   the file's bytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/file_access.h"
#include "platform/base/memory_advice.h"
#include "text/line_store.h"
#include "text/string_buffer.h"
#include "text/utf_convert.h"

namespace {

using namespace palimpa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int cLines = 2'000'000;

double Seconds(const std::function<void()>& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The median of several runs: the machine is shared, single runs stray.
double Median(int runs, const std::function<void()>& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(Seconds(f));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double Best(int runs, const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(f));
  return best;
}

// 2M lines of 49 characters and LF, mostly ASCII with a Cyrillic word in
// every fourth line: 100 MB in UTF-8.
std::u16string GenerateText() {
  std::u16string text;
  text.reserve(size_t(cLines) * 50);
  const std::u16string words[] = {u"lorem", u"ipsum", u"dolor",
                                  u"sit",   u"amet",  u"\u043F\u0440\u0438\u0432\u0435\u0442"};
  uint32_t rnd = 12345;
  for (int i = 0; i < cLines; ++i) {
    std::u16string line;
    for (char c : std::to_string(i)) line += char16_t(c);
    while (line.size() < 49) {
      rnd = rnd * 1103515245 + 12345;
      line += u' ';
      line += words[(i % 4 == 0 && line.size() < 10) ? 5 : (rnd >> 16) % 5];
    }
    line.resize(49);
    text += line;
    text += u'\n';
  }
  return text;
}

long ProcStatusKb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

// Runs body in a child and prints what it writes to its pipe.
void InChild(const std::function<void(FILE*)>& body) {
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    body(out);
    std::fclose(out);
    _exit(0);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) std::fwrite(buf, 1, size_t(n), stdout);
  close(fds[0]);
  int status;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("  (child failed)\n");
}

// Edits of a loaded text with its change events counted.
void BenchEdits(TKwStrings& s, FILE* out) {
  size_t events = 0;
  s.OnLineChange = [&](TKwStrings&, int32_t, TKwLineChangeKind) { ++events; };
  s.OnLineLengthChange = [&](TKwStrings&, int32_t, int32_t) { ++events; };
  s.OnCaretsGet = [](TKwPointArray& c) { c = {{0, 0}, {-1, -1}}; };
  TPoint shift, after;
  s.SetUndoSoftMark();
  const double del = Seconds([&] { s.DeleteRange(0, 500'000, 0, 1'500'000, shift, after); });
  std::fprintf(out, "range edit: delete 1M lines %.3f s (%d lines left, %d undo items, %zu events)", del, s.Count(),
               s.GetUndoCount(), events);
  const double undo = Seconds([&] { s.Undo(true); });
  std::fprintf(out, ", undo %.3f s (%d lines)", undo, s.Count());
  const double redo = Seconds([&] {
    s.SetUndoSoftMark();
    s.Redo(true);
  });
  std::fprintf(out, ", redo %.3f s (%d lines)\n", redo, s.Count());
  s.Undo(true);

  std::u16string paste;
  for (int i = 0; i < 1'000'000; ++i) paste += u"pasted line with some text\n";
  s.SetUndoSoftMark();
  const double pasteTime = Seconds([&] { s.InsertText(0, 1'000'000, paste, false, shift, after); });
  const int32_t pasted = s.Count();
  const double pasteUndo = Seconds([&] { s.Undo(true); });
  std::fprintf(out, "paste 1M lines in the middle %.3f s (%d lines), undo %.3f s (%d lines)\n", pasteTime, pasted,
               pasteUndo, s.Count());

  const double enter = Seconds([&] {
    for (int i = 0; i < 100; ++i) {
      s.SetUndoSoftMark();
      s.SplitLine(3, 1'000'000 + i, false, u"", shift, after);
    }
  });
  std::fprintf(out, "Enter in the middle of 2M lines: %.2f ms each\n", enter * 10);

  s.SetUndoLimit(200'000);
  const double edits = Seconds([&] {
    for (int i = 0; i < 100'000; ++i) {
      s.SetUndoSoftMark();
      s.SetLine(i * 17, u"edited line");
    }
  });
  const double undoAll = Seconds([&] {
    for (int i = 0; i < 100'000; ++i) s.Undo(true);
  });
  const int redoItems = s.GetRedoCount();
  const double redoAll = Seconds([&] {
    for (int i = 0; i < 100'000; ++i) s.Redo(true);
  });
  std::fprintf(out, "100,000 single-line edits %.3f s, undo all %.3f s, redo all (%d items) %.3f s\n", edits, undoAll,
               redoItems, redoAll);
  s.OnLineChange = nullptr;
  s.OnLineLengthChange = nullptr;
  s.OnCaretsGet = nullptr;
}

void BenchEncoding(const char* name, const std::string& file, TKwTextEncoding enc, const char* codePage, bool edits) {
  InChild([&](FILE* out) {
    const double fileMb = double(fs::file_size(file)) / 1e6;
    std::ofstream("/proc/self/clear_refs") << "5";  // peak RSS from here
    const long before = ProcStatusKb("VmRSS:");
    TKwStrings s;
    s.DetectEncoding = enc != cTextEncAnsi;
    s.Encoding = enc;
    s.AnsiCodePage = codePage;
    double first = Seconds([&] { s.LoadFromFile(file); });
    const long peak = ProcStatusKb("VmHWM:");
    double load = std::min(first, Best(2, [&] { s.LoadFromFile(file); }));
    std::fprintf(out, "%-9s %7.1f MB  load %6.3f s  %6.0f MB/s  peak RSS +%5.0f MB = %.2f x file  (%d lines)\n", name,
                 fileMb, load, fileMb / load, double(peak - before) / 1024, double(peak - before) * 1024 / 1e6 / fileMb,
                 s.Count());
    const std::string saved = file + ".saved";
    double save = Best(2, [&] { s.SaveToFile(saved); });
    // Encoding alone, into a stream that drops the bytes.
    struct NullBuf : std::streambuf {
      std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
      int overflow(int c) override { return c; }
    } nullBuf;
    std::ostream nullOut(&nullBuf);
    double encode = Best(2, [&] { s.SaveToStream(nullOut, s.Encoding, false); });
    std::string bytes = ReadWholeFile(saved);
    double io = Best(2, [&] { SaveFileSafely(saved, bytes); });
    std::fprintf(out,
                 "%-9s            save %6.3f s = %.2f x load (encoding alone %.3f s; safe write of the same "
                 "bytes alone %.3f s: temp file, fsync, rename)\n",
                 "", save, save / load, encode, io);
    fs::remove(saved);
    if (!edits) return;
    BenchEdits(s, out);
    // The whole text in UTF-16: the result string is new each time, the
    // flat buffer either new or refilled. Floor: widening the file's bytes
    // in a plain loop into fresh (huge-page) memory and into reused memory.
    std::u16string text;
    double gts = Median(5, [&] { text = s.GetTextString(); });
    const size_t units = text.size();
    text = {};
    double flatFresh = Median(5, [&] {
      TKwStringBuffer fresh;
      fresh.SetupFromStrings(s);
    });
    TKwStringBuffer buf;
    buf.SetupFromStrings(s);
    double flatRefill = Median(5, [&] { buf.SetupFromStrings(s); });
    double viaLines = Median(3, [&] {
      buf.SetupFromLines(
          s.Count(), [&](int32_t i, std::u16string& o) { AppendUtf8ToUtf16(s.GetLineUtf8(i), o); }, units + 1);
    });
    const std::string raw = ReadWholeFile(file);
    auto widen = [&](std::u16string& to) {
      const auto* from = reinterpret_cast<const unsigned char*>(raw.data());
      char16_t* p = to.data();
      for (size_t i = 0; i < raw.size(); ++i) p[i] = from[i];
    };
    double floorFresh = Median(5, [&] {
      std::u16string to;
      to.reserve(raw.size());
      AdviseHugePages(to.data(), raw.size() * sizeof(char16_t));
      to.resize(raw.size());
      widen(to);
    });
    std::u16string reused(raw.size(), u' ');
    double floorReused = Median(5, [&] { widen(reused); });
    std::fprintf(out, "GetTextString %.3f s (%zu units); floor: widening the bytes into fresh memory %.3f s\n", gts,
                 units, floorFresh);
    std::fprintf(out,
                 "flat buffer (SetupFromStrings) new %.3f s, refilled %.3f s (%zu units); floor: widening into "
                 "reused memory %.3f s; refill by SetupFromLines with a line callback %.3f s\n",
                 flatFresh, flatRefill, buf.Text().size(), floorReused, viaLines);
    std::fprintf(out, "peak RSS of the edits' process at the end %ld MB\n", ProcStatusKb("VmHWM:") / 1024);
  });
}

// The file's bytes in a block of exactly its size (read in one call, so the
// peak memory is the block's own).
std::string ReadBlock(const std::string& path) {
  std::string block(fs::file_size(path), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(block.data(), static_cast<std::streamsize>(block.size()));
  return block;
}

// The bytes handed over in one block, as a reader that already holds the
// file does; next to a memchr line scan and a memcpy of the same block.
void BenchBulkLoad(const std::string& file) {
  InChild([&](FILE* out) {
    const size_t fileBytes = fs::file_size(file);
    const double mb = double(fileBytes) / 1e6;
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ProcStatusKb("VmRSS:");
    TKwStrings s;
    const double load = Seconds([&] {
      std::string block = ReadBlock(file);
      s.StartLoading();
      s.AppendLinesFromUtf8(std::move(block));
      s.FinishLoading();
    });
    const long peak = ProcStatusKb("VmHWM:");
    std::fprintf(out, "bulk load %.1f MB, %d lines: %.3f s (%.0f MB/s)\n", mb, s.Count(), load, mb / load);
    std::fprintf(out, "line record %zu bytes; peak RSS +%.0f MB = %.2f x file size (limit 1.5)\n",
                 sizeof(TKwStringItem), double(peak - before) / 1024, double(peak - before) * 1024 / double(fileBytes));
    const std::string block = ReadBlock(file);
    size_t lines = 0;
    const double scan = Seconds([&] {
      for (const char* p = block.data();
           (p = static_cast<const char*>(std::memchr(p, '\n', size_t(block.data() + block.size() - p)))); ++p)
        ++lines;
    });
    std::string copy;
    const double copyTime = Seconds([&] { copy = block; });
    std::fprintf(out, "reference: memchr line scan %.3f s (%zu lines), memcpy of the block %.3f s\n", scan, lines,
                 copyTime);
  });
}

}  // namespace

int main() {
  std::string dirT = (fs::temp_directory_path() / "palimpa_bench_XXXXXX").string();
  if (!mkdtemp(dirT.data())) return 1;
  const fs::path dir = dirT;
  const std::string f8 = (dir / "text_utf8.txt").string(), f16 = (dir / "text_utf16le.txt").string(),
                    f1251 = (dir / "text_cp1251.txt").string();
  {
    std::u16string text = GenerateText();
    std::string utf8 = Utf16ToUtf8(text);
    SaveFileSafely(f8, utf8);
    std::string u16(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
      u16[2 * i] = char(text[i] & 0xFF);
      u16[2 * i + 1] = char(text[i] >> 8);
    }
    SaveFileSafely(f16, "\xFF\xFE" + u16);
    std::string cp;
    for (char16_t c : text) cp += c < 0x80 ? char(c) : char(c - 0x0430 + 0xE0);  // а..я
    SaveFileSafely(f1251, cp);
  }
  std::printf("text storage, %d lines (Release; each load in its own process)\n", cLines);
  // Floor: read the bytes in 128 KB pieces and count LF with memchr, as
  // wc -l does; and reading the whole file into one block.
  for (const auto& f : {f8, f16, f1251}) {
    size_t count = 0;
    double wc = Best(3, [&] {
      FileReader r(f);
      static char buf[1 << 17];
      count = 0;
      size_t got;
      while ((got = r.Read(buf, sizeof buf)) > 0)
        for (const char* p = buf; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf + got - p)))); ++p)
          ++count;
    });
    double whole = Best(3, [&] { (void)ReadWholeFile(f); });
    std::printf("floor     %7.1f MB  wc -l %.3f s (%zu LF), read into one block %.3f s  %s\n",
                double(fs::file_size(f)) / 1e6, wc, count, whole, fs::path(f).filename().c_str());
  }
  BenchBulkLoad(f8);
  BenchEncoding("utf-8", f8, cTextEncUtf8, "", true);
  BenchEncoding("utf-16le", f16, cTextEncUtf16LE, "", false);
  BenchEncoding("cp1251", f1251, cTextEncAnsi, "cp1251", false);
  fs::remove_all(dir);
  return 0;
}
