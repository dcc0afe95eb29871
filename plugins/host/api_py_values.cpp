// Python results shared by several groups of API functions.
// clang-format off
#include "plugins/engine/api_module.h"
// clang-format on

#include "plugins/host/api_py_values.h"

#include <charconv>

#include "text/utf_convert.h"

namespace palimpa {

// Turns C++ values into new Python references through the function table that Py() returns. Text
// is first offered as strict UTF-8, then as UTF-16 with lone surrogates let through. The tuple
// builders for plain values share TupleOf, which takes the per-value builder as an argument, while
// ApiTuple takes over items made by the caller. ApiDecimal works the other way and reads an int
// from text.
PyObject* ApiStr16(std::u16string_view AText) {
  // With a nonzero order a leading U+FEFF stays in the text; with 0 the decoder would take it as a
  // byte-order mark and drop it.
  int order = -1;  // the units as they lie in memory
  return Py().PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(AText.data()),
                                    static_cast<Py_ssize_t>(AText.size() * sizeof(char16_t)), "surrogatepass", &order);
}

PyObject* ApiStr(std::string_view AUtf8) {
  if (PyObject* s = Py().PyUnicode_FromStringAndSize(AUtf8.data(), static_cast<Py_ssize_t>(AUtf8.size()))) return s;
  // The failed decode left an exception set, and a result returned with one pending would make
  // Python raise SystemError.
  Py().PyErr_Clear();
  return ApiStr16(Utf8ToUtf16(AUtf8));
}

PyObject* ApiInt(long long AValue) { return Py().PyLong_FromLongLong(AValue); }

PyObject* ApiBool(bool AValue) { return Py().PyBool_FromLong(AValue ? 1 : 0); }

PyObject* ApiNone() { return Py().NewNone(); }

namespace {

template <typename T, typename TMake>
PyObject* TupleOf(std::initializer_list<T> AValues, TMake AMake) {
  TPyRef t(Py().PyTuple_New(static_cast<Py_ssize_t>(AValues.size())));
  if (!t) return nullptr;
  Py_ssize_t i = 0;
  for (const T& v : AValues) {
    PyObject* item = AMake(v);
    // The slots not filled yet are null, which Python accepts when t frees the half-built tuple.
    if (!item) return nullptr;
    Py().PyTuple_SetItem(t.Get(), i++, item);  // takes the item over
  }
  return t.Release();
}

}  // namespace

PyObject* ApiIntTuple(std::initializer_list<long long> AValues) { return TupleOf(AValues, ApiInt); }

PyObject* ApiStrTuple(std::initializer_list<std::string_view> AValues) { return TupleOf(AValues, ApiStr); }

PyObject* ApiTuple(std::initializer_list<PyObject*> AItems) {
  std::vector<TPyRef> items;
  // All items are wrapped before any is checked, so for {a, null, b} both a and b are released.
  for (PyObject* item : AItems) items.emplace_back(item);
  for (const TPyRef& item : items)
    if (!item) return nullptr;
  TPyRef t(Py().PyTuple_New(static_cast<Py_ssize_t>(items.size())));
  if (!t) return nullptr;
  for (size_t i = 0; i < items.size(); ++i)
    Py().PyTuple_SetItem(t.Get(), static_cast<Py_ssize_t>(i), items[i].Release());
  return t.Release();
}

PyObject* ApiStrList(const std::vector<std::string>& AItems) {
  TPyRef list(Py().PyList_New(0));
  if (!list) return nullptr;
  for (const std::string& item : AItems) {
    // PyList_Append takes its own reference, unlike PyTuple_SetItem, so s still has to drop this
    // one.
    TPyRef s(ApiStr(item));
    if (!s || Py().PyList_Append(list.Get(), s.Get()) != 0) return nullptr;
  }
  return list.Release();
}

int ApiDecimal(std::string_view AText, int ADefault) {
  int value = 0;
  const char* end = AText.data() + AText.size();
  const auto [p, ec] = std::from_chars(AText.data(), end, value);
  // "-5" gives -5; "12a" stops before the end, and "+5" or a number too large for int fails, so
  // each gives ADefault.
  return ec == std::errc() && p == end && !AText.empty() ? value : ADefault;
}

}  // namespace palimpa
