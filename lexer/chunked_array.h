// An array stored in fixed-size blocks: appending never moves or copies the
// elements already stored, so a list of millions of tokens grows without the
// doubling peaks of one contiguous buffer. Middle inserts and erases shift
// elements (rare in the lexer engine: results grow and shrink at the end).
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

namespace palimpa {

template <class T, int ABlockBits = 12>
class TChunkedArray {
 public:
  static constexpr size_t cBlockSize = size_t{1} << ABlockBits;

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }

  T& operator[](size_t i) {
    assert(i < FSize);
    return FBlocks[i >> ABlockBits][i & (cBlockSize - 1)];
  }
  const T& operator[](size_t i) const {
    assert(i < FSize);
    return FBlocks[i >> ABlockBits][i & (cBlockSize - 1)];
  }
  T& back() { return (*this)[FSize - 1]; }
  const T& back() const { return (*this)[FSize - 1]; }

  void push_back(const T& AValue) {
    if ((FSize >> ABlockBits) >= FBlocks.size()) FBlocks.push_back(std::make_unique_for_overwrite<T[]>(cBlockSize));
    ++FSize;
    back() = AValue;
  }

  // Drops elements from the end; blocks beyond the new size are freed, keeping
  // one spare block so that a cut followed by re-parsing does not churn.
  void truncate(size_t ANewSize) {
    if (ANewSize >= FSize) return;
    FSize = ANewSize;
    size_t needed = (FSize + cBlockSize - 1) >> ABlockBits;
    if (FBlocks.size() > needed + 1) FBlocks.resize(needed + 1);
  }
  void clear() {
    FSize = 0;
    FBlocks.clear();
  }

  void insert(size_t AIndex, const T& AValue) {
    assert(AIndex <= FSize);
    push_back(AValue);
    for (size_t i = FSize - 1; i > AIndex; --i) (*this)[i] = (*this)[i - 1];
    (*this)[AIndex] = AValue;
  }
  void erase(size_t AIndex) {
    assert(AIndex < FSize);
    for (size_t i = AIndex; i + 1 < FSize; ++i) (*this)[i] = (*this)[i + 1];
    truncate(FSize - 1);
  }

  // Bytes held by the element blocks.
  size_t MemoryUsed() const { return FBlocks.size() * cBlockSize * sizeof(T); }

 private:
  std::vector<std::unique_ptr<T[]>> FBlocks;
  size_t FSize = 0;
};

}  // namespace palimpa
