// TGapArray: a sequence kept in one block with a gap inside it, so that
// removing or inserting at the gap costs what is removed or inserted, and
// moving the gap costs the distance it moves. The flat text buffer keeps its
// text and its line starts in two of these, each with its gap at the last edit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace palimpa {

// Container: std::u16string or std::vector of a trivially copyable type; a
// closed array hands its container out as it is (the text as one string).
template <class Container>
class TGapArray {
 public:
  using T = typename Container::value_type;
  static_assert(std::is_trivially_copyable_v<T>);

  // Element i lies at Head()[i] below GapStart() and at Tail()[i] from it on;
  // both pointers are indexed by the element's position.
  size_t Size() const { return FData.size() - FGapLength; }
  size_t GapStart() const { return FGapStart; }
  size_t GapLength() const { return FGapLength; }
  const T* Head() const { return FData.data(); }
  const T* Tail() const { return FData.data() + FGapLength; }
  T operator[](size_t i) const { return i < FGapStart ? FData[i] : FData[i + FGapLength]; }
  T& operator[](size_t i) { return i < FGapStart ? FData[i] : FData[i + FGapLength]; }

  // Moves the gap to position p (at most Size()). Each element it passes
  // over is replaced by convert(element), for elements whose form depends
  // on their side of the gap.
  template <class Convert>
  void MoveGap(size_t p, Convert convert) {
    p = std::min(p, Size());
    if constexpr (std::is_same_v<Convert, Same>) {
      if (FGapLength == 0) {  // nothing lies between the two sides
        FGapStart = p;
        return;
      }
    }
    // An empty gap moves no element, but those it passes still change form.
    T* d = FData.data();
    if (p < FGapStart) {
      // Elements [p, gap start) go to the end of the gap.
      const size_t n = FGapStart - p;
      if (FGapLength != 0) std::memmove(d + p + FGapLength, d + p, n * sizeof(T));
      ConvertRun(d + p + FGapLength, n, convert);
      Poison(p, std::min(n, FGapLength));
    } else if (p > FGapStart) {
      // Elements after the gap, up to p, go to its start.
      const size_t n = p - FGapStart;
      if (FGapLength != 0) std::memmove(d + FGapStart, d + FGapStart + FGapLength, n * sizeof(T));
      ConvertRun(d + FGapStart, n, convert);
      const size_t stale = std::min(n, FGapLength);
      Poison(p + FGapLength - stale, stale);
    }
    FGapStart = p;
  }
  void MoveGap(size_t p) { MoveGap(p, Same{}); }

  // Makes the gap hold at least n elements, plus a slack so that a run of
  // edits does not grow it each time. Moves the elements after the gap (or
  // all of them into a new block): the one operation that allocates.
  void ReserveGap(size_t n) {
    if (FGapLength >= n) return;
    const size_t size = Size();
    // The block's spare room is taken first when it holds what is asked for:
    // a block filled with a little slack then grows in place instead of
    // being copied whole for its first longer edit.
    const size_t room = FData.capacity() - size;
    const size_t gap = room >= n ? std::min(n + Slack(size), room) : n + Slack(size);
    const size_t tail = size - FGapStart;
    if (size + gap <= FData.capacity()) {
      const size_t oldEnd = FData.size();
      FData.resize(size + gap);
      T* d = FData.data();
      std::memmove(d + FGapStart + gap, d + oldEnd - tail, tail * sizeof(T));
    } else {
      Container grown;
      grown.reserve(size + gap + Slack(size + gap));
      grown.insert(grown.end(), FData.begin(), FData.begin() + static_cast<std::ptrdiff_t>(FGapStart));
      grown.insert(grown.end(), gap, T{});
      grown.insert(grown.end(), FData.end() - static_cast<std::ptrdiff_t>(tail), FData.end());
      FData = std::move(grown);
    }
    FGapLength = gap;
    Poison(FGapStart, FGapLength);
  }

  // The n elements after the gap (n at most the count there) join it.
  void EraseAfterGap(size_t n) {
    n = std::min(n, Size() - FGapStart);
    Poison(FGapStart + FGapLength, n);
    FGapLength += n;
  }
  // Copies n elements into the gap at its start (they come before it) or at
  // its end (they come after it); the gap must hold them (ReserveGap).
  void InsertBeforeGap(const T* p, size_t n) {
    if (n == 0) return;
    std::memcpy(FData.data() + FGapStart, p, n * sizeof(T));
    FGapStart += n;
    FGapLength -= n;
  }
  void InsertAfterGap(const T* p, size_t n) {
    if (n == 0) return;
    FGapLength -= n;
    std::memcpy(FData.data() + FGapStart + FGapLength, p, n * sizeof(T));
  }

  // Moves the gap to the end and drops it: the container then holds exactly
  // the elements, and its spare capacity is where the next gap opens.
  template <class Convert>
  Container& Close(Convert convert) {
    MoveGap(Size(), convert);
    FData.resize(Size());
    FGapLength = 0;
    return FData;
  }
  Container& Close() { return Close(Same{}); }
  bool Closed() const { return FGapLength == 0; }

  // The container itself, for a fill that replaces the whole sequence: what
  // it holds is then meaningless (the gap is forgotten) and is overwritten
  // or cleared by the fill, which ends with Filled().
  Container& Storage() {
    FGapStart = 0;
    FGapLength = 0;
    return FData;
  }
  void Filled() { FGapStart = FData.size(); }
  void Assign(Container data) {
    FData = std::move(data);
    FGapStart = FData.size();
    FGapLength = 0;
  }
  void Clear() {
    FData.clear();
    FGapStart = 0;
    FGapLength = 0;
  }

 private:
  struct Same {
    T operator()(T v) const { return v; }
  };

  template <class Convert>
  static void ConvertRun(T* p, size_t n, Convert& convert) {
    if constexpr (!std::is_same_v<Convert, Same>)
      for (size_t i = 0; i < n; ++i) p[i] = convert(p[i]);
  }

  // With assertions on, what the gap leaves behind is overwritten, so that a
  // read that strays into the gap shows in tests instead of finding a stale
  // copy of the text that was there.
  void Poison([[maybe_unused]] size_t from, [[maybe_unused]] size_t n) {
#ifndef NDEBUG
    std::fill_n(FData.data() + from, n, static_cast<T>(~T{}));
#endif
  }

  // A gap of 1/64 of the size more than asked for (1.5 M units on 100 M):
  // a few hundred kilobytes of idle memory against growing it on every edit.
  static size_t Slack(size_t size) { return size / 64 + 64; }

  // Invariants: FGapStart <= Size(); FData[FGapStart, FGapStart + FGapLength)
  // is the gap, its content meaningless.
  Container FData;
  size_t FGapStart = 0;
  size_t FGapLength = 0;
};

}  // namespace palimpa
