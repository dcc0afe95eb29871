// Times TKwRegExpr against PCRE2-16 (interpreter and JIT) and std::regex:
// compile plus counting the non-overlapping matches of three patterns over a
// text file (UTF-8) or, without an argument, a generated 10 MB mix of prose
// and code. std::regex runs on a 1 MB prefix and is scaled up, as it needs
// minutes for the whole text.
//   bench_regex [file]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "text/regexpr.h"

#if PALIMPA_HAVE_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#endif

using palimpa::TKwRegExpr;

namespace {

std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// About `chars` characters of prose lines and code lines, with some e-mail
// addresses, URIs, IPv4 addresses and other numbers sprinkled in.
std::u16string Generate(size_t chars) {
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* words[] = {"the",    "editor", "opens",   "a",           "file",  "and",   "searches", "for",
                         "text",   "with",   "regular", "expressions", "while", "lines", "wrap",     "at",
                         "window", "edge",   "of",      "screen",      "user",  "types", "quickly",  "ok"};
  const char* idents[] = {"value", "count", "index", "buffer", "result", "line", "offset", "size"};
  const char* hosts[] = {"example.org", "mail.example.com", "host.net", "sub.domain.co.uk"};
  std::string s;
  s.reserve(chars + 200);
  while (s.size() < chars) {
    if (pick(3) == 0) {  // a line of code
      s += "    ";
      s += idents[pick(8)];
      s += " = ";
      s += idents[pick(8)];
      s += pick(2) ? " + " : " * ";
      s += std::to_string(pick(3) ? pick(100) : pick(100000));
      s += "; // ";
      s += words[pick(24)];
      if (pick(20) == 0)
        s += " see 10." + std::to_string(pick(300)) + "." + std::to_string(pick(300)) + "." + std::to_string(pick(300));
      s += "\n";
      continue;
    }
    int n = 6 + pick(12);
    for (int i = 0; i < n; ++i) {
      int r = pick(400);
      if (r == 0) {
        s += std::string(words[pick(24)]) + "." + words[pick(24)] + "@" + hosts[pick(4)];
      } else if (r == 1) {
        s += std::string(pick(2) ? "https" : "ftp") + "://" + hosts[pick(4)] + "/" + words[pick(24)] + "/" +
             words[pick(24)] + (pick(2) ? "?q=" + std::to_string(pick(1000)) : "") + (pick(3) == 0 ? "#top" : "");
      } else if (r == 2) {
        s += std::to_string(pick(256)) + "." + std::to_string(pick(256)) + "." + std::to_string(pick(256)) + "." +
             std::to_string(pick(256));
      } else if (r < 10) {
        s += std::to_string(pick(5000));
      } else {
        s += words[pick(24)];
      }
      s += (i + 1 < n) ? (pick(12) == 0 ? ", " : " ") : ".\n";
    }
  }
  return FromUtf8(s);
}

struct Pattern {
  const char* name;
  std::u16string own;   // this engine's dialect
  std::u16string pcre;  // PCRE2 and ECMAScript
};

double Seconds(const std::function<void()>& f, int repeat) {
  double best = 1e30;
  for (int i = 0; i < repeat; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}

long CountOwn(const std::u16string& pattern, const std::u16string& text) {
  TKwRegExpr re;
  re.SetExpression(pattern);
  long n = 0;
  if (re.Exec(text)) {
    do ++n;
    while (re.ExecNext());
  }
  return n;
}

#if PALIMPA_HAVE_PCRE2
long CountPcre(const std::u16string& pattern, const std::u16string& text, bool jit) {
  int err = 0;
  PCRE2_SIZE erroff = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &err, &erroff, nullptr);
  if (!code) return -1;
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
    pcre2_code_free(code);
    return -2;
  }
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  long n = 0;
  PCRE2_SIZE start = 0;
  auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  for (;;) {
    int rc = jit ? pcre2_jit_match(code, subject, text.size(), start, 0, md, nullptr)
                 : pcre2_match(code, subject, text.size(), start, PCRE2_NO_JIT, md, nullptr);
    if (rc < 0) break;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    ++n;
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    if (start > text.size()) break;
  }
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return n;
}
#endif

long CountStd(const std::u16string& pattern, const std::wstring& text) {
  std::wstring p(pattern.begin(), pattern.end());
  std::wregex re(p);
  return static_cast<long>(std::distance(std::wsregex_iterator(text.begin(), text.end(), re), std::wsregex_iterator()));
}

}  // namespace

