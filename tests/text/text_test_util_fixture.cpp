// Helpers of the text tests.
#include "text_test_util.h"

namespace palimpa::test {

namespace {
// Indexed by the value of a line end, as is cEnds below: 0 none, 1 CR LF, 2 LF, 3 CR. The order of
// both tables must follow TKwLineEnds.
constexpr std::string_view cTags[] = {"|", "<W>", "<U>", "<M>"};
constexpr std::string_view cEnds[] = {"", "\r\n", "\n", "\r"};
}  // namespace

std::string Dump(const TKwStrings& s) {
  std::string out;
  for (int32_t i = 0; i < s.Count(); ++i) {
    out += s.GetLineUtf8(i);
    out += cTags[s.GetLineEnd(i)];
  }
  return out;
}

void Load(TKwStrings& s, std::string bytes) {
  s.StartLoading();
  s.AppendLinesFromUtf8(std::move(bytes));
  s.FinishLoading();
}

std::string SavedBytes(const TKwStrings& s) {
  std::string out;
  for (int32_t i = 0; i < s.Count(); ++i) {
    out += s.GetLineUtf8(i);
    // Entry 0 is empty, so the fake line adds nothing.
    out += cEnds[s.GetLineEnd(i)];
  }
  return out;
}

}  // namespace palimpa::test
