// Reads arbitrary bytes as a session file, as per-file history entries and as
// history.json. A session that was read and written once must come back the
// same from then on (every tab, its text and its state), and so must each
// per-file entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/documents/file_state.h"
#include "app/documents/history_file.h"
#include "app/documents/session_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palimpa;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const TSessionReadResult first = ReadSessionText(text);
  if (first.Error.empty()) {
    const std::string once = SessionToText(first.Data);
    const TSessionReadResult second = ReadSessionText(once);
    Check(second.Error.empty());
    const std::string twice = SessionToText(second.Data);
    Check(twice == once);
    Check(ReadSessionText(twice).Data == second.Data);
  }

  TJsonConfig c;
  c.LoadText(text);
  THistoryState history;
  const bool parsed = ReadHistory(c, history).Ok();
  Check(parsed == !c.IsInvalid());
  size_t n = 0;
  for (const std::string& name : c.MemberNames(TJsonKey::Members({}))) {
    if (++n > 16) break;
    const auto state = ReadFileState(c, TJsonKey::Members({name}), TFileState());
    if (!state) continue;
    TJsonConfig out;
    WriteFileState(out, TJsonKey::Members({"f"}), *state);
    TJsonConfig back;
    back.LoadText(out.ToText());
    const auto again = ReadFileState(back, TJsonKey::Members({"f"}), TFileState());
    Check(again.has_value());
    TFileState expected = *state;
    if (!expected.HasCaret) expected.CaretX = 0, expected.CaretY = 0, expected.CaretX2 = -1, expected.CaretY2 = -1;
    Check(*again == expected);
  }
  return 0;
}
