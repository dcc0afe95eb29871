// Unit searches over UTF-16 text for TKwRegExpr's start filters: a unit, one
// of two units, a unit of a few ranges, and a literal found by its two rarest
// places. With SSE2 (baseline on x86-64) eight units are compared at a time,
// sixteen when a literal's units fit in bytes or the processor has AVX2;
// elsewhere a plain loop gives the same results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace palimpa {
class TKwRegCharSet;
}

namespace palimpa::regex_detail {

// Index of the first unit in in[from, len) equal to a (or b), len when none.
int32_t FindUnit(const char16_t* in, int32_t from, int32_t len, char16_t a);
int32_t FindEitherUnit(const char16_t* in, int32_t from, int32_t len, char16_t a, char16_t b);

// How often a unit turns up in text, roughly (0 = rare, 255 = space): the
// literal search compares at its two rarest places.
int UnitFrequency(char16_t c);

// A unit set of at most cMaxRanges ranges, searched by range tests; ASCII
// letters in both cases count once.
class TKwRegRangeScan {
 public:
  static constexpr int cMaxRanges = 6;
  // False (and unusable) when the set is empty, whole or has more ranges.
  bool Build(const TKwRegCharSet& set);
  bool Usable() const { return count_ > 0; }
  // Index of the first member in in[from, len), len when none.
  int32_t Find(const char16_t* in, int32_t from, int32_t len) const;
  // Index of the first non-member in in[from, len), len when none (an
  // unusable scan has no members).
  int32_t FindOutside(const char16_t* in, int32_t from, int32_t len) const;
  bool Has(char16_t c) const;

 private:
  int count_ = 0;
  char16_t lo_[cMaxRanges] = {};
  char16_t span_[cMaxRanges] = {};  // hi - lo
  bool fold_[cMaxRanges] = {};      // tested on the unit with 0x20 or-ed in

 public:
  // lo_, span_ and fold_'s 0x20 of each range, eight times over, as the
  // vector tests load them.
  using Lanes = char16_t[3][8];

 private:
  Lanes lanes_[cMaxRanges] = {};
};

// A literal each of whose places accepts one unit or two (a case-insensitive
// place: the unit and its case-inverted form, exactly as the matcher tests).
class TKwRegLiteralScan {
 public:
  // units and alternates have the same length; a place with no alternate
  // holds its unit twice.
  void Build(std::u16string_view units, std::u16string_view alternates);
  void Clear();
  bool Empty() const { return units_.empty(); }
  int32_t Length() const { return static_cast<int32_t>(units_.size()); }
  // Start of the first occurrence in in[from, len), len when none. wide:
  // 256-bit compares where the processor has them (off, the 128-bit search
  // runs everywhere, as tests check it).
  int32_t Find(const char16_t* in, int32_t from, int32_t len, bool wide = true) const;
  // Start of the last occurrence in in[from, len), -1 when none.
  int32_t FindLast(const char16_t* in, int32_t from, int32_t len) const;
  // A rare place: a unit v fits when (v | orMask) == value or v == other
  // (orMask 0x20 folds an ASCII letter).
  struct Place {
    int32_t offset = 0;
    char16_t orMask = 0, value = 0, other = 0;
  };

  // Whether the literal stands at `at` (at + Length() <= len).
  bool At(const char16_t* in, int32_t at) const {
    for (size_t j = 0; j < units_.size(); ++j)
      if (in[at + j] != units_[j] && in[at + j] != alts_[j]) return false;
    return true;
  }

 private:
  std::u16string units_, alts_;
  Place rare_[2];  // the two rarest places, tested first; by offset
  // Both rare places test only units below U+0100, so the search may pack
  // the input into bytes before comparing.
  bool packable_ = false;
  Place MakePlace(int32_t offset) const;
};

}  // namespace palimpa::regex_detail
