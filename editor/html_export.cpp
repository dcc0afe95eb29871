// The HTML export. The body (the lines with their spans) is built first,
// since the style sheet in the head lists the classes the body uses; the
// page then goes to the safe save piece by piece.
#include "editor/html_export.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "editor/color_text.h"
#include "editor/line_parts.h"
#include "editor/syn_edit.h"
#include "platform/base/atomic_write.h"
#include "platform/base/system_colors.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

constexpr std::string_view kEol = "\r\n";
// The page's text colour: text of this colour needs no span of its own.
constexpr TColor kColorTextDefault = 0;

bool IsHighSurrogate(char16_t AUnit) { return AUnit >= 0xD800 && AUnit <= 0xDBFF; }
bool IsLowSurrogate(char16_t AUnit) { return AUnit >= 0xDC00 && AUnit <= 0xDFFF; }

const char* EntityOf(char32_t ACh) {
  switch (ACh) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}

// Appends UTF-16 text as UTF-8 with the characters that HTML reads as
// markup written as entities. Those are ASCII, so cutting the runs between
// them never splits a surrogate pair.
void AppendHtmlText(std::string& AOut, std::u16string_view AText) {
  size_t run = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (const char* entity = EntityOf(AText[i])) {
      AppendUtf16ToUtf8(AText.substr(run, i - run), AOut);
      AOut += entity;
      run = i + 1;
    }
  }
  AppendUtf16ToUtf8(AText.substr(run), AOut);
}

void AppendHtmlText(std::string& AOut, std::string_view AUtf8) {
  for (const char ch : AUtf8) {
    if (const char* entity = EntityOf(static_cast<unsigned char>(ch)))
      AOut += entity;
    else
      AOut += ch;
  }
}

// The font name inside a quoted CSS string of the style element: a quote or
// a backslash would end or bend the string, "<" could close the element.
std::string CssQuotedText(std::string_view AText) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (const char ch : AText) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (ch == '<' || u < 0x20 || u == 0x7F) {
      s += '\\';
      if (u >= 0x10) s += kHex[u >> 4];
      s += kHex[u & 15];
      s += ' ';
    } else {
      s += ch;
    }
  }
  return s;
}

// The style classes met so far: one per pair of font and background
// colours, and their style lines in the order they were first needed.
class TKwHtmlStyleTable {
 public:
  explicit TKwHtmlStyleTable(TColor AColorBg) : FColorBg(AColorBg) {}

  // The class of a part of these colours; empty when the part keeps the
  // page's own colours (and needs no span).
  const std::string& ClassOf(TColor AFont, TColor ABg) {
    const uint64_t key = (static_cast<uint64_t>(AFont) << 32) | ABg;
    if (FLast && key == FLastKey) return *FLast;
    auto it = FClasses.find(key);
    if (it == FClasses.end()) it = FClasses.emplace(key, MakeClass(AFont, ABg)).first;
    FLastKey = key;
    FLast = &it->second;
    return it->second;
  }
  const std::string& StyleLines() const { return FStyleLines; }

 private:
  std::string MakeClass(TColor AFont, TColor ABg) {
    // Compared as they are shown: a lexer's style without a colour of its
    // own has the system's text colour, which is black like the page's.
    const bool hasFont = AFont != clNone && ColorToRGB(AFont) != ColorToRGB(kColorTextDefault);
    const bool hasBg = ABg != clNone && ColorToRGB(ABg) != ColorToRGB(FColorBg);
    if (!hasFont && !hasBg) return {};
    // Without their "#".
    const std::string font = hasFont ? ColorToHtmlString(AFont).substr(1) : std::string();
    const std::string bg = hasBg ? ColorToHtmlString(ABg).substr(1) : std::string();
    std::string name = "_" + font + "_" + bg;
    std::string line = "    ." + name + " {";
    if (hasFont) line += "color: #" + font + "; ";
    if (hasBg) line += "background: #" + bg + "; ";
    line += "}";
    if (FSeenLines.insert(line).second) {
      FStyleLines += line;
      FStyleLines += kEol;
    }
    return name;
  }

