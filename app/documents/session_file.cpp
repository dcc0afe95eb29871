// Reading and writing the session file.
#include "app/documents/session_file.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"

namespace palimpa {

namespace {

// A tab's member name read as its number; -1 for other members.
int TabNumber(const std::string& AName) {
  // At most nine characters, as 999999999 still fits an int. Names such as "groups" or "12a" fail
  // the test for a full match below and give -1.
  if (AName.empty() || AName.size() > 9) return -1;
  int v = 0;
  auto r = std::from_chars(AName.data(), AName.data() + AName.size(), v);
  if (r.ec != std::errc() || r.ptr != AName.data() + AName.size() || v < 0) return -1;
  return v;
}

}  // namespace

// Three digits at least: 7 gives "007" and 1000 gives "1000". TabNumber reads both back.
std::string SessionTabName(int ANumber) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", ANumber);
  return buf;
}

namespace {

// A JSON string: the text quoted, with quotes, backslashes and control
// characters escaped. Runs of other bytes are copied at once: an unsaved
// text of many megabytes is most of a session.
void AppendJsonString(std::string& AOut, std::string_view AText) {
  static constexpr char kHex[] = "0123456789abcdef";
  AOut += '"';
  // The start of the bytes not copied yet: an escape first flushes them, then moves run past the
  // escaped byte.
  size_t run = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
    // characters; they are copied unchanged.
    const auto c = static_cast<unsigned char>(AText[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    AOut.append(AText.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        AOut += "\\\"";
        break;
      case '\\':
        AOut += "\\\\";
        break;
      case '\n':
        AOut += "\\n";
        break;
      case '\r':
        AOut += "\\r";
        break;
      case '\t':
        AOut += "\\t";
        break;
      default:
        AOut += "\\u00";
        AOut += kHex[c >> 4];
        AOut += kHex[c & 15];
    }
  }
  AOut.append(AText.data() + run, AText.size() - run);
  AOut += '"';
}

// The members of an object written by the JSON writer, indented one level
// deeper: what lies between its braces.
std::string MembersOf(const TJsonConfig& AConfig, const std::string& AIndent) {
  std::string text = AConfig.ToText();
  const size_t open = text.find('{'), close = text.rfind('}');
  // An empty object has nothing between its braces and gives empty text, which must not be joined
  // to other members with a comma.
  if (open == std::string::npos || close == std::string::npos || close <= open + 1) return {};
  std::string inner = text.substr(open + 1, close - open - 1);
  while (!inner.empty() && (inner.back() == '\n' || inner.back() == ' ')) inner.pop_back();
  if (inner.starts_with("\n")) inner.erase(0, 1);
  // Line breaks inside strings are escaped: every raw one starts a line.
  std::string out;
  out.reserve(inner.size() + AIndent.size() * 16);
  out += AIndent;
  for (char c : inner) {
    out += c;
    if (c == '\n') out += AIndent;
  }
  return out;
}

}  // namespace

// The settings go through the JSON writer, while tabs are appended to the string directly, each
// after a comma. That comma needs members before it, which the calls below ensure by setting their
// keys unconditionally.
std::string SessionToText(const TSessionData& D) {
  TJsonConfig head;
  WriteGroupsLayout(head, D.Groups);
  for (int n = 0; n < 6; ++n) head.SetInt("/tab_index/g" + std::to_string(n + 1), D.TabIndex[n]);
  head.SetInt("/tab_index/g_active", D.GroupActive);
  head.SetBool("/panels/side_show", D.SideShow);
  head.SetInt("/panels/side_size", D.SideSize);
  head.SetBool("/panels/bottom_show", D.BottomShow);
  head.SetInt("/panels/bottom_size", D.BottomSize);
  size_t size = 4096;
  // An estimate that saves regrowing, with an eighth more for escapes and 1024 for the other
  // members. It is no limit: a text with more escapes just makes the string grow.
  for (const TSessionTab& T : D.Tabs) size += T.Text.size() + T.Text.size() / 8 + T.File.size() + 1024;
  std::string out;
  out.reserve(size);
  out += "{\n";
  out += MembersOf(head, "");
  for (const TSessionTab& T : D.Tabs) {
    out += ",\n  ";
    AppendJsonString(out, SessionTabName(T.Number));
    out += ": {\n    \"modified\": ";
    out += T.Modified ? "true" : "false";
    out += ",\n    \"file\": ";
    AppendJsonString(out, T.File);
    out += ",\n    \"group\": " + std::to_string(T.Group);
    // An unmodified tab holds no text, and file_age needs a file name as well; the reader falls
    // back to empty text and 0.
    if (T.Modified) {
      out += ",\n    \"text\": ";
      AppendJsonString(out, T.Text);
      if (!T.File.empty()) out += ",\n    \"file_age\": " + std::to_string(T.FileAge);
    }
    if (T.HasState) {
      TJsonConfig state;
      // The state is written at the root of a config of its own, then its members are spliced into
      // the tab's object, indented to stand beside "modified".
      WriteFileState(state, TJsonKey::Members({}), T.State);
      const std::string members = MembersOf(state, "  ");
      if (!members.empty()) out += ",\n  " + members;
    }
    out += "\n  }";
  }
  out += "\n}\n";
  return out;
}

TSessionReadResult ReadSessionText(std::string_view AText, const TSessionData& ADefaults) {
  TSessionReadResult R;
  R.Exists = true;
  TJsonConfig C;
  C.LoadText(AText);
  if (C.IsInvalid()) {
    R.Error = C.Error();
    return R;
  }
  TSessionData& D = R.Data;
  D = ADefaults;
  // The defaults serve for settings the session lacks, but tabs that came with them must not mix
  // with those read.
  D.Tabs.clear();
  ReadGroupsLayout(C, D.Groups);
  for (int n = 0; n < 6; ++n) D.TabIndex[n] = C.GetInt("/tab_index/g" + std::to_string(n + 1), 0);
  D.GroupActive = C.GetInt("/tab_index/g_active", 1);
  D.SideShow = C.GetBool("/panels/side_show", D.SideShow);
  D.SideSize = C.GetInt("/panels/side_size", D.SideSize);
  D.BottomShow = C.GetBool("/panels/bottom_show", D.BottomShow);
  D.BottomSize = C.GetInt("/panels/bottom_size", D.BottomSize);
  std::vector<std::pair<int, std::string>> names;
  for (const std::string& name : C.MemberNames(TJsonKey::Members({})))
    if (int n = TabNumber(name); n >= 0 && C.IsObject(TJsonKey::Members({name}))) names.emplace_back(n, name);
  // Ordered by number, since as text "10" would come before "9". The sort is stable, so that of
  // equal numbers the first in the file stays in front.
  std::stable_sort(names.begin(), names.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  // "7" and "007" (or a repeated member) name one tab: the first one counts.
  names.erase(std::unique(names.begin(), names.end(), [](const auto& A, const auto& B) { return A.first == B.first; }),
              names.end());
  for (const auto& [number, name] : names) {
    // The lookup uses the name as the file has it: a tab stored as "7" would not be found under
    // "007".
    const TJsonKey P = TJsonKey::Members({name});
    TSessionTab T;
    T.Number = number;
    T.File = C.GetString(P.Child("file"), "");
    T.Text = C.GetString(P.Child("text"), "");
    T.Group = C.GetInt(P.Child("group"), 1);
    T.Modified = C.GetBool(P.Child("modified"), false);
    T.FileAge = C.GetInt64(P.Child("file_age"), 0);
    // Missing state members get the defaults of TFileState. Without "top" HasState stays false,
    // and LoadSession applies no state.
    if (auto S = ReadFileState(C, P, T.State)) {
      T.State = *S;
      T.HasState = true;
    }
    D.Tabs.push_back(std::move(T));
  }
  return R;
}

TSessionReadResult ReadSessionFile(const std::string& APath, const TSessionData& ADefaults) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(APath);
  } catch (const FileError& E) {
    TSessionReadResult R;
    // A missing file is no error: Exists is false, Error is empty and LoadSession returns quietly.
    // A file that is there but cannot be read has Exists true and the reason in Error.
    R.Exists = ::access(APath.c_str(), F_OK) == 0;
    if (R.Exists) R.Error = E.what();
    return R;
  }
  return ReadSessionText(bytes, ADefaults);
}

void WriteSessionFile(const std::string& APath, const TSessionData& AData) {
  AtomicWriteFile(APath, SessionToText(AData), {cPrivateFileMode});
}

std::string SessionFileName(const std::string& AName, const std::string& ASettingsFolder) {
  if (AName.empty()) return {};
  // A name with a slash is taken as a path, a relative one included; a bare "a.json" goes into the
  // settings folder.
  if (AName.find('/') != std::string::npos) return AName;
  return ASettingsFolder + "/" + AName;
}

}  // namespace palimpa
