// The interpreter's output as console lines: what Python writes to
// sys.stdout and sys.stderr arrives here in arbitrary pieces (a traceback
// comes as "ZeroDivisionError", ": ", "division by zero", "\n") and leaves as
// whole lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace palimpa {

class TPythonInputOutput {
 public:
  // A line longer than this many characters is passed on in pieces of it.
  static constexpr size_t MaxLineLength = 2000;

  // Receives each line, UTF-8, without its line feed.
  std::function<void(const std::string& line)> OnSendUniData;

  // Takes UTF-8 text: a line feed ends a line; carriage returns and the other
  // control characters below 32 except tab are dropped. Pieces are cut between
  // characters, never inside one.
  void Write(std::string_view utf8);
  // Passes on a line that no line feed has ended yet (when the outermost call
  // into Python returns, so a prompt written without a line feed still shows).
  void Flush();
  bool HasPendingText() const { return !Line_.empty(); }

 private:
  void Emit();
  // Appends control-free text, passing on full pieces.
  void AppendRun(const char* from, const char* to);

  std::string Line_;  // the line so far, at most MaxLineLength characters
  size_t Chars_ = 0;  // characters (not bytes) in Line_
};

}  // namespace palimpa