  TColor FColorBg;
  std::unordered_map<uint64_t, std::string> FClasses;
  // Two colours may give one text (a system colour and its value).
  std::unordered_set<std::string> FSeenLines;
  std::string FStyleLines;  // each line ends with CR LF
  uint64_t FLastKey = 0;
  const std::string* FLast = nullptr;  // the class of FLastKey; map nodes stay put
};

// Writes the text of the lines with their colours into one string.
class TKwHtmlBodyWriter {
 public:
  TKwHtmlBodyWriter(TKwSynEdit& AEditor, TColor AColorBg, std::string& AOut)
      : FEditor(AEditor), FColorBg(AColorBg), FStyles(AColorBg), FOut(AOut) {}

  void WriteLine(int ALineIndex) {
    FText = FEditor.GetStrings().GetLine(ALineIndex);
    FPos = 0;
    TColor colorAfterEol = FColorBg;
    FParts->Clear();
    if (!FText.empty()) FEditor.DoCalcLineHiliteEx(ALineIndex, *FParts, FColorBg, colorAfterEol);
    const TKwLineParts& lineParts = *FParts;
    for (int i = 0; i < TKwLineParts::cMaxParts && lineParts[i].Len > 0 && FPos < FText.size(); ++i) {
      const TKwLinePart& p = lineParts[i];
      // A hole between two coloured pieces keeps the page's colours.
      WritePlain(BoundaryAt(p.Offset));
      WritePart(p, BoundaryAt(static_cast<int64_t>(p.Offset) + p.Len));
    }
    // Past the calculated length or the last part the colours stop; the
    // text does not.
    WritePlain(FText.size());
    FOut += kEol;
  }

  const TKwHtmlStyleTable& Styles() const { return FStyles; }

 private:
  // AOffset as a boundary between whole characters, not before FPos: a part
  // that ends inside a surrogate pair takes the pair's second half along.
  size_t BoundaryAt(int64_t AOffset) const {
    const auto n = static_cast<size_t>(
        std::clamp<int64_t>(AOffset, static_cast<int64_t>(FPos), static_cast<int64_t>(FText.size())));
    if (n > 0 && n < FText.size() && IsHighSurrogate(FText[n - 1]) && IsLowSurrogate(FText[n])) return n + 1;
    return n;
  }

  void WritePlain(size_t AEnd) {
    if (AEnd <= FPos) return;
    AppendHtmlText(FOut, std::u16string_view(FText).substr(FPos, AEnd - FPos));
    FPos = AEnd;
  }

  void WritePart(const TKwLinePart& APart, size_t AEnd) {
    if (AEnd <= FPos) return;
    if (APart.FontBold) FOut += "<b>";
    if (APart.FontItalic) FOut += "<i>";
    if (APart.FontStrikeOut) FOut += "<s>";
    const std::string& cls = FStyles.ClassOf(APart.ColorFont, APart.ColorBG);
    if (!cls.empty()) {
      FOut += "<span class=\"";
      FOut += cls;
      FOut += "\">";
    }
    WritePlain(AEnd);
    if (!cls.empty()) FOut += "</span>";
    if (APart.FontStrikeOut) FOut += "</s>";
    if (APart.FontItalic) FOut += "</i>";
    if (APart.FontBold) FOut += "</b>";
  }

  TKwSynEdit& FEditor;
  TColor FColorBg;
  TKwHtmlStyleTable FStyles;
  std::string& FOut;
  // 40 KB: one array for all lines, off the stack.
  std::unique_ptr<TKwLineParts> FParts = std::make_unique<TKwLineParts>();
  std::u16string FText;  // the line being written
  size_t FPos = 0;       // what of FText is written
};

void AddLine(std::string& AOut, std::string_view ALine) {
  AOut += ALine;
  AOut += kEol;
}

