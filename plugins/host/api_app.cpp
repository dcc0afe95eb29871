// The application, message, dialog, file and INI functions of the API.
#include "plugins/host/api_app.h"

// Python's headers before the window's Qt ones: Qt makes "slots" a macro,
// which Python's headers use as a field name.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include <algorithm>
#include <memory>
#include <string_view>

#include "app/settings/app_paths.h"
#include "app/settings/app_version.h"
#include "app/window/main_window.h"
#include "platform/base/atomic_write.h"
#include "platform/base/file_access.h"
#include "platform/base/file_stat.h"
#include "platform/base/ini_file.h"

namespace palimpa {

namespace {

// Connects Python-callable functions to the window, the dialogs and the INI files. The TAppApi
// constructor registers one body per function name and the destructor empties them again. A body
// parses its arguments, returns null when that fails, calls the window, Dialogs or an Api helper,
// and converts the answer to a Python object; texts pass through PyStr, and an absent answer
// becomes None. INI writes compare whole texts before and after the change, so that untouched
// lines can be taken from the original file.
constexpr const char* cExeVersion = cAppExeVersion;
constexpr const char* cApiVersion = "1.0.164";
// Bounds the argument indexes in dlg_input_ex: the tenth field reads arguments 20 and 21, so a
// larger value also needs a longer format string there.
constexpr int cMaxInputFields = 10;

// A text as Python str: bytes that are not UTF-8 (a file written in another
// code page) become U+FFFD instead of failing the call.
std::string ValidUtf8(std::string_view AText) {
  std::string r;
  r.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    const auto b = static_cast<unsigned char>(AText[i]);
    // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so
    // three; 0xF0 >> 3 is 30, so four. A continuation byte such as 0x80 matches none and gives 0,
    // which is invalid as a start.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // The length is checked before the continuation bytes are read, so a sequence cut off at the
    // end of the text is rejected without reading past it.
    bool ok = n > 0 && i + n <= AText.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(AText[i + k]) & 0xC0) == 0x80;
    if (ok && n > 1) {
      // Overlong forms and surrogates are not UTF-8 either.
      const auto c1 = static_cast<unsigned char>(AText[i + 1]);
      // The second byte is enough to decide these cases: E0 80 is overlong, ED A0 starts a
      // surrogate, and F4 90 lies above U+10FFFF.
      ok = !(b == 0xC0 || b == 0xC1 || (b == 0xE0 && c1 < 0xA0) || (b == 0xED && c1 >= 0xA0) ||
             (b == 0xF0 && c1 < 0x90) || b > 0xF4 || (b == 0xF4 && c1 >= 0x90));
    }
    if (ok) {
      r.append(AText.substr(i, n));
      i += n;
    } else {
      r += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character right after a bad one survives: E2 41
      // becomes U+FFFD followed by "A".
      ++i;
    }
  }
  return r;
}

PyObject* PyStr(std::string_view AText) {
  const std::string t = ValidUtf8(AText);
  // The explicit size keeps NUL bytes inside the text. The result is a new reference, or null with
  // a Python error set.
  return Py().PyUnicode_FromStringAndSize(t.data(), static_cast<Py_ssize_t>(t.size()));
}

PyObject* PyStrList(const std::vector<std::string>& AItems) {
  TPyRef list(Py().PyList_New(0));
  if (!list) return nullptr;
  for (const std::string& item : AItems) {
    TPyRef s(PyStr(item));
    // PyList_Append takes its own reference to the item, so s still has to give up the one it
    // holds.
    if (!s || Py().PyList_Append(list.Get(), s.Get()) != 0) return nullptr;
  }
  return list.Release();
}

PyObject* PyOptStr(const std::optional<std::string>& AText) { return AText ? PyStr(*AText) : Py().NewNone(); }

