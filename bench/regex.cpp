// Times TKwRegExpr against PCRE2-16 (interpreter and JIT) in the same run:
// compile plus counting the non-overlapping matches, best of five; the last
// column is TKwRegExpr's search alone, on the input it has already stored. Three
// tables: the searches people type, over a generated English-like text of a
// few MB (or a UTF-8 file given as argument); patterns whose backtracking
// explodes, which must stop with "Match Too Complex" or finish, each within a
// second; and complex repeats matching a whole 10 MB input in one match.
//   bench_regex [--only-own] [file]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/regexpr.h"

#if PALIMPA_HAVE_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#endif

using palimpa::EKwRegExpr;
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

// About `chars` characters of English-like prose: sentences of common words
// (more frequent ones more often), names, now and then a doubled word, words
// in quotes, e-mail addresses, URLs and IPv4 addresses, and blocks of
// #include lines as in source quoted in a mail.
std::u16string Generate(size_t chars) {
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const char* words[] = {
      "the",      "of",       "and",      "to",         "a",         "in",          "is",        "that",
      "it",       "was",      "for",      "on",         "with",      "as",          "be",        "at",
      "by",       "this",     "had",      "not",        "are",       "but",         "from",      "or",
      "have",     "an",       "they",     "which",      "one",       "you",         "were",      "her",
      "all",      "she",      "there",    "would",      "their",     "we",          "him",       "been",
      "has",      "when",     "who",      "will",       "more",      "no",          "if",        "out",
      "so",       "said",     "what",     "up",         "its",       "about",       "into",      "than",
      "them",     "can",      "only",     "other",      "new",       "some",        "could",     "time",
      "these",    "two",      "may",      "then",       "do",        "first",       "any",       "my",
      "now",      "such",     "like",     "our",        "over",      "man",         "me",        "even",
      "most",     "made",     "after",    "also",       "did",       "many",        "before",    "must",
      "through",  "back",     "years",    "where",      "much",      "your",        "way",       "well",
      "down",     "should",   "because",  "each",       "just",      "those",       "people",    "how",
      "too",      "little",   "state",    "good",       "very",      "make",        "world",     "still",
      "own",      "see",      "men",      "work",       "long",      "get",         "here",      "between",
      "both",     "life",     "being",    "under",      "never",     "day",         "same",      "another",
      "know",     "while",    "last",     "might",      "us",        "great",       "old",       "year",
      "off",      "come",     "since",    "against",    "go",        "came",        "right",     "used",
      "take",     "three",    "house",    "window",     "editor",    "file",        "search",    "text",
      "line",     "screen",   "program",  "letter",     "morning",   "evening",     "nothing",   "something",
      "thing",    "during",   "process",  "problem",    "question",  "answer",      "reading",   "writing",
      "going",    "looking",  "working",  "processing", "providing", "programming", "promising", "protecting",
      "produced", "progress", "proposal", "profession", "carriage",  "street",      "door",      "friend"};
  constexpr int kWords = static_cast<int>(sizeof words / sizeof *words);
  static const char* names[] = {"John",  "Mary",  "Holmes",   "Watson",   "London", "Baker",    "Street", "Adler",
                                "Irene", "James", "Moriarty", "Lestrade", "Hudson", "Scotland", "Yard",   "Thomas"};
  static const char* hosts[] = {"example.org", "mail.example.com", "host.net", "sub.domain.co.uk"};
  static const char* headers[] = {"vector", "string",    "cstdio",          "map",
                                  "memory", "algorithm", "\"text/line.h\"", "\"editor/view.h\""};
  // A skewed pick: low indexes far more often, roughly as in real prose.
  auto word = [&] {
    int r = pick(kWords * 4);
    int i = r < kWords * 2 ? r % 24 : r < kWords * 3 ? r % 80 : r % kWords;
    return std::string(words[i]);
  };
  std::string s;
  s.reserve(chars + 400);
  size_t lineStart = 0;
  while (s.size() < chars) {
    if (pick(60) == 0) {  // a block of include lines
      int n = 2 + pick(5);
      for (int i = 0; i < n; ++i) {
        s += pick(3) == 0 ? "  #include " : "#include ";
        std::string h = headers[pick(8)];
        s += h[0] == '"' ? h : "<" + h + ">";
        s += "\n";
      }
      lineStart = s.size();
      continue;
    }
    // one sentence
    int n = 5 + pick(14);
    for (int i = 0; i < n; ++i) {
      int r = pick(300);
      std::string w;
      if (r == 0) {
        w = word() + "." + word() + "@" + hosts[pick(4)];
      } else if (r == 1) {
        w = std::string(pick(2) ? "https" : "http") + "://" + hosts[pick(4)] + "/" + word() + "/" + word() +
            (pick(2) ? "?q=" + std::to_string(pick(1000)) : "") + (pick(3) == 0 ? "#top" : "");
      } else if (r == 2) {
        w = std::to_string(pick(256)) + "." + std::to_string(pick(256)) + "." + std::to_string(pick(256)) + "." +
            std::to_string(pick(256));
      } else if (r < 8) {
        w = std::to_string(pick(2000));
      } else if (r < 20) {
        w = names[pick(16)];
        if (pick(2)) w += std::string(" ") + names[pick(16)];
      } else if (r < 24) {
        w = "\"" + word() + " " + word() + (pick(2) ? " " + word() : "") + "\"";
      } else if (r < 26) {
        w = word();
        w += " " + w;  // a doubled word
      } else {
        w = word();
      }
      if (i == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 32);
      s += w;
      if (i + 1 == n) {
        s += pick(8) == 0 ? "?" : ".";
      } else if (pick(10) == 0) {
        s += ",";
      }
      if (s.size() - lineStart > 70) {
        s += "\n";
        lineStart = s.size();
      } else {
        s += " ";
      }
    }
    if (pick(6) == 0) {  // end of a paragraph
      s += "\n\n";
      lineStart = s.size();
    }
  }
  return FromUtf8(s);
}