std::string HeadBeforeStyles(const std::string& APageTitle, const std::string& AFontName, int AFontSize,
                             TColor AColorBg, TColor AColorNumbers) {
  std::string s;
  AddLine(s, "<!-- Generated by KwSynEdit Exporter -->");
  AddLine(s, "<html>");
  AddLine(s, "<head>");
  AddLine(s, "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
  s += "  <title>";
  AppendHtmlText(s, APageTitle);
  AddLine(s, "</title>");
  AddLine(s, "  <style>");
  AddLine(s, "    body, table {");
  AddLine(s, "      color: " + ColorToHtmlString(kColorTextDefault) + ";");
  AddLine(s, "      background-color: " + ColorToHtmlString(AColorBg) + ";");
  AddLine(s, "    }");
  AddLine(s, "    pre, code {");
  AddLine(s, "      font-family: \"" + CssQuotedText(AFontName) + "\", sans-serif;");
  AddLine(s, "      font-size: " + std::to_string(AFontSize) + "px;");
  AddLine(s, "    }");
  AddLine(s, "    table, td {");
  AddLine(s, "      border-style: hidden;");
  AddLine(s, "    }");
  AddLine(s, "    td {");
  AddLine(s, "      vertical-align: top;");
  AddLine(s, "    }");
  AddLine(s, "    td.num {");
  AddLine(s, "      color: " + ColorToHtmlString(AColorNumbers) + ";");
  AddLine(s, "      text-align: right;");
  AddLine(s, "    }");
  return s;
}

std::string HeadAfterStyles(bool AWithNumbers, int ALineCount) {
  std::string s;
  AddLine(s, "  </style>");
  AddLine(s, "</head>");
  AddLine(s, "<body>");
  if (AWithNumbers) {
    AddLine(s, "<table>");
    AddLine(s, "<tr>");
    AddLine(s, "<td class=\"num\">");
    AddLine(s, "<pre><code>");
    for (int i = 1; i <= ALineCount; ++i) AddLine(s, std::to_string(i) + "&nbsp;&nbsp;");
    AddLine(s, "</code></pre>");
    AddLine(s, "</td>");
    AddLine(s, "<td>");
  }
  AddLine(s, "<pre><code>");
  return s;
}

std::string Tail(bool AWithNumbers) {
  std::string s;
  AddLine(s, "</code></pre>");
  if (AWithNumbers) AddLine(s, "</td></tr></table>");
  AddLine(s, "</body>");
  AddLine(s, "</html>");
  return s;
}

}  // namespace

TKwHtmlExportResult EditorExportToHtml(TKwSynEdit& AEditor, const std::string& AFileName, const std::string& APageTitle,
                                       const std::string& AFontName, int AFontSize, bool AWithNumbers, TColor AColorBg,
                                       TColor AColorNumbers) {
  TKwHtmlExportResult result;
  try {
    const TKwStrings& strings = AEditor.GetStrings();
    const int count = strings.Count();
    std::string body;
    TKwHtmlBodyWriter writer(AEditor, AColorBg, body);
    for (int i = 0; i < count; ++i) writer.WriteLine(i);

    const std::string head = HeadBeforeStyles(APageTitle, AFontName, AFontSize, AColorBg, AColorNumbers);
    const std::string headEnd = HeadAfterStyles(AWithNumbers, count);
    const std::string tail = Tail(AWithNumbers);
    const std::array<std::string_view, 5> pieces = {head, writer.Styles().StyleLines(), headEnd, body, tail};
    size_t next = 0;
    AtomicWriteFile(AFileName, ContentSource([&](std::string_view& APiece) {
                      APiece = pieces[next++];
                      return next < pieces.size();
                    }));
    result.Ok = true;
  } catch (const FileError& e) {
    result.Error = e.what();
  } catch (const std::bad_alloc&) {
    result.Error = "Not enough memory to export the text to " + AFileName;
  }
  return result;
}

}  // namespace palimpa