// A text cut into lines, each with its own line end (CR LF, LF, CR; the
// last may have none).
struct TRawLine {
  std::string_view Text, End;
};
// The pieces are views into AText, which must outlive them. "a\r\nb" gives {"a", "\r\n"} and {"b",
// ""}; an empty text gives no lines, and a final line end adds no empty line after it.
std::vector<TRawLine> SplitRawLines(std::string_view AText) {
  std::vector<TRawLine> r;
  size_t p = 0;
  while (p < AText.size()) {
    size_t e = AText.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = AText.size();
    const size_t endLen = e >= AText.size() ? 0 : AText.substr(e, 2) == "\r\n" ? 2 : 1;
    r.push_back({AText.substr(p, e - p), AText.substr(e, endLen)});
    p = e + endLen;
  }
  return r;
}

// The INI class rewrites every line end as the file's first one and ends
// the file with one. Only the lines the write changed are taken from its
// text; the rest of the original comes back as it was.
std::string SpliceIniChange(std::string_view AOriginal, std::string_view ABefore, std::string_view AAfter) {
  const std::vector<TRawLine> o = SplitRawLines(AOriginal), b = SplitRawLines(ABefore), a = SplitRawLines(AAfter);
  // Line ends are left out of the comparison because the class may have changed them. Equal counts
  // and texts mean that index i names the same line in o and b, which the copying below relies on.
  const bool same =
      o.size() == b.size() &&
      std::equal(o.begin(), o.end(), b.begin(), [](const TRawLine& x, const TRawLine& y) { return x.Text == y.Text; });
  if (!same) return std::string(AAfter);  // the class did not read the file as it stands: its own text
  size_t head = 0;
  while (head < b.size() && head < a.size() && b[head].Text == a[head].Text) ++head;
  size_t tail = 0;
  // Both bounds subtract head so that no line counts as both head and tail. If before is "[s]",
  // "a=1", "b=2" and after has "a=5", head is 1, tail is 1 and the middle is the single line
  // "a=5".
  while (tail < b.size() - head && tail < a.size() - head && b[b.size() - 1 - tail].Text == a[a.size() - 1 - tail].Text)
    ++tail;
  std::string r;
  r.reserve(AAfter.size() + AOriginal.size() / 8);
  auto add = [&](const TRawLine& ALine, std::string_view AEnd) {
    r.append(ALine.Text);
    r.append(AEnd);
  };
  // Lines follow the last one of the original, which had no line end.
  const std::string_view lineEnd = !a.empty() && !a.front().End.empty() ? a.front().End : std::string_view("\n");
  // Without this, a line added after an unterminated last line would be joined to it: "a=1" plus a
  // new "b=2" must become "a=1\nb=2\n", not "a=1b=2\n".
  auto endOf = [&](const TRawLine& ALine, bool AMoreFollow) {
    return ALine.End.empty() && AMoreFollow ? lineEnd : ALine.End;
  };
  const size_t middle = a.size() - head - tail;
  for (size_t i = 0; i < head; ++i) add(o[i], endOf(o[i], i + 1 < o.size() || middle > 0));
  for (size_t i = head; i < head + middle; ++i) add(a[i], a[i].End);
  // The tail is indexed from the end of o, since added or removed lines shift its position in a.
  for (size_t i = o.size() - tail; i < o.size(); ++i) add(o[i], o[i].End);
  return r;
}

}  // namespace

TApiFileAsk ReadFileAsk(bool AOpen, std::string AFileName, std::string AFolder, std::string AFilter) {
  TApiFileAsk ask;
  ask.Open = AOpen;
  // The "!" is removed before the test for "*", so "!*" sets Multi and also clears MustExist.
  if (!AFileName.empty() && AFileName.front() == '!') {
    AFileName.erase(0, 1);
    ask.MustExist = false;
  }
  if (!AOpen) ask.MustExist = false;
  if (AFileName == "*") {
    AFileName.clear();
    ask.Multi = true;
  }
  ask.FileName = std::move(AFileName);
  ask.Folder = std::move(AFolder);
  ask.Filter = std::move(AFilter);
  return ask;
}

