// TvdTagSet: the tags of a block-rule condition as a set of UTF-16 strings,
// looked up once per token. An open-addressing table with an inline hash,
// behind filters on the key lengths and first units that turn most tokens
// away unhashed. No lookup allocates: ASCII case folding is done while
// hashing and comparing.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

class TvdTagSet {
 public:
  void Clear() {
    FKeys.clear();
    FSlots.clear();
    FLengths = 0;
    FFirst.reset();
    FFirstNonAscii = false;
  }
  // Keys are stored as given; a folding lookup expects them upper-cased.
  void Insert(std::u16string AKey);
  bool Empty() const { return FKeys.empty(); }
  // False when no key has the length and first unit of a text (the first
  // filters of Contains).
  bool MayContain(size_t ALength, char16_t AFirst, bool AFoldAscii) const {
    if (FSlots.empty() || !((FLengths >> LengthBit(ALength)) & 1u)) return false;
    return ALength == 0 || MayStartWith(AFoldAscii ? Fold(AFirst) : AFirst);
  }
  // AFoldAscii: a-z in AText compare as A-Z.
  bool Contains(std::u16string_view AText, bool AFoldAscii) const {
    if (FSlots.empty() || !((FLengths >> LengthBit(AText.size())) & 1u)) return false;
    if (!AText.empty() && !MayStartWith(AFoldAscii ? Fold(AText[0]) : AText[0])) return false;
    const uint32_t mask = static_cast<uint32_t>(FSlots.size() - 1);
    for (uint32_t i = Hash(AText, AFoldAscii) & mask;; i = (i + 1) & mask) {
      const int32_t k = FSlots[i];
      if (k < 0) return false;
      if (Equal(FKeys[static_cast<size_t>(k)], AText, AFoldAscii)) return true;
    }
  }

 private:
  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
  // Lengths from 63 on share the last bit.
  static unsigned LengthBit(size_t ALen) { return ALen < 63 ? static_cast<unsigned>(ALen) : 63u; }
  static uint32_t Hash(std::u16string_view AText, bool AFold) {
    uint32_t h = 2166136261u;  // FNV-1a over the units
    for (char16_t c : AText) h = (h ^ (AFold ? Fold(c) : c)) * 16777619u;
    return h;
  }
  static bool Equal(const std::u16string& AKey, std::u16string_view AText, bool AFold) {
    if (AKey.size() != AText.size()) return false;
    for (size_t i = 0; i < AText.size(); ++i)
      if (AKey[i] != (AFold ? Fold(AText[i]) : AText[i])) return false;
    return true;
  }
  void Rehash();
  bool MayStartWith(char16_t c) const { return c < 128 ? FFirst[c] : FFirstNonAscii; }

  std::vector<std::u16string> FKeys;
  // Indexes into FKeys, -1 for a free slot; a power of two in size, at most
  // half full so that every probe ends.
  std::vector<int32_t> FSlots;
  // Bit n set when some key has length n (see LengthBit).
  uint64_t FLengths = 0;
  // First units of the non-empty keys: most tokens fail here, unhashed.
  std::bitset<128> FFirst;
  bool FFirstNonAscii = false;
};

}  // namespace palimpa
