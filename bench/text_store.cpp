// Text buffer figures for a generated 100 MB, 2-million-line file: load
// through the bulk path (time, peak RSS against the file size), deleting
// and undoing a million lines in one range edit, pasting a million lines,
// Enter in the middle, the whole text as one string, and many single-line
// edits with undo and redo. References measured in the same run: memchr
// over the block and a memcpy of it.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "text/line_store.h"

using namespace palimpa;

namespace {

// Times one run of f with the steady clock, so a change of the system time during a long step
// can't distort the figure.
double Seconds(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it doesn't fall when memory is
// freed, so where it is read decides what it covers.
long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// 2,000,000 lines of 3 to 97 bytes (about 50 on average), some non-ASCII.
std::string GenerateFile(size_t& bytes) {
  std::string path = "/tmp/palimpa_bench_text_store_" + std::to_string(getpid()) + ".txt";
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  // A fixed seed gives the same file on each run, so figures from different runs can be compared.
  uint32_t x = 12345;
  bytes = 0;
  for (int i = 0; i < 2000000; ++i) {
    x = x * 1103515245u + 12345u;
    int len = 3 + static_cast<int>((x >> 8) % 95);
    std::string line = "line " + std::to_string(i) + " ";
    while (static_cast<int>(line.size()) < len) line += (x & 0x10000) ? "\xC3\xA4" : "abc ";
    chunk += line;
    chunk += '\n';
    // Writing out at about 1 MiB keeps the generator's own memory small, so it hardly raises the
    // peak read before the load.
    if (chunk.size() > (1u << 20)) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      bytes += chunk.size();
      chunk.clear();
    }
  }
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  bytes += chunk.size();
  return path;
}

// size must be the file's real length: a shorter file would leave zero bytes at the end of the
// block.
std::string ReadFile(const std::string& path, size_t size) {
  std::string block(size, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(block.data(), static_cast<std::streamsize>(size));
  return block;
}

}  // namespace

int main() {
  size_t fileBytes = 0;
  const std::string path = GenerateFile(fileBytes);
  const long rssBefore = PeakRssKb();

  TKwStrings s;
  size_t events = 0;
  s.OnLineChange = [&](TKwStrings&, int32_t, TKwLineChangeKind) { ++events; };
  s.OnLineLengthChange = [&](TKwStrings&, int32_t, int32_t) { ++events; };
  s.OnCaretsGet = [](TKwPointArray& c) { c = {{0, 0}, {-1, -1}}; };

  long rssLoaded = 0;
  // The time includes reading the file. The block is moved into the call, so no second named copy
  // of about 100 MB stays here to raise the peak.
  double load = Seconds([&] {
    std::string block = ReadFile(path, fileBytes);
    s.StartLoading();
    s.AppendLinesFromUtf8(std::move(block));
    s.FinishLoading();
  });
  // Read before the reference block and its copy exist, as their memory would otherwise count
  // towards the load.
  rssLoaded = PeakRssKb();
  const double mb = static_cast<double>(fileBytes) / 1e6;
  std::printf("load %.1f MB, %d lines: %.3f s (%.0f MB/s)\n", mb, s.Count(), load, mb / load);
  std::printf(
      "line record %zu bytes; peak RSS before the load %ld MB, after it %ld MB = %.2f x file size (limit 1.5)\n",
      sizeof(TKwStringItem), rssBefore / 1024, rssLoaded / 1024,
      static_cast<double>(rssLoaded) * 1024 / static_cast<double>(fileBytes));
  // References over the same bytes (read again: the file is gone, so keep
  // the path until here).
  double refScan = 0, refCopy = 0;
  {
    std::string block = ReadFile(path, fileBytes);
    size_t lines = 0;
    // After the last LF p equals the end of the block, so memchr gets length 0 and returns null,
    // which ends the loop.
    refScan = Seconds([&] {
      for (const char* p = block.data();
           (p = static_cast<const char*>(std::memchr(p, '\n', block.data() + block.size() - p))); ++p)
        ++lines;
    });
    std::string copy;
    refCopy = Seconds([&] { copy = block; });
    unlink(path.c_str());
    std::printf("reference: memchr line scan %.3f s (%zu lines), memcpy of the block %.3f s\n", refScan, lines,
                refCopy);
  }

  TPoint shift, pos;
  // Drops whatever was counted during the load, so the printed number belongs to the delete alone.
  events = 0;
  s.SetUndoSoftMark();
  double del = Seconds([&] { s.DeleteRange(0, 500000, 0, 1500000, shift, pos); });
  std::printf("delete 1,000,000 lines in one range edit: %.3f s (%d lines left, %d undo items, %zu events)\n", del,
              s.Count(), s.GetUndoCount(), events);
  double undo = Seconds([&] { s.Undo(true); });
  std::printf("undo of it: %.3f s (%d lines)\n", undo, s.Count());
  double redo = Seconds([&] {
    s.SetUndoSoftMark();
    s.Redo(true);
  });
  std::printf("redo of it: %.3f s (%d lines)\n", redo, s.Count());
  // Takes the redone delete back, untimed, so the paste starts from the full text again.
  s.Undo(true);

  std::u16string paste;
  for (int i = 0; i < 1000000; ++i) paste += u"pasted line with some text\n";
  s.SetUndoSoftMark();
  double pasteTime = Seconds([&] { s.InsertText(0, 1000000, paste, false, shift, pos); });
  std::printf("paste 1,000,000 lines in the middle: %.3f s (%d lines)\n", pasteTime, s.Count());
  double pasteUndo = Seconds([&] { s.Undo(true); });
  std::printf("undo of the paste: %.3f s (%d lines)\n", pasteUndo, s.Count());

  double enter = Seconds([&] {
    for (int i = 0; i < 100; ++i) {
      s.SetUndoSoftMark();
      s.SplitLine(3, 1000000 + i, false, u"", shift, pos);
    }
  });
  // Seconds for 100 splits times 1000 / 100 is milliseconds each: 0.05 s in all prints 0.50.
  std::printf("Enter in the middle of 2M lines: %.2f ms each\n", enter * 10);

  std::u16string all;
  double text = Seconds([&] { all = s.GetTextString(); });
  std::printf("GetTextString: %.3f s (%zu units)\n", text, all.size());
  all.clear();
  // clear() alone keeps the capacity; this asks for the big string's memory back before the edits.
  all.shrink_to_fit();

  s.SetUndoLimit(200000);
  double edits = Seconds([&] {
    for (int i = 0; i < 100000; ++i) {
      s.SetUndoSoftMark();
      // The highest index is 99,999 * 17 = 1,699,983, inside the 2 million lines, and no line is
      // set twice.
      s.SetLine(i * 17, u"edited line");
    }
  });
  double undoAll = Seconds([&] {
    for (int i = 0; i < 100000; ++i) s.Undo(true);
  });
  // Taken between the two loops, while the undone edits are still waiting to be redone.
  const int redoItems = s.GetRedoCount();
  double redoAll = Seconds([&] {
    for (int i = 0; i < 100000; ++i) s.Redo(true);
  });
  std::printf("100,000 single-line edits %.3f s, undo all %.3f s, redo all (%d items) %.3f s\n", edits, undoAll,
              redoItems, redoAll);
  // This peak covers the whole process, including the pasted text and the reference copies above.
  std::printf("peak RSS at the end %ld MB\n", PeakRssKb() / 1024);
  return 0;
}
