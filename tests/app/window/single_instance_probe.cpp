// A program start reduced to its single-instance part, for the tests that
// run it in processes of their own:
//   single_instance_probe FOLDER [--foreign] [--timeout MS] [ARGS...]
// reads ARGS as the command line (against its working folder). Without
// "--new" it tries to hand them over and prints "handed over" (exit 0), or
// becomes the first instance: prints "listening", then one line per received
// file ("got NAME LINE COLUMN ro|rw"), and ends when its stdin closes.
// "--foreign" makes every peer look like another user.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/window/command_line.h"
#include "app/window/single_instance.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  palimpa::TSingleInstanceSetup setup;
  setup.Folder = argv[1];
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--foreign") == 0) {
      setup.PeerUid = [](int) { return std::optional<uid_t>(::getuid() + 1); };
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      setup.TimeoutMs = std::atoi(argv[++i]);
    } else {
      args.push_back(argv[i]);
    }
  }
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return 2;
  const palimpa::TCommandLine line = palimpa::ParseCommandLine(args, cwd);
  palimpa::TSingleInstance instance(setup);
  if (!line.OptionNewWindow) {
    palimpa::THandOverMessage message;
    message.Files = line.Files;
    message.ReadOnly = line.OptionReadOnly;
    if (instance.TryHandOver(message)) {
      std::puts("handed over");
      return 0;
    }
  }
  QCoreApplication app(argc, argv);
  if (line.OptionNewWindow || !instance.Listen()) {
    std::puts("own instance");
    return 3;
  }
  std::puts("listening");
  std::fflush(stdout);
  instance.SetOnOtherInstance([](const palimpa::THandOverMessage& AMessage) {
    for (const auto& f : AMessage.Files)
      std::printf("got %s %d %d %s\n", f.FileName.c_str(), f.Line, f.Column, AMessage.ReadOnly ? "ro" : "rw");
    std::fflush(stdout);
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buf[64];
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
  });
  return app.exec();
}
