// INI files as lists of lines per section.
#include "platform/base/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>

#include "platform/base/ascii_text.h"
#include "platform/base/file_access.h"

namespace palimpa {

namespace {

// Stripped by LoadText, which notes it in FBom, and put back by ToText, so a file keeps its mark
// through a rewrite.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Blanks and tabs at both ends. The result is a view into S, so the text behind S must outlive it.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  return S;
}

// Both sides are trimmed first, so " Lexer " and "lexer" are the same name.
bool SameName(std::string_view A, std::string_view B) { return SameTextAscii(Trim(A), Trim(B)); }

// A name or value with its line breaks made blanks, so one call writes one line.
std::string OneLine(std::string_view S) {
  std::string r(S);
  // The length stays the same: CR LF becomes two blanks.
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

// AName is set only when the result is true, and is a view into ALine. Text behind the "]" is
// accepted: "[a] ; note" gives "a", and "[]" is a header with an empty name.
bool IsSectionHeader(std::string_view ALine, std::string_view& AName) {
  const std::string_view t = Trim(ALine);
  if (t.size() < 2 || t.front() != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  AName = Trim(t.substr(1, close - 1));
  return true;
}

}  // namespace

// Raw takes the line in any case, which is what lets ToText reproduce it. An empty Key marks a
// blank line, a comment, a line without "=" or one with nothing before it; lookups pass over
// those.
TIniFile::TLine TIniFile::ParseLine(std::string_view ALine) {
  TLine l{std::string(ALine), {}};
  const std::string_view t = Trim(ALine);
  // Without this test "; size=1" would become a key named "; size".
  if (t.empty() || t.front() == ';' || t.front() == '#') return l;
  // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
  const size_t eq = ALine.find('=');
  if (eq == std::string_view::npos) return l;
  l.Key = std::string(Trim(ALine.substr(0, eq)));
  return l;
}

void TIniFile::LoadFile(const std::string& APath) {
  struct stat st;
  // Only ENOENT counts as missing. After another stat error the read below is still tried, so that
  // failure is not taken for an empty file.
  if (::stat(APath.c_str(), &st) != 0 && errno == ENOENT) {
    *this = TIniFile();
    return;
  }
  LoadText(ReadWholeFile(APath));
}

void TIniFile::LoadText(std::string_view AText) {
  *this = TIniFile();
  // The mark has to go before the lines are split, or a "[name]" on the first line would not start
  // with its bracket.
  if (AText.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    FBom = true;
    AText.remove_prefix(kUtf8Bom.size());
  }
  // The first line end found is used for the whole file when it is written, so a file with mixed
  // line ends comes out uniform. Without one, FLineEnd keeps its default "\n".
  const size_t firstEnd = AText.find_first_of("\r\n");
  if (firstEnd != std::string_view::npos)
    FLineEnd = AText.substr(firstEnd, 2) == "\r\n" ? "\r\n" : std::string(1, AText[firstEnd]);
  size_t p = 0;
  while (p < AText.size()) {
    size_t e = AText.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = AText.size();
    const std::string_view line = AText.substr(p, e - p);
    std::string_view name;
    if (IsSectionHeader(line, name)) {
      // The header line is kept whole beside the trimmed name, so its spacing and anything behind
      // the "]" survive a rewrite.
      FSections.push_back({std::string(line), std::string(name), {}, false});
    } else if (const std::string_view t = Trim(line); !t.empty() && t.front() == '[') {
      // "[name" without its "]": the keys after it were meant for a section
      // of their own, so they belong to none (and to no earlier one).
      FSections.push_back({std::string(line), {}, {}, true});
    } else if (FSections.empty()) {
      // Keys up here are parsed like others but no lookup reaches them, since FindKey searches a
      // section's lines.
      FPreamble.push_back(ParseLine(line));
    } else {
      FSections.back().Lines.push_back(ParseLine(line));
    }
    p = e;
    // CR LF is stepped over as one line end, or an empty line would appear after each line. For
    // "a\r\nb" p goes from 0 to 3. A line end that closes the text adds no empty line, as the loop
    // stops there.
    if (p < AText.size()) p += AText.substr(p, 2) == "\r\n" ? 2 : 1;
  }
}

// The pointer leads into FSections and is good until sections are added or removed.
const TIniFile::TSection* TIniFile::FindSection(std::string_view ASection) const {
  for (const TSection& s : FSections)
    if (!s.Broken && SameName(s.Name, ASection)) return &s;
  return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view ASection) {
  return const_cast<TSection*>(static_cast<const TIniFile*>(this)->FindSection(ASection));
}

// Takes the first match. Lines with an empty Key are skipped, so an empty AKey finds nothing.
const TIniFile::TLine* TIniFile::FindKey(const TSection& ASection, std::string_view AKey) {
  for (const TLine& l : ASection.Lines)
    if (!l.Key.empty() && SameName(l.Key, AKey)) return &l;
  return nullptr;
}

bool TIniFile::SectionExists(std::string_view ASection) const { return FindSection(ASection) != nullptr; }

bool TIniFile::ValueExists(std::string_view ASection, std::string_view AKey) const {
  const TSection* s = FindSection(ASection);
  return s && FindKey(*s, AKey);
}

std::string TIniFile::ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
  const TSection* s = FindSection(ASection);
  const TLine* l = s ? FindKey(*s, AKey) : nullptr;
  if (!l) return std::string(ADefault);
  // A line with a Key has an "=" in Raw, so find succeeds here. "a = b = c" gives "b = c", and
  // "a=" gives an empty text, not the default.
  return std::string(Trim(std::string_view(l->Raw).substr(l->Raw.find('=') + 1)));
}

// Takes the sign, then the base prefix, then the digits: "-5" is -5, "$FF" is 255, "0x10" is 16.
// An absent key reads as an empty text and ends at the default.
int64_t TIniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int64_t ADefault) const {
  const std::string text = ReadString(ASection, AKey, "");
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  // Read as unsigned, so that the magnitude of INT64_MIN, one more than INT64_MAX, still fits.
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  // from_chars stops at the first character it cannot use, so "12abc" is refused by comparing end
  // with the end of the text.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return ADefault;
  // Hexadecimal texts are bit patterns ("$80000005"), decimal ones must fit.
  if (base == 10 && v > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX))) return ADefault;
  // Negating in unsigned arithmetic avoids overflow for INT64_MIN. "$FFFFFFFFFFFFFFFF" comes out
  // as -1.
  return negative ? int64_t(0 - v) : int64_t(v);
}

