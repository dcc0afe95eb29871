// The desktop clipboard through Qt: text and private formats as one
// QMimeData, so a copy replaces everything that was there.
#pragma once

#include "platform/base/clipboard.h"

namespace palimpa {

class TQtClipboard final : public TClipboard {
 public:
  bool HasText() const override;
  std::u16string AsText() const override;
  void ReadText(const std::function<void(std::u16string_view)>& AReader) const override;
  void SetText(const std::u16string& AText, const std::vector<TClipboardFormat>& AFormats = {}) override;
  void TakeText(std::u16string&& AText, const std::vector<TClipboardFormat>& AFormats = {}) override;
  bool HasFormat(const std::string& AName) const override;
  std::optional<std::string> FormatData(const std::string& AName) const override;
  void Clear() override;
};

}  // namespace palimpa