// The editor's default expression for links in the text.
const char16_t* const cLinks = u"\\b(https?://|ftp://|magnet:\\?|www\\.)\\w[^<>'\"\\s\\(\\)]+";

struct Pattern {
  const char* name;
  std::u16string own;   // this engine's dialect
  std::u16string pcre;  // PCRE2
  bool caseless = false;
  bool multiLine = false;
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

// The number of matches, or -1016 when the search stopped as too complex.
// The expression is compiled afresh each time; the object is kept, as the
// finder keeps its own, so the copy of the input that every search stores
// reuses the buffer (the copy itself is part of the time).
long CountOwn(TKwRegExpr& re, const Pattern& p, const std::u16string& text) {
  re.SetExpression(u"");  // drops the program
  re.SetModifier(1, p.caseless);
  re.SetModifier(5, p.multiLine);
  re.SetExpression(p.own);
  long n = 0;
  try {
    if (re.Exec(text)) {
      do ++n;
      while (re.ExecNext());
    }
  } catch (const EKwRegExpr& e) {
    return -e.Code;
  }
  return n;
}

// The same search again on the input already stored: the search alone,
// without compiling and copying the input.
long CountAgain(TKwRegExpr& re) {
  long n = 0;
  try {
    if (re.ExecPos(1)) {
      do ++n;
      while (re.ExecNext());
    }
  } catch (const EKwRegExpr& e) {
    return -e.Code;
  }
  return n;
}

#if PALIMPA_HAVE_PCRE2
// The number of matches, or PCRE2's (negative) error code, e.g. -47 when
// its match limit stopped it.
long CountPcre(const Pattern& p, const std::u16string& text, bool jit) {
  int err = 0;
  PCRE2_SIZE erroff = 0;
  // As this dialect: "." takes line breaks, "$" only at the very end.
  uint32_t options = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY;
  if (p.caseless) options |= PCRE2_CASELESS;
  if (p.multiLine) options |= PCRE2_MULTILINE;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.pcre.data()), p.pcre.size(), options, &err, &erroff, nullptr);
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
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      n = rc;
      break;
    }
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

