// The string list of the lexer engine.
#include "lexer/sorted_lists.h"

#include <algorithm>
#include <stdexcept>

namespace palimpa {

namespace {
// Bytes outside a to z pass unchanged, so multi-byte UTF-8 sequences compare byte by byte.
inline unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace

void TzStringList::SetCaseSensitive(bool AValue) {
  if (AValue == FCaseSensitive) return;
  FCaseSensitive = AValue;
  // The case rule defines the order that Find() relies on, so a sorted list must be sorted again.
  if (FSorted) Sort();
}

void TzStringList::SetSorted(bool AValue) {
  if (AValue == FSorted) return;
  FSorted = AValue;
  // Duplicates already in the list stay, and turning sorting off keeps the current order.
  if (FSorted) Sort();
}

int TzStringList::Compare(std::string_view A, std::string_view B) const {
  if (FCaseSensitive) {
    const int c = A.compare(B);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = AsciiUpper(static_cast<unsigned char>(A[i]));
    const unsigned char b = AsciiUpper(static_cast<unsigned char>(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // With an equal common part the shorter string comes first, so "ab" precedes "abc".
  return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

void TzStringList::Sort() {
  // Stability keeps strings that differ only in case in their earlier order when case is ignored.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
}

// Needs a list sorted under the current case rule, since it halves the range by Compare().
bool TzStringList::Find(std::string_view S, int& AIndex) const {
  bool result = false;
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const int i = (lo + hi) / 2;
    const int c = Compare(FItems[static_cast<size_t>(i)], S);
    if (c < 0) {
      lo = i + 1;
    } else {
      hi = i - 1;
      if (c == 0) {
        result = true;
        // Setting lo above hi ends the search at this match. With dupAccept it goes on to the left
        // instead: for "b" in a, b, b, c it hits index 1, then moves lo from 0 to 1 and returns 1.
        if (Duplicates != dupAccept) lo = i;
      }
    }
  }
  AIndex = lo;
  return result;
}

int TzStringList::Add(std::string S) {
  if (!FSorted) {
    FItems.push_back(std::move(S));
    return Count() - 1;
  }
  int idx = 0;
  if (Find(S, idx)) {
    if (Duplicates == dupIgnore) return -1;
    if (Duplicates == dupError) throw std::runtime_error("String list does not allow duplicates");
  }
  // On a miss idx is the insertion point; with dupAccept a new string goes before its equals.
  FItems.insert(FItems.begin() + idx, std::move(S));
  return idx;
}

void TzStringList::Delete(int i) {
  if (i >= 0 && i < Count()) FItems.erase(FItems.begin() + i);
}

int TzStringList::IndexOf(std::string_view S) const {
  if (FSorted) {
    int idx = 0;
    return Find(S, idx) ? idx : -1;
  }
  // Without sorting only a linear scan is valid; it returns the first match under the case rule.
  for (int i = 0; i < Count(); ++i)
    if (Compare(FItems[static_cast<size_t>(i)], S) == 0) return i;
  return -1;
}

void TzStringList::SetDelimitedText(std::string_view AText) {
  Clear();
  const size_t nul = AText.find('\0');
  if (nul != std::string_view::npos) AText = AText.substr(0, nul);
  const auto isBlank = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
  };
  size_t p = 0;
  const size_t n = AText.size();
  while (p < n && isBlank(AText[p])) ++p;
  // With a comma as delimiter, "a, b,," gives "a", "b" and two empty items. Each goes through
  // Add(), so a sorted list reorders them and applies its duplicate rule.
  while (p < n) {
    const size_t start = p;
    while (p<n&& static_cast<unsigned char>(AText[p])> 32 && AText[p] != Delimiter) ++p;
    Add(std::string(AText.substr(start, p - start)));
    while (p < n && isBlank(AText[p])) ++p;
    if (p < n && AText[p] == Delimiter) {
      // The loop ends after a final delimiter, so the empty item behind it is added here.
      if (p + 1 >= n) Add(std::string());
      ++p;
      while (p < n && isBlank(AText[p])) ++p;
    }
  }
}

std::string TzStringList::Text() const {
  std::string s;
  for (const auto& item : FItems) {
    s += item;
    // The last item gets a line feed too, while an empty list gives an empty string.
    s += '\n';
  }
  return s;
}

}  // namespace palimpa
