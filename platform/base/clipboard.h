// The clipboard: plain text plus private formats identified by name, all set
// in one operation so that an old private marker never survives a new copy.
#pragma once

#include <optional>
#include <string>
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
  // Replaces the whole content by AText and the given private formats.
  virtual void SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats = {}) = 0;
  virtual bool HasFormat(const std::string& AName) const = 0;
  virtual std::optional<std::string> FormatData(const std::string& AName) const = 0;
  virtual void Clear() = 0;
};

// A clipboard inside the process, for tests and for code without a desktop.
class TMemoryClipboard final : public TClipboard {
 public:
  bool HasText() const override { return FHasText; }
  std::u16string AsText() const override { return FText; }
  void SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats = {}) override {
    FText = AText;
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