std::string ApiIniFileName(const std::string& AName) {
  // An absolute name keeps its folder even when that is the root.
  if (AName.find('/') != std::string::npos) return AName;
  return GetAppPath(cPathSettings) + "/" + AName;
}

std::string ApiIniRead(const std::string& AFile, const std::string& ASection, const std::string& AKey,
                       const std::string& ADefault) {
  // The file is loaded anew on each call, so a read sees what earlier writes put on disk.
  TIniFile ini;
  ini.LoadFile(ApiIniFileName(AFile));
  return ini.ReadString(ASection, AKey, ADefault);
}

void ApiIniWrite(const std::string& AFile, const std::string& ASection, const std::string& AKey,
                 const std::string& AValue) {
  const std::string path = ApiIniFileName(AFile);
  TIniFile ini;
  ini.LoadFile(path);
  // Taken after loading but before WriteString: this is the class's own rendering of the unchanged
  // file, the base SpliceIniChange needs to find the changed lines.
  const std::string before = ini.ToText();
  ini.WriteString(ASection, AKey, AValue);
  // Without a modification the file is not rewritten at all.
  if (!ini.Modified()) return;
  std::string original;
  // The raw text is read separately because ToText may differ from it in line ends. For a file
  // that does not exist original stays empty, and the splice then yields the class's own text.
  if (StatFile(path).Exists) original = ReadWholeFile(path);
  AtomicWriteFile(path, SpliceIniChange(original, before, ini.ToText()));
}

std::optional<std::string> ApiAppPath(const TfmMain& AForm, int AId) {
  switch (AId) {
    case 0:
      return AppProgramFolder();
    case 1:
      return GetAppPath(cPathSettings);
    case 2:
      return GetAppPath(cPathData);
    case 3:
      return GetAppPath(cPathPy);
    case 4:
      return AForm.SessionFilename();
    case 5:
      return GetAppPath(cPathLastAddon);
    case 6: {
      std::string r;
      // Each name is followed by CR LF, the last one too; with no recent files the result is an
      // empty string, not None.
      for (const std::string& name : AForm.RecentFiles()) r += name + "\r\n";
      return r;
    }
    default:
      // An unknown id reaches Python as None through PyOptStr.
      return std::nullopt;
  }
}

