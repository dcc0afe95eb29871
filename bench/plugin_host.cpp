// Plug-in host figures, each beside a reference measured in the same run:
//  - Python start-up as the host does it (open the library, start, redirect
//    the streams, create the API module, sys.path, version line, support
//    package) against a bare open + Py_InitializeFromConfig with the same
//    settings; each in fresh child processes, since CPython starts once per
//    process; medians of several starts;
//  - one keystroke's on_key and on_caret dispatched to 10 subscribed plug-ins,
//    against the same 10 method calls made directly through the C API;
//  - the console's output splitter on 10 MB of printed text, against
//    splitting the same text at line feeds into strings.
#include "plugins/engine/plugin_host.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/engine/py_api.h"
#include "plugins/engine/py_engine.h"
#include "plugins/engine/py_library.h"
#include "plugins/engine/quiet_host_app.h"

// POSIX leaves this declaration to the program; MedianStartMs passes it on so that the children
// get the same environment.
extern char** environ;

namespace palimpa {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sets both the number of folders written and the length of the direct call loop, so that the two
// sides make equally many calls.
constexpr int cPlugins = 10;
// Odd, so that the sorted times have one middle element.
constexpr int cStarts = 15;

// Counts console lines instead of showing them; RunChild uses the count to tell whether the start
// went as expected.
class TQuietApp : public TQuietHostApp {
 public:
  // Python is among the lexers that each generated install.inf lists for its events.
  TQuietApp() { Lexer = "Python"; }
  size_t Lines = 0;
  void ConsoleAddLine(const std::string&) override { ++Lines; }
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete on return.
  std::ofstream(path) << text;
}

// A plug-in folder with the support package and 10 plug-ins that take every
// on_key and on_caret and do a little work in each.
std::string MakePluginFolder() {
  // mkdtemp replaces the X characters in place, so base holds the real folder name afterwards.
  std::string base = (fs::temp_directory_path() / "palimpa_bench_XXXXXX").string();
  if (!mkdtemp(base.data())) return std::string();
  const fs::path py = fs::path(base) / "py";
  fs::copy(fs::path(PALIMPA_SOURCE_DIR) / "py", py, fs::copy_options::recursive);
  for (int i = 0; i < cPlugins; ++i) {
    const fs::path folder = py / ("bench_" + std::to_string(i));
    WriteFile(folder / "install.inf", "[item1]\nsection=events\nevents=on_key,on_caret\nlexers=Python,C++\n");
    // The benchmarks send key 65, so on_key returns None; only 27 would give False.
    WriteFile(folder / "__init__.py",
              "class Command:\n"
              "    keys = 0\n"
              "    def on_key(self, ed, key, state):\n"
              "        self.keys += 1\n"
              "        return None if key != 27 else False\n"
              "    def on_caret(self, ed):\n"
              "        self.last = ed.h\n");
  }
  return py.string();
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Child: one start, its duration printed in milliseconds.
int RunChild(const std::string& mode, const std::string& py) {
  // Looked up before either clock starts, so finding the library is in neither figure.
  const std::string pylib = DefaultPythonLibrary();
  double ms = 0;
  if (mode == "bare") {
    const auto start = Clock::now();
    // RTLD_GLOBAL lets extension modules loaded later resolve their Python symbols against this
    // library.
    void* lib = dlopen(pylib.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return 1;
    // The decltype operands are not evaluated, so these lines take only the types from the header
    // and the addresses from the opened library.
    auto init = reinterpret_cast<decltype(&::PyConfig_InitPythonConfig)>(dlsym(lib, "PyConfig_InitPythonConfig"));
    auto run = reinterpret_cast<decltype(&::Py_InitializeFromConfig)>(dlsym(lib, "Py_InitializeFromConfig"));
    auto clear = reinterpret_cast<decltype(&::PyConfig_Clear)>(dlsym(lib, "PyConfig_Clear"));
    auto failed = reinterpret_cast<decltype(&::PyStatus_Exception)>(dlsym(lib, "PyStatus_Exception"));
    PyConfig config;
    // Fills in every default, so it has to come before the assignments below.
    init(&config);
    // These four settings have to stay equal to the host's own, or the difference printed by Main
    // would also measure the configuration.
    config.use_environment = 0;
    config.install_signal_handlers = 0;
    config.parse_argv = 0;
    config.configure_c_stdio = 0;
    const PyStatus status = run(&config);
    clear(&config);
    ms = MillisecondsSince(start);
    if (failed(status)) return 1;
  } else {
    TQuietApp app;
    TPythonEngine engine;
    THandleRegistry handles;
    // The objects are made before the clock starts, so the figure covers LoadPythonEngine alone.
    TPluginHost host(app, engine, handles, py);
    const auto start = Clock::now();
    host.LoadPythonEngine(pylib);
    ms = MillisecondsSince(start);
    if (host.PythonUnavailable() || app.Lines != 1) return 1;  // exactly the version line
  }
  std::printf("%.3f\n", ms);
  // _exit does not flush stdio, and output to a pipe is buffered, so without this the parent would
  // read nothing.
  std::fflush(stdout);
  _exit(0);  // finalising is not part of the start
}

// Runs this program again cStarts times, one child after another, and reads one number from each.
// One failed start makes the whole result -1.
double MedianStartMs(const std::string& self, const std::string& mode, const std::string& py) {
  std::vector<double> times;
  for (int i = 0; i < cStarts; ++i) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so its printf reaches the
    // read below.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string childFlag = "--child";
    std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>(childFlag.c_str()),
                               const_cast<char*>(mode.c_str()), const_cast<char*>(py.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closed before reading: while the parent held a write end, a child that died silently would
    // leave the read waiting forever.
    close(pipeFds[1]);
    char buffer[64] = {};
    // One read is enough for the single short line the child flushes. The last byte stays zero to
    // end the string for atof.
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    if (spawned != 0 || n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    times.push_back(std::atof(buffer));
  }
  std::sort(times.begin(), times.end());
  // With 15 times this is index 7, with seven values on either side.
  return times[times.size() / 2];
}

// The same ten calls as a dispatch makes, straight through the C API.
void DirectCalls(PyObject* const* objects, PyObject* editor, bool key) {
  const TPythonApi& py = Py();
  for (int i = 0; i < cPlugins; ++i) {
    // The method is looked up by name on every call, so the reference includes that cost.
    TPyRef method(py.PyObject_GetAttrString(objects[i], key ? "on_key" : "on_caret"));
    // The parentheses in both formats make a tuple, which PyObject_CallObject requires even for
    // one argument.
    TPyRef args(key ? py.Py_BuildValue("(Ois)", editor, 65, "") : py.Py_BuildValue("(O)", editor));
    TPyRef result(py.PyObject_CallObject(method.Get(), args.Get()));
    benchmark::DoNotOptimize(result.Get());
  }
}

std::string PrintedText(size_t bytes) {
  std::string text;
  text.reserve(bytes + 200);
  for (int i = 0; text.size() < bytes; ++i) {
    text += "line " + std::to_string(i) + ":\tvalue = " + std::string(40 + i % 60, 'x');
    if (i % 97 == 0) text += std::string(2500, 'y');  // a few lines over the piece length
    text += (i % 5 == 0) ? "\r\n" : "\n";
  }
  return text;
}

int Main(int argc, char** argv) {
  // Checked before anything else, so that a child neither makes a folder of its own nor starts
  // children.
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2], argv[3]);
  const std::string py = MakePluginFolder();
  if (py.empty()) return 1;
  // posix_spawn does not search PATH, so the children need the real path of the program and not
  // argv[0].
  const std::string self = fs::read_symlink("/proc/self/exe").string();

  const double bare = MedianStartMs(self, "bare", py);
  const double step = MedianStartMs(self, "step", py);
  std::printf("Python start-up, median of %d starts each in fresh processes:\n", cStarts);
  std::printf("  host start-up step             %8.2f ms\n", step);
  std::printf("  bare Py_InitializeFromConfig   %8.2f ms  (reference)\n", bare);
  std::printf("  difference                     %8.2f ms  (target: at most 20 ms)\n\n", step - bare);

  TQuietApp app;
  TPythonEngine engine;
  THandleRegistry handles;
  // The plug-ins read only ed.h, so the address of a local int is enough to register a handle.
  int editorObject = 0;
  THandleToken editor = handles.Register(THandleKind::Editor, &editorObject);
  app.Editor = editor.Id();
  TPluginHost host(app, engine, handles, py);
  host.LoadPythonEngine(DefaultPythonLibrary());
  host.LoadPlugins();
  if (host.PythonUnavailable()) return 1;
  host.DoPyEvent(app.Editor, cEventOnKey, {"65", "\"\""});  // imports the plug-ins, makes their objects
  // Sent once untimed as well, so that first-call work stays out of the caret figures.
  host.DoPyEvent(app.Editor, cEventOnCaret);

  const TPythonApi& api = Py();
  // The module, its dict and the items read from it are borrowed references, so they are kept as
  // plain pointers and not in TPyRef.
  PyObject* mainDict = api.PyModule_GetDict(api.PyImport_AddModule("__main__"));
  PyObject* objects[cPlugins];
  for (int i = 0; i < cPlugins; ++i)
    objects[i] = api.PyDict_GetItemString(mainDict, ("_plimcmd_bench_" + std::to_string(i)).c_str());
  TPyRef palimpa(api.PyImport_ImportModule("palimpa"));
  TPyRef editorClass(api.PyObject_GetAttrString(palimpa.Get(), "Editor"));
  TPyRef editorArgs(api.Py_BuildValue("(L)", static_cast<long long>(app.Editor)));
  // Made once outside the loops, so the direct calls do not pay for creating an Editor.
  TPyRef editorObjectPy(api.PyObject_CallObject(editorClass.Get(), editorArgs.Get()));

  // The lambdas hold references to locals of Main, which works because the benchmarks run before
  // Main returns.
  benchmark::RegisterBenchmark("on_key to 10 plug-ins", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(host.DoPyEvent(app.Editor, cEventOnKey, {"65", "\"\""}));
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("reference: 10 direct on_key calls", [&](benchmark::State& state) {
    for (auto _ : state) DirectCalls(objects, editorObjectPy.Get(), true);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("on_caret to 10 plug-ins", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(host.DoPyEvent(app.Editor, cEventOnCaret));
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("reference: 10 direct on_caret calls", [&](benchmark::State& state) {
    for (auto _ : state) DirectCalls(objects, editorObjectPy.Get(), false);
  })->Unit(benchmark::kMicrosecond);

  const std::string printed = PrintedText(10 << 20);
  benchmark::RegisterBenchmark("output splitter, 10 MB", [&](benchmark::State& state) {
    size_t lines = 0;
    TPythonInputOutput io;
    io.OnSendUniData = [&](const std::string& line) { lines += line.size() > 0; };
    for (auto _ : state) {
      // Slices of 8,192 bytes cut through lines, so the splitter has to join pieces across writes;
      // substr shortens the last slice.
      for (size_t at = 0; at < printed.size(); at += 8192) io.Write(std::string_view(printed).substr(at, 8192));
      io.Flush();
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * printed.size()));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("reference: split 10 MB at line feeds", [&](benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
      const char* p = printed.data();
      const char* end = p + printed.size();
      while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lf) lf = end;
        // Copies each line into a string, which is the work being compared; the CR of a CR LF
        // ending stays in it.
        std::string line(p, lf);
        lines += !line.empty();
        p = lf + 1;
      }
    }
    benchmark::DoNotOptimize(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * printed.size()));
  })->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // py lies inside the temporary folder, so its parent is what has to go.
  fs::remove_all(fs::path(py).parent_path());
  return 0;
}

}  // namespace
}  // namespace palimpa

int main(int argc, char** argv) { return palimpa::Main(argc, argv); }
