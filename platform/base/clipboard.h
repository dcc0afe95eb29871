// The clipboard: plain text plus private formats identified by name, all set
// in one operation so that an old private marker never survives a new copy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace palimpa {

// One private format: its name (for example a MIME-style type) and its bytes.
struct TClipboardFormat {
  std::string Name;
  std::string Data;
};

class TClipboard {
 public:
  virtual ~TClipboard() = default;
  virtual bool HasText() const = 0;
  virtual std::u16string AsText() const = 0;
  // Hands the text (empty without any) to AReader for the length of the
  // call, without a copy where the clipboard keeps it as UTF-16: pasting a
  // big text then costs no second one.
  virtual void ReadText(const std::function<void(std::u16string_view)>& AReader) const { AReader(AsText()); }
  // Replaces the whole content by AText and the given private formats.
  virtual void SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats = {}) = 0;
  // The same, keeping the string itself where the clipboard can: copying a
  // big text then costs no second copy of it.
  virtual void TakeText(std::u16string&& AText, const std::vector<TClipboardFormat>& AFormats = {}) {
    SetText(AText, AFormats);
  }
  virtual bool HasFormat(const std::string& AName) const = 0;
  virtual std::optional<std::string> FormatData(const std::string& AName) const = 0;
  virtual void Clear() = 0;
};

// A clipboard inside the process, for tests and for code without a desktop.
class TMemoryClipboard final : public TClipboard {
 public:
  bool HasText() const override { return FHasText; }
  std::u16string AsText() const override { return FText; }
  void ReadText(const std::function<void(std::u16string_view)>& AReader) const override { AReader(FText); }
  void SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats = {}) override {
    TakeText(std::u16string(AText), AFormats);
  }
  void TakeText(std::u16string&& AText, const std::vector<TClipboardFormat>& AFormats = {}) override {
    FText = std::move(AText);
    FHasText = true;
    FFormats = AFormats;
  }
  bool HasFormat(const std::string& AName) const override { return Find(AName) != nullptr; }
  std::optional<std::string> FormatData(const std::string& AName) const override {
    if (const TClipboardFormat* F = Find(AName)) return F->Data;
    return std::nullopt;
  }
  void Clear() override {
    FText.clear();
    FHasText = false;
    FFormats.clear();
  }

 private:
  const TClipboardFormat* Find(const std::string& AName) const {
    for (const TClipboardFormat& F : FFormats)
      if (F.Name == AName) return &F;
    return nullptr;
  }
  std::u16string FText;
  bool FHasText = false;
  std::vector<TClipboardFormat> FFormats;
};

}  // namespace palimpa
