// The ANSI code page: Linux has no system one, so it is a setting whose
// default comes from the locale's language (LC_ALL, LC_CTYPE, LANG).
#pragma once

#include <string_view>

namespace palimpa {

// The code page for a locale name such as "ru_RU.UTF-8", "zh_TW" or "C":
// ru, uk, be, bg, sr 1251; pl, cs, sk, hu, hr, sl, ro 1250; el 1253; tr 1254;
// he 1255; ar, fa 1256; et, lv, lt 1257; vi 1258; ja 932; zh_CN 936 (other
// Chinese locales but zh_TW 936 too); ko 949; zh_TW 950; th 874; else 1252.
int AnsiCodePageForLocale(std::string_view locale);

// The current setting: the value last given to SetAnsiCodePage, or the
// locale's default while none was given.
int GetAnsiCodePage();

// 0 goes back to the locale's default.
void SetAnsiCodePage(int page);

// The code page whose table converts text for an empty `AnsiCodePage`: the
// setting when the converter knows that page, else 1250.
int AnsiTablePage();

}  // namespace palimpa
