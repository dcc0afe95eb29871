// The ANSI code page setting and its default from the locale.
#include "platform/base/ansi_code_page.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/base/code_pages.h"

namespace palimpa {

namespace {

// 0 = not set: follow the locale.
std::atomic<int> gAnsiCodePage{0};

struct LanguagePage {
  const char* Language;
  int Page;
};

// Matched exactly, so language codes must be lower case here. Chinese is absent because its page
// depends on the territory.
constexpr LanguagePage kLanguagePages[] = {
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"pl", 1250}, {"cs", 1250}, {"sk", 1250},
    {"hu", 1250}, {"hr", 1250}, {"sl", 1250}, {"ro", 1250}, {"el", 1253}, {"tr", 1254}, {"he", 1255}, {"ar", 1256},
    {"fa", 1256}, {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"ja", 932},  {"ko", 949},  {"th", 874},
};

// The first variable that is set and not empty wins. The view points into the environment's own
// storage, so use it before the environment changes.
std::string_view LocaleFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

}  // namespace

int AnsiCodePageForLocale(std::string_view locale) {
  // "lang[_TERRITORY][.codeset][@modifier]"
  size_t end = locale.find_first_of("_.@");
  std::string_view lang = locale.substr(0, end);
  std::string_view territory;
  // For "zh_TW.UTF-8" end is 2, the rest "TW.UTF-8" is cut at the dot to "TW", and the page is
  // 950. For "C" end is npos and the territory stays empty.
  if (end != std::string_view::npos && locale[end] == '_') {
    territory = locale.substr(end + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
  }
  if (lang == "zh") return (territory == "TW" || territory == "HK" || territory == "MO") ? 950 : 936;
  for (const auto& lp : kLanguagePages)
    if (lang == lp.Language) return lp.Page;
  return 1252;
}

int GetAnsiCodePage() {
  // Loaded once, so a concurrent SetAnsiCodePage cannot change the value between test and return.
  // While it is 0, the environment is read again on each call.
  int page = gAnsiCodePage.load();
  return page ? page : AnsiCodePageForLocale(LocaleFromEnvironment());
}

void SetAnsiCodePage(int page) { gAnsiCodePage.store(page); }

int AnsiTablePage() {
  int page = GetAnsiCodePage();
  return IsCodePageKnown(page) ? page : 1250;
}

}  // namespace palimpa
