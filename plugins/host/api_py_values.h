// Python results and text readings shared by the app_proc, app_log and lexer
// functions of the API. Results are new references, nullptr with a Python
// error set when building one fails.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/engine/py_api.h"

namespace palimpa {

// A str of UTF-8 text; bytes that are not UTF-8 come through as the escape
// units the program keeps for them (never a failed call).
PyObject* ApiStr(std::string_view AUtf8);
PyObject* ApiStr16(std::u16string_view AText);
PyObject* ApiInt(long long AValue);
PyObject* ApiBool(bool AValue);
PyObject* ApiNone();
PyObject* ApiIntTuple(std::initializer_list<long long> AValues);
// A tuple of str.
PyObject* ApiStrTuple(std::initializer_list<std::string_view> AValues);
// A tuple of the items, each a new reference it takes over (any null: the
// others are released and the result is null).
PyObject* ApiTuple(std::initializer_list<PyObject*> AItems);
PyObject* ApiStrList(const std::vector<std::string>& AItems);

// A decimal integer (an optional "-" and digits, nothing else); ADefault
// when the text is not one or does not fit an int.
int ApiDecimal(std::string_view AText, int ADefault);

}  // namespace palimpa
