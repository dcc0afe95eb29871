// The providers that fill the completion popup from list files: a word list
// per lexer (.acp), CSS properties and values (css_list.ini) and HTML tags,
// attributes and values (html_list.ini). Each reads the editor's text at the
// first caret on every call, so the list follows the typing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/completion_popup.h"

namespace palimpa {

class TKwSynEdit;

// The word list of one .acp file.
class TKwAcpWordList {
 public:
  // Line i of the three lists belongs to entry i.
  std::vector<std::string> ListAcpType;
  std::vector<std::string> ListAcpText;
  // Parameters + tab + description.
  std::vector<std::string> ListAcpDesc;
  // Extra word characters of the file's "#chars" line.
  std::string WordChars;
  TKwSynEdit* Editor = nullptr;  // not owned
  bool CaseSens = false;

  // Replaces the entries with those of an .acp text.
  void LoadFromText(std::string_view AData, bool ATypeAfterColon);
  void GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight) const;

 private:
  std::u16string FWordChars16;
};

// Property names and their values of css_list.ini.
class TKwAcpCss {
 public:
  std::vector<std::string> List;
  TKwSynEdit* Editor = nullptr;  // not owned

  void GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight) const;
};

// Tags, their attributes and the attributes' values of html_list.ini.
class TKwAcpHtml {
 public:
  std::vector<std::string> List;
  TKwSynEdit* Editor = nullptr;  // not owned

  void GetProp(TKwSynEdit& Sender, std::string& AText, TKwCharsLeft& ACharsLeft, TKwCharsRight& ACharsRight) const;
};

// The providers' one object each, made on first use.
TKwAcpWordList& AcpWordList();
TKwAcpCss& AcpCss();
TKwAcpHtml& AcpHtml();

// The popup's settings with the providers' column look applied; the popup's
// settings start from this.
TKwCompletionOps WithProviderColumns(TKwCompletionOps AOps);

// Each does nothing when its list file does not exist.
void ShowCompletionTolvik(TKwSynEdit& AEditor, const std::string& AFilename, bool ACaseSens, bool ATypeAfterColon);
void ShowCompletionCss(TKwSynEdit& AEditor, const std::string& AFilename);
void ShowCompletionHtml(TKwSynEdit& AEditor, const std::string& AFilename);

// HTML context at the first caret.
enum TKwHtmlContextKind : int { hckNone = 0, hckTagName = 1, hckAttrName = 2, hckAttrValue = 3 };
void EditorGetHtmlContext(const TKwSynEdit& AEditor, std::string& ATag, std::string& AAttr, int& AKind);
// True when the caret is in the value of a "style" attribute.
bool CaretInsideStyleTag(const TKwSynEdit& AEditor);

// Sub-expression AGroup of the first match of ARegex (ignoring case, "^" and
// "$" at line ends, "." not across lines) in AText; empty when none.
void FindRegexGroup(std::u16string_view AText, std::u16string_view ARegex, int AGroup, std::u16string& AResult);

}  // namespace palimpa
