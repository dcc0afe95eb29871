// Test helper: restores the string procedure settings when a test ends, so
// tests that change them do not leak into others.
#pragma once

#include "text/string_settings.h"

namespace palimpa {

class StringSettingsGuard {
 public:
  StringSettingsGuard() = default;
  StringSettingsGuard(const StringSettingsGuard&) = delete;
  StringSettingsGuard& operator=(const StringSettingsGuard&) = delete;
  ~StringSettingsGuard() {
    MaxTabColumn = Saved.MaxTab;
    FullWidthCharPercent = Saved.FullWidth;
    SpecialCharPercentSmall = Saved.Small;
    SpecialCharPercentLarge = Saved.Large;
    MinWrapWidth = Saved.MinWrap;
    ExtraSpecialChars = Saved.Extra;
    WrapPunctuation = Saved.Punctuation;
    ShowUnprintable = Saved.Unprintable;
    UnprintableReplacement = Saved.Replacement;
  }

 private:
  struct {
    int MaxTab = MaxTabColumn;
    int FullWidth = FullWidthCharPercent;
    int Small = SpecialCharPercentSmall;
    int Large = SpecialCharPercentLarge;
    int MinWrap = MinWrapWidth;
    std::u16string Extra = ExtraSpecialChars;
    std::u16string Punctuation = WrapPunctuation;
    bool Unprintable = ShowUnprintable;
    char16_t Replacement = UnprintableReplacement;
  } Saved;
};

}  // namespace palimpa