int main(int argc, char** argv) {
  std::u16string text;
  // --only-own: time this engine alone (for profiling)
  bool onlyOwn = argc > 1 && std::string(argv[1]) == "--only-own";
  if (onlyOwn) {
    --argc;
    ++argv;
  }
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
    text = FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  } else {
    text = Generate(10'000'000);
  }
  const size_t stdChars = std::min<size_t>(text.size(), 1'000'000);
  std::wstring prefix(text.begin(), text.begin() + static_cast<long>(stdChars));
  const double stdScale = static_cast<double>(text.size()) / static_cast<double>(stdChars);

  const Pattern patterns[] = {
      {"email", u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+"},
      {"uri", u"[\\w]+://[^/\\s?#]+[^\\s?#]+(\\?[^\\s#]*)?(#[^\\s]*)?",
       u"[\\w]+://[^/\\s?#]+[^\\s?#]+(?:\\?[^\\s#]*)?(?:#[^\\s]*)?"},
      {"ipv4", u"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])",
       u"(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])"},
  };

  std::printf("text: %zu UTF-16 units%s; times in ms (compile + count), best of 3\n", text.size(),
              argc > 1 ? "" : " (generated)");
  std::printf("%-6s %18s %18s %18s %24s\n", "", "TKwRegExpr", "PCRE2 interp", "PCRE2 JIT", "std::regex (scaled)");
  double total[4] = {0, 0, 0, 0};
  for (const Pattern& p : patterns) {
    long nOwn = 0, nInt = -1, nJit = -1, nStd = 0;
    double tOwn = Seconds([&] { nOwn = CountOwn(p.own, text); }, 3);
    double tInt = 0, tJit = 0, tStd = 0;
    if (onlyOwn) {
      std::printf("%-6s %9.1f (%6ld)\n", p.name, tOwn * 1e3, nOwn);
      continue;
    }
#if PALIMPA_HAVE_PCRE2
    tInt = Seconds([&] { nInt = CountPcre(p.pcre, text, false); }, 3);
    tJit = Seconds([&] { nJit = CountPcre(p.pcre, text, true); }, 3);
#endif
    tStd = Seconds([&] { nStd = CountStd(p.pcre, prefix); }, 1) * stdScale;
    total[0] += tOwn;
    total[1] += tInt;
    total[2] += tJit;
    total[3] += tStd;
    std::printf("%-6s %9.1f (%6ld) %9.1f (%6ld) %9.1f (%6ld) %13.1f (%6ld in 1M)\n", p.name, tOwn * 1e3, nOwn,
                tInt * 1e3, nInt, tJit * 1e3, nJit, tStd * 1e3, nStd);
  }
  std::printf("%-6s %18.1f %18.1f %18.1f %24.1f\n", "total", total[0] * 1e3, total[1] * 1e3, total[2] * 1e3,
              total[3] * 1e3);

  // Patterns outside the fast search paths, against PCRE2 alone.
  const Pattern others[] = {
      {"words", u"\\b(\\w+)\\s+\\1\\b", u"\\b(\\w+)\\s+\\1\\b"},
      {"alt", u"(value|count|index)\\s*[=+]", u"(value|count|index)\\s*[=+]"},
      {"caps", u"[A-Z][a-z]+ [a-z]+", u"[A-Z][a-z]+ [a-z]+"},
      {"ci", u"(?i)EDITOR", u"(?i)EDITOR"},
      {"lines", u"^ +\\w+ = \\w+", u"(?m)^ +\\w+ = \\w+"},
  };
  if (!onlyOwn) {
    std::printf("\nother patterns: %18s %18s %18s\n", "TKwRegExpr", "PCRE2 interp", "PCRE2 JIT");
    for (const Pattern& p : others) {
      long nOwn = 0, nInt = -1, nJit = -1;
      TKwRegExpr probe;
      double tOwn = Seconds(
          [&] {
            TKwRegExpr re;
            if (p.name == std::string("lines")) re.SetModifier(5, true);
            re.SetExpression(p.own);
            nOwn = 0;
            if (re.Exec(text)) {
              do ++nOwn;
              while (re.ExecNext());
            }
          },
          3);
      double tInt = 0, tJit = 0;
#if PALIMPA_HAVE_PCRE2
      tInt = Seconds([&] { nInt = CountPcre(p.pcre, text, false); }, 3);
      tJit = Seconds([&] { nJit = CountPcre(p.pcre, text, true); }, 3);
#endif
      std::printf("  %-12s %9.1f (%6ld) %9.1f (%6ld) %9.1f (%6ld)\n", p.name, tOwn * 1e3, nOwn, tInt * 1e3, nInt,
                  tJit * 1e3, nJit);
    }
  }

  // Complex repeats matching a whole 10 MB input in one match: the heap stack
  // takes the depth (a recursive matcher would overflow the call stack).
  const size_t n = 10'000'000;
  std::u16string ab, mixed;
  ab.reserve(n);
  mixed.reserve(n + 1);
  for (size_t i = 0; i < n / 2; ++i) ab += u"ab";
  for (size_t i = 0; i < n; ++i) mixed += (i % 61 == 60) ? u'\n' : static_cast<char16_t>(u'a' + i % 2);
  const struct {
    const char* name;
    const char16_t* pattern;
    const std::u16string* input;
    const char16_t* tail;
  } longs[] = {{"(ab)*", u"(ab)*", &ab, u""},
               {"(.|\\n)*", u"(.|\\n)*", &mixed, u""},
               {"(a|b|\\n)*c", u"(a|b|\\n)*c", &mixed, u"c"}};
  std::printf("\nwhole-input matches over %zu units (one run each):\n", n);
  for (const auto& l : longs) {
    std::u16string input = *l.input + l.tail;
    TKwRegExpr re;
    re.SetExpression(l.pattern);
    int len = -1;
    double t = Seconds([&] { len = re.Exec(input) ? re.GetMatchLen(0) : -1; }, 1);
    std::printf("  %-14s %8.1f ms, match length %d\n", l.name, t * 1e3, len);
  }
  return 0;
}
