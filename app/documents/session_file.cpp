// Reading and writing the session file.
#include "app/documents/session_file.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// A tab's member name read as its number; -1 for other members.
int TabNumber(const std::string& AName) {
  if (AName.empty() || AName.size() > 9) return -1;
  int v = 0;
  auto r = std::from_chars(AName.data(), AName.data() + AName.size(), v);
  if (r.ec != std::errc() || r.ptr != AName.data() + AName.size() || v < 0) return -1;
  return v;
}

}  // namespace

std::string SessionTabName(int ANumber) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", ANumber);
  return buf;
}

std::string SessionToText(const TSessionData& D) {
  TJsonConfig C;
  WriteGroupsLayout(C, D.Groups);
  for (int n = 0; n < 6; ++n) C.SetInt("/tab_index/g" + std::to_string(n + 1), D.TabIndex[n]);
  C.SetInt("/tab_index/g_active", D.GroupActive);
  C.SetBool("/panels/side_show", D.SideShow);
  C.SetInt("/panels/side_size", D.SideSize);
  C.SetBool("/panels/bottom_show", D.BottomShow);
  C.SetInt("/panels/bottom_size", D.BottomSize);
  for (const TSessionTab& T : D.Tabs) {
    const TJsonKey P = TJsonKey::Members({SessionTabName(T.Number)});
    C.SetBool(P.Child("modified"), T.Modified);
    C.SetString(P.Child("file"), T.File);
    C.SetInt(P.Child("group"), T.Group);
    if (T.Modified) {
      C.SetString(P.Child("text"), Utf16ToUtf8(T.Text));
      if (!T.File.empty()) C.SetInt(P.Child("file_age"), T.FileAge);
    }
    if (T.HasState) WriteFileState(C, P, T.State);
  }
  return C.ToText();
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
  std::stable_sort(names.begin(), names.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (const auto& [number, name] : names) {
    const TJsonKey P = TJsonKey::Members({name});
    TSessionTab T;
    T.Number = number;
    T.File = C.GetString(P.Child("file"), "");
    T.Text = Utf8ToUtf16(C.GetString(P.Child("text"), ""));
    T.Group = C.GetInt(P.Child("group"), 1);
    T.Modified = C.GetBool(P.Child("modified"), false);
    T.FileAge = C.GetInt64(P.Child("file_age"), 0);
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
  if (AName.find('/') != std::string::npos) return AName;
  return ASettingsFolder + "/" + AName;
}

}  // namespace palimpa