bool TIniFile::ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const {
  const std::string t = ReadString(ASection, AKey, "");
  if (t == "1" || SameName(t, "true")) return true;
  if (t == "0" || SameName(t, "false")) return false;
  return ADefault;
}

// A key that stands twice is listed twice, though reads see the first one.
std::vector<std::string> TIniFile::ReadSection(std::string_view ASection) const {
  std::vector<std::string> r;
  if (const TSection* s = FindSection(ASection))
    for (const TLine& l : s->Lines)
      if (!l.Key.empty()) r.push_back(l.Key);
  return r;
}

// A section is listed when a lookup of its name leads back to itself, so of "[A]" and a later
// "[a]" only "A" appears.
std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> r;
  for (const TSection& s : FSections)
    if (!s.Broken && FindSection(s.Name) == &s) r.push_back(s.Name);
  return r;
}

void TIniFile::WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue) {
  const std::string key = OneLine(Trim(AKey));
  const std::string value = OneLine(AValue);
  // Tested before the section is looked up, so that an empty key does not leave a new empty
  // section behind.
  if (key.empty()) return;
  TSection* s = FindSection(ASection);
  if (!s) {
    const std::string name = OneLine(Trim(ASection));
    // A blank line before a new section, as people write them.
    if (!FSections.empty() && !FSections.back().Lines.empty() && !Trim(FSections.back().Lines.back().Raw).empty())
      FSections.back().Lines.push_back({"", ""});
    else if (FSections.empty() && !FPreamble.empty() && !Trim(FPreamble.back().Raw).empty())
      FPreamble.push_back({"", ""});
    FSections.push_back({"[" + name + "]", name, {}, false});
    // Taken after push_back, which may move the sections in memory.
    s = &FSections.back();
  }
  for (TLine& l : s->Lines) {
    if (!l.Key.empty() && SameName(l.Key, key)) {
      // What stands before the "=" is kept as written: "Key = 1" set to 2 becomes "Key =2".
      const std::string raw = l.Raw.substr(0, l.Raw.find('=')) + "=" + value;
      // An identical line leaves FModified alone, so SaveIfModified has nothing to write.
      if (raw != l.Raw) {
        l.Raw = raw;
        FModified = true;
      }
      return;
    }
  }
  // After the last key line, so blank lines and comments that lead into the
  // next section stay in front of it.
  size_t at = s->Lines.size();
  while (at > 0 && s->Lines[at - 1].Key.empty()) --at;
  // With "; note" and a blank line in the section, the new key goes between the two.
  if (at == 0) {  // no key yet: before the blank lines that end the section
    at = s->Lines.size();
    while (at > 0 && Trim(s->Lines[at - 1].Raw).empty()) --at;
  }
  s->Lines.insert(s->Lines.begin() + static_cast<std::ptrdiff_t>(at), TLine{key + "=" + value, key});
  FModified = true;
}

void TIniFile::WriteInteger(std::string_view ASection, std::string_view AKey, int64_t AValue) {
  WriteString(ASection, AKey, std::to_string(AValue));
}

void TIniFile::WriteBool(std::string_view ASection, std::string_view AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view ASection) {
  const size_t before = FSections.size();
  // The Broken test matters for an empty ASection, which would otherwise match the empty Name of
  // broken headers.
  std::erase_if(FSections, [&](const TSection& s) { return !s.Broken && SameName(s.Name, ASection); });
  if (FSections.size() != before) FModified = true;
}

// Removes the first line of that name; a later one with the same name is then the one read.
void TIniFile::DeleteKey(std::string_view ASection, std::string_view AKey) {
  TSection* s = FindSection(ASection);
  if (!s) return;
  for (auto it = s->Lines.begin(); it != s->Lines.end(); ++it) {
    if (!it->Key.empty() && SameName(it->Key, AKey)) {
      s->Lines.erase(it);
      FModified = true;
      return;
    }
  }
}

// Every line gets FLineEnd, the last one too, even when the loaded text had none there.
std::string TIniFile::ToText() const {
  std::string r = FBom ? std::string(kUtf8Bom) : std::string();
  auto add = [&](const std::string& ALine) {
    r += ALine;
    r += FLineEnd;
  };
  for (const TLine& l : FPreamble) add(l.Raw);
  for (const TSection& s : FSections) {
    add(s.Header);
    for (const TLine& l : s.Lines) add(l.Raw);
  }
  return r;
}

void TIniFile::SaveFile(const std::string& APath, const TAtomicWriteOptions& AOptions) {
  AtomicWriteFile(APath, ToText(), AOptions);
  // Cleared after the write, so if that throws, the changes still count as unsaved.
  FModified = false;
}

bool TIniFile::SaveIfModified(const std::string& APath, const TAtomicWriteOptions& AOptions) {
  if (!FModified) return false;
  SaveFile(APath, AOptions);
  return true;
}

}  // namespace palimpa
