// The HTML export: an editor's whole text written as one HTML page with the
// colours and font styles of its current highlighting, one style class per
// pair of text and background colours, and an optional column of line
// numbers.
#pragma once

#include <string>

#include "platform/base/graphics.h"

namespace palimpa {

class TKwSynEdit;

struct TKwHtmlExportResult {
  bool Ok = false;
  // Why the file was not written (names the file and the reason); empty
  // when it was.
  std::string Error;
  explicit operator bool() const { return Ok; }
};

// Writes the page to AFileName through the safe save: an existing file is
// replaced only once the new one is complete, and stays as it was when the
// write fails. The text and the title are HTML-escaped. Lines are coloured
// as the editor paints them now: lines a lexer has not parsed yet come out
// in the default colours, so the caller lets the parse finish first.
// AFileName, APageTitle and AFontName are UTF-8; AFontSize is in CSS pixels;
// a part on AColorBg counts as having no background of its own.
TKwHtmlExportResult EditorExportToHtml(TKwSynEdit& AEditor, const std::string& AFileName, const std::string& APageTitle,
                                       const std::string& AFontName, int AFontSize, bool AWithNumbers, TColor AColorBg,
                                       TColor AColorNumbers);

}  // namespace palimpa