TAppApi::TAppApi(TPythonModule& AModule, TfmMain& AForm)
    : Dialogs(QtApiDialogs(AForm)), FModule(AModule), FForm(AForm) {
  TPythonModule& M = FModule;
  M.SetBody("app_exe_version", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    return a.Parse(args, ":app_exe_version") ? PyStr(cExeVersion) : nullptr;
  });
  M.SetBody("app_api_version", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    return a.Parse(args, ":app_api_version") ? PyStr(cApiVersion) : nullptr;
  });
  // Bodies that capture this use FForm or Dialogs when called, so they must not stay registered
  // after this object is gone.
  M.SetBody("app_path", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "i:app_path")) return nullptr;
    return PyOptStr(ApiAppPath(FForm, a.Int(0)));
  });
  M.SetBody("app_idle", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "i:app_idle")) return nullptr;
    ApiAppIdle(a.Int(0) != 0);
    return Py().NewNone();
  });
  M.SetBody("msg_status", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "si:msg_status")) return nullptr;
    FForm.MsgStatus(a.Str(0));
    // Here the second argument decides whether ApiProcessMessages runs; msg_status_alt calls it
    // each time.
    if (a.Int(1) != 0) ApiProcessMessages();
    return Py().NewNone();
  });
  M.SetBody("msg_status_alt", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "si:msg_status_alt")) return nullptr;
    FForm.MsgStatusAlt(a.Str(0), a.Int(1));
    ApiProcessMessages();
    return Py().NewNone();
  });
  M.SetBody("msg_box", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "si:msg_box")) return nullptr;
    return Py().PyLong_FromLong(MsgBox(a.Str(0), a.Int(1)));
  });
  M.SetBody("dlg_input", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "ss:dlg_input")) return nullptr;
    return PyOptStr(Dialogs.Input(a.Str(0), a.Str(1)));
  });
  M.SetBody("dlg_input_ex", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "isssssssssssssssssssss:dlg_input_ex")) return nullptr;
    // A count outside the range is clamped rather than refused: 0 asks for one field, 25 for ten.
    const int n = std::clamp(a.Int(0), 1, cMaxInputFields);
    std::vector<std::string> labels, values;
    for (int i = 0; i < n; ++i) {
      // Labels and values alternate after the count and the title: field 0 uses arguments 2 and 3,
      // field 1 uses 4 and 5.
      labels.emplace_back(a.Str(2 + 2 * i));
      values.emplace_back(a.Str(3 + 2 * i));
    }
    const std::optional<std::vector<std::string>> r = Dialogs.InputMany(a.Str(1), labels, values);
    return r ? PyStrList(*r) : Py().NewNone();
  });
  M.SetBody("dlg_file", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "isss:dlg_file")) return nullptr;
    const TApiFileAsk ask = ReadFileAsk(a.Int(0) != 0, a.Str(1), a.Str(2), a.Str(3));
    const std::vector<std::string> names = Dialogs.File(ask);
    if (names.empty()) return Py().NewNone();
    // A multiple choice that yields just one name returns a plain str, so callers must accept
    // either a str or a list.
    if (ask.Multi && names.size() >= 2) return PyStrList(names);
    return PyStr(names.front());
  });
  M.SetBody("dlg_dir", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "s:dlg_dir")) return nullptr;
    return PyOptStr(Dialogs.Dir(a.Str(0)));
  });
  M.SetBody("dlg_color", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "i:dlg_color")) return nullptr;
    const std::optional<int> c = Dialogs.Color(a.Int(0));
    // The test is for presence, not value, so colour 0 is returned as 0 and not as None.
    return c ? Py().PyLong_FromLong(*c) : Py().NewNone();
  });
  M.SetBody("file_open", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "si:file_open")) return nullptr;
    // The window counts its groups from 1; 0 is the current one.
    const int group = a.Int(1);
    // Groups 0 to 5 become 1 to 6; other numbers, such as -1 or 6, become 0.
    const int target = group >= 0 && group <= 5 ? group + 1 : 0;
    return Py().PyBool_FromLong(FForm.DoFileOpen(a.Str(0), target) != nullptr);
  });
  M.SetBody("file_save", [this](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "s:file_save")) return nullptr;
    TEditorFrame* frame = FForm.CurrentFrame();
    if (!frame) return Py().PyBool_FromLong(0);
    // An empty name keeps the frame's present one. A new name is set first so that the save below
    // works with it.
    if (const std::string name = a.Str(0); !name.empty()) frame->SetFileName(name);
    return Py().PyBool_FromLong(FForm.DoFileSave(*frame, false));
  });
  M.SetBody("ini_read", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "ssss:ini_readwrite")) return nullptr;
    return PyStr(ApiIniRead(a.Str(0), a.Str(1), a.Str(2), a.Str(3)));
  });
  M.SetBody("ini_write", [](PyObject* args) -> PyObject* {
    TApiArgs a;
    if (!a.Parse(args, "ssss:ini_readwrite")) return nullptr;
    ApiIniWrite(a.Str(0), a.Str(1), a.Str(2), a.Str(3));
    return Py().NewNone();
  });
}

TAppApi::~TAppApi() {
  // This list must match the names registered in the constructor; a name added only there would
  // keep a body whose captured this is dangling.
  for (const char* name : {"app_exe_version", "app_api_version", "app_path", "app_idle", "msg_status", "msg_status_alt",
                           "msg_box", "dlg_input", "dlg_input_ex", "dlg_file", "dlg_dir", "dlg_color", "file_open",
                           "file_save", "ini_read", "ini_write"})
    FModule.SetBody(name, {});
}

}  // namespace palimpa
