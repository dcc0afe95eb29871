// The lexer engine's own containers: binary search with "last item before the
// key" misses, a list sorted by an integer key, a list of disjoint integer
// ranges with a last-found cache, and a string list with its own delimiter and
// case rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/chunked_array.h"

namespace palimpa {

// Binary search over ACount items. ACompare(i) is negative when item i lies
// before the key, positive when after it, 0 on a match. On a miss AIndex names
// the last item before the key (-1 when the key lies before all items).
template <class TCompare>
bool QuickSearch(int ACount, TCompare&& ACompare, int& AIndex) {
  if (ACount <= 0) {
    AIndex = -1;
    return false;
  }
  int lo = 0, hi = ACount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = ACompare(mid);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid - 1;
    } else {
      AIndex = mid;
      return true;
    }
  }
  AIndex = lo;
  if (AIndex >= ACount) AIndex = ACount - 1;
  if (AIndex >= 0 && ACompare(AIndex) > 0) --AIndex;
  return false;
}

class TSortedItem {
 public:
  virtual ~TSortedItem() = default;
  virtual int GetKey() const = 0;
};

// Items sorted by GetKey(). An owning list frees its items when they are
// deleted or cleared; a plain list only forgets them.
template <class T>
class TSortedList {
 public:
  explicit TSortedList(bool AOwnObjects) : FOwnObjects(AOwnObjects) {}
  TSortedList(const TSortedList&) = delete;
  TSortedList& operator=(const TSortedList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  T* Items(int i) const { return (i >= 0 && i < Count()) ? FItems[i].get() : nullptr; }
  T* operator[](int i) const { return Items(i); }
  T* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

  void Delete(int i) {
    if (i >= 0 && i < Count()) FItems.erase(FItems.begin() + i);
  }
  void Clear() { FItems.clear(); }
  // Removes the item without freeing it, whatever the ownership (for plain lists).
  bool Remove(const T* AItem) {
    for (int i = Count() - 1; i >= 0; --i) {
      if (FItems[i].get() == AItem) {
        if (!FOwnObjects) FItems[i].release();
        FItems.erase(FItems.begin() + i);
        return true;
      }
    }
    return false;
  }

  // Index of an item with key AKey, else of the last item with a smaller key,
  // else -1.
  int PriorAt(int AKey) const {
    int idx = -1;
    QuickSearch(
        Count(), [&](int i) { return Cmp(FItems[i]->GetKey(), AKey); }, idx);
    return idx;
  }

  // Inserts after the item that the search finds among equal keys; appends
  // when the item's key is not below the last key.
  int Add(std::unique_ptr<T> AItem) { return Insert(AItem.release()); }
  // For plain (non-owning) lists.
  int Add(T* AItem) { return Insert(AItem); }

  bool OwnsObjects() const { return FOwnObjects; }

 private:
  struct TDeleter {
    bool Owns = true;
    void operator()(T* p) const {
      if (Owns) delete p;
    }
  };
  static int Cmp(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

  int Insert(T* AItem) {
    std::unique_ptr<T, TDeleter> p(AItem, TDeleter{FOwnObjects});
    if (!FItems.empty() && FItems.back()->GetKey() > AItem->GetKey()) {
      const int i = PriorAt(AItem->GetKey()) + 1;
      FItems.insert(FItems.begin() + i, std::move(p));
      return i;
    }
    FItems.push_back(std::move(p));
    return Count() - 1;
  }

  bool FOwnObjects;
  std::vector<std::unique_ptr<T, TDeleter>> FItems;
};

// A range of 0-based offsets, EndPos exclusive.
struct TRange {
  int32_t StartPos = 0;
  int32_t EndPos = 0;
  int GetKey() const { return StartPos; }
};

// Ranges sorted by StartPos that never overlap. With AUnionSiblings, ranges
// that only touch are merged too. T is TRange or a record derived from it,
// stored by value.
template <class T>
class TRangeListT {
 public:
  explicit TRangeListT(bool AUnionSiblings) : FUnionSiblings(AUnionSiblings) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  const T& Items(int i) const { return FItems[static_cast<size_t>(i)]; }
  T& Items(int i) { return FItems[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return Items(i); }
  T& operator[](int i) { return Items(i); }
  const T& Last() const { return FItems.back(); }
  void Delete(int i) {
    if (i >= 0 && i < Count()) FItems.erase(static_cast<size_t>(i));
  }
  void Clear() {
    FItems.clear();
    FLastFound = 0;
  }

  // Index of the range holding APos, else of the last range ending at or
  // before it, -1 when APos lies before all ranges.
  int RangeAt(int APos) const {
    const int n = Count();
    const int L = FLastFound;
    if (L >= 0 && L < n - 1 && FItems[L].StartPos <= APos) {
      if (FItems[L + 1].StartPos > APos) return L;
      if (L >= n - 2 || FItems[L + 2].StartPos > APos) return L + 1;
    }
    int idx = -1;
    QuickSearch(
        n,
        [&](int i) {
          const T& r = FItems[static_cast<size_t>(i)];
          if (APos < r.StartPos) return 1;
          if (APos >= r.EndPos) return -1;
          return 0;
        },
        idx);
    FLastFound = idx;
    return idx;
  }

  // The range holding APos, else the first range after it, else -1.
  int NextAt(int APos) const {
    const int i = RangeAt(APos);
    if (i == -1) return Count() > 0 ? 0 : -1;
    if (APos < FItems[i].EndPos) return i;
    if (i < Count() - 1) return i + 1;
    return -1;
  }

  // Adds ARange, merging it with the ranges it reaches; returns the index of
  // the range that covers it.
  int Add(const T& ARange) {
    const int n = Count();
    if (n == 0 || FItems.back().EndPos < ARange.StartPos ||
        (!FUnionSiblings && FItems.back().EndPos == ARange.StartPos && FItems.back().StartPos < ARange.StartPos)) {
      FItems.push_back(ARange);
      return n;
    }
    int i = RangeAt(ARange.StartPos);
    FItems.insert(static_cast<size_t>(i + 1), ARange);
    if (i != -1 && Reaches(FItems[i].EndPos, ARange.StartPos))
      i = Merge(i);
    else
      i = i + 1;
    while (i + 1 < Count() && Reaches(FItems[i].EndPos, FItems[i + 1].StartPos)) i = Merge(i);
    return i;
  }

  int Merge(int i) {
    if (FItems[i + 1].EndPos > FItems[i].EndPos) FItems[i].EndPos = FItems[i + 1].EndPos;
    FItems.erase(static_cast<size_t>(i + 1));
    return i;
  }

  // Removes the range at or after APos and all later ones, moving them into
  // ACopyTo when given; returns where re-parsing has to start.
  int ClearFromPos(int APos, TRangeListT* ACopyTo = nullptr) {
    const int i = NextAt(APos);
    if (i == -1) return APos;
    if (FItems[i].StartPos < APos) APos = FItems[i].StartPos;
    if (ACopyTo) {
      ACopyTo->Clear();
      for (int k = i; k < Count(); ++k) ACopyTo->FItems.push_back(FItems[k]);
    }
    FItems.truncate(static_cast<size_t>(i));
    if (FLastFound >= i) FLastFound = 0;
    return APos;
  }

  bool UnionSiblings() const { return FUnionSiblings; }
  size_t MemoryUsed() const { return FItems.MemoryUsed(); }

 private:
  bool Reaches(int AEnd, int AStart) const { return FUnionSiblings ? AEnd >= AStart : AEnd > AStart; }

  TChunkedArray<T> FItems;
  bool FUnionSiblings;
  mutable int FLastFound = 0;
};

using TRangeList = TRangeListT<TRange>;

enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

// A list of 8-bit (UTF-8) strings with its own delimiter and case rule.
// Comparison is ordinal, or ordinal after ASCII upper-casing when not
// CaseSensitive.
class TzStringList {
 public:
  char Delimiter = 0;

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int i) const { return FItems[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return Strings(i); }
  const std::vector<std::string>& Items() const { return FItems; }

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  TDuplicates Duplicates = dupIgnore;

  // Appends, or inserts at the sorted place when Sorted (dupIgnore skips an
  // equal string, dupError raises). Returns the index, -1 when skipped.
  int Add(std::string S);
  void Delete(int i);
  void Clear() { FItems.clear(); }
  int IndexOf(std::string_view S) const;

  int Compare(std::string_view A, std::string_view B) const;
  void Sort();
  // Binary search; AIndex is the match (the first of equal strings with
  // dupAccept) or the insertion point.
  bool Find(std::string_view S, int& AIndex) const;

  // Fills the list from AText: the delimiter and runs of characters 1 to 32
  // separate items; the text ends at its first NUL.
  void SetDelimitedText(std::string_view AText);
  // Items joined by line feeds.
  std::string Text() const;

 private:
  std::vector<std::string> FItems;
  bool FCaseSensitive = false;
  bool FSorted = false;
};

}  // namespace palimpa