struct Timing {
  double seconds = 0;
  long count = 0;
};

void TimeRow(const Pattern& p, const std::u16string& text, int repeat, bool onlyOwn, bool pathological) {
  Timing own, interp, jit;
  TKwRegExpr re;
  own.seconds = Seconds([&] { own.count = CountOwn(re, p, text); }, repeat);
  const double searchOnly = Seconds([&] { CountAgain(re); }, repeat);
  if (onlyOwn) {
    std::printf("  %-22s %10.2f (%7ld)\n", p.name, own.seconds * 1e3, own.count);
    return;
  }
#if PALIMPA_HAVE_PCRE2
  interp.seconds = Seconds([&] { interp.count = CountPcre(p, text, false); }, repeat);
  jit.seconds = Seconds([&] { jit.count = CountPcre(p, text, true); }, repeat);
#endif
  const char* verdict;
  if (pathological) {
    verdict = own.seconds <= 1.0 ? "ok" : "SLOW";
  } else {
    bool agree = own.count == jit.count && own.count == interp.count;
    bool fast = own.seconds <= 2 * jit.seconds && own.seconds < interp.seconds;
    verdict = !agree ? "COUNTS DIFFER" : fast ? "ok" : "slow";
  }
  std::printf("  %-22s %10.2f (%7ld) %10.2f (%7ld) %10.2f (%7ld) %7.2f  %-5s %9.2f\n", p.name, own.seconds * 1e3,
              own.count, interp.seconds * 1e3, interp.count, jit.seconds * 1e3, jit.count,
              jit.seconds > 0 ? own.seconds / jit.seconds : 0.0, verdict, searchOnly * 1e3);
}

void Header(const char* title) {
  std::printf("\n%s\n  %-22s %20s %20s %20s %7s %16s\n", title, "", "TKwRegExpr", "PCRE2 interp", "PCRE2 JIT", "/JIT",
              "search only");
}

}  // namespace

int main(int argc, char** argv) {
  // --only-own: time this engine alone; --filter=TEXT: only rows whose name
  // contains TEXT (both for profiling)
  bool onlyOwn = false;
  std::string filter;
  while (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
    std::string opt = argv[1];
    if (opt == "--only-own")
      onlyOwn = true;
    else if (opt.rfind("--filter=", 0) == 0)
      filter = opt.substr(9);
    --argc;
    ++argv;
  }
  auto wanted = [&](const char* name) { return std::string(name).find(filter) != std::string::npos; };
  std::u16string text;
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
    text = FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  } else {
    text = Generate(6'000'000);
  }

  const Pattern typed[] = {
      {"email", u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+", u"[\\w\\.+-]+@[\\w\\.-]+\\.[\\w\\.-]+"},
      {"uri", u"[\\w]+://[^/\\s?#]+[^\\s?#]+(\\?[^\\s#]*)?(#[^\\s]*)?",
       u"[\\w]+://[^/\\s?#]+[^\\s?#]+(\\?[^\\s#]*)?(#[^\\s]*)?"},
      {"ipv4", u"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])",
       u"((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9])"},
      {"word", u"window", u"window"},
      {"word, i", u"editor", u"editor", true},
      {"^\\s*#include, m", u"^\\s*#include", u"^\\s*#include", false, true},
      {"\\bpro\\w*ing\\b", u"\\bpro\\w*ing\\b", u"\\bpro\\w*ing\\b"},
      {"(\\w+)\\s+\\1\\b", u"(\\w+)\\s+\\1\\b", u"(\\w+)\\s+\\1\\b"},
      {"[A-Z][a-z]+ [A-Z][a-z]+", u"[A-Z][a-z]+ [A-Z][a-z]+", u"[A-Z][a-z]+ [A-Z][a-z]+"},
      {"\"[^\"]*\"", u"\"[^\"]*\"", u"\"[^\"]*\""},
  };
  std::printf("text: %zu UTF-16 units%s; ms for compile + count (matches), best of 5\n", text.size(),
              argc > 1 ? "" : " (generated)");
  Header("searches people type (target: within 2x of the JIT and ahead of the interpreter)");
  for (const Pattern& p : typed)
    if (wanted(p.name)) TimeRow(p, text, 5, onlyOwn, false);

  const Pattern others[] = {
      {"(John|Mary|James) \\w+", u"(John|Mary|James) \\w+", u"(John|Mary|James) \\w+"},
      {"WINDOW, i", u"WINDOW", u"WINDOW", true},
      {"^ +#\\w+, m", u"^ +#\\w+", u"^ +#\\w+", false, true},
      {"literal, rare pair", u"Scotland Yard", u"Scotland Yard"},
      {"\\w+ing\\b", u"\\w+ing\\b", u"\\w+ing\\b"},
      {"links, i m", cLinks, cLinks, true, true},
  };
  Header("more searches");
  for (const Pattern& p : others)
    if (wanted(p.name)) TimeRow(p, text, 5, onlyOwn, false);

  // Line by line, as the editor looks for links in the lines it paints: one
  // object, a short input each time.
  std::vector<std::u16string> textLines;
  for (size_t from = 0; from < text.size();) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    textLines.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  const Pattern perLine[] = {{"links, i m", cLinks, cLinks, true, true}, {"word", u"window", u"window"}};
  std::printf("\nline by line (%zu lines, ms for the whole text, best of 5):\n", textLines.size());
  for (const Pattern& p : perLine) {
    if (!wanted(p.name)) continue;
    TKwRegExpr re;
    re.SetModifier(1, p.caseless);
    re.SetModifier(5, p.multiLine);
    re.SetExpression(p.own);
    long n = 0;
    double t = Seconds(
        [&] {
          n = 0;
          for (const std::u16string& line : textLines)
            if (re.Exec(line)) {
              do ++n;
              while (re.ExecNext());
            }
        },
        5);
    std::printf("  %-22s %10.2f (%7ld)\n", p.name, t * 1e3, n);
  }

  // Backtracking that explodes: the whole search must stop within its step
  // budget (reported as -1016) or finish; PCRE2 reports -47 at its match limit.
  std::u16string xs, lines, json, as;
  for (int i = 0; i < 20; ++i) xs += std::u16string(24, u'x') + u"z";
  xs += u"y";  // the required unit is there, after the last run
  for (int i = 0; i < 40; ++i) lines += u"alpha beta gamma delta epsilon!\n";
  json = u"{";
  while (json.size() < 238'000) {
    json += u"\"key" + FromUtf8(std::to_string(json.size())) + u"\": {\"Name\": \"value\", \"list\": [1, 2, 3]}, ";
  }
  json += u"\"end\": 0}";
  as.assign(100'000, u'a');
  std::u16string ac = std::u16string(1000, u'a') + u"cb";
  const struct {
    Pattern p;
    const std::u16string* input;
  } hard[] = {
      {{"(x+x+)+y", u"(x+x+)+y", u"(x+x+)+y"}, &xs},
      {{"^(\\w+\\s?)+$, m", u"^(\\w+\\s?)+$", u"^(\\w+\\s?)+$", false, true}, &lines},
      {{"name.*missing, i", u"name.*missing", u"name.*missing", true}, &json},
      {{"a.*b, i", u"a.*b", u"a.*b", true}, &as},
      {{"(a+)+b", u"(a+)+b", u"(a+)+b"}, &ac},
  };
  Header("pathological (target: 1016 or finished, within 1 s; best of 1)");
  for (const auto& h : hard)
    if (wanted(h.p.name)) TimeRow(h.p, *h.input, 1, onlyOwn, true);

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
  std::printf("\nwhole-input matches over %zu units (ms, best of 3):\n", n);
  for (const auto& l : longs) {
    if (!wanted(l.name)) continue;
    std::u16string input = *l.input + l.tail;
    TKwRegExpr re;
    re.SetExpression(l.pattern);
    int len = -1;
    double t = Seconds([&] { len = re.Exec(input) ? re.GetMatchLen(0) : -1; }, 3);
    std::printf("  %-14s %8.1f ms, match length %d\n", l.name, t * 1e3, len);
  }
  return 0;
}
