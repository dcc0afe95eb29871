// INI files (lexer map files, the lexer styles backup, translations, plug-in
// descriptions): sections of "key=value" lines held as the lines of the file,
// so comments, unknown lines and the order survive a rewrite. Names compare
// ignoring ASCII case; the first of several equal sections or keys is the
// one read and written; keys after a header without its "]" belong to no
// section. Changes are written once, atomically, by Save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/atomic_write.h"

namespace palimpa {

class TIniFile {
 public:
  TIniFile() = default;

  // A missing file reads as empty; one that cannot be read throws FileError.
  void LoadFile(const std::string& APath);
  // Line ends CR LF, LF and CR are read; a UTF-8 byte-order mark is kept.
  void LoadText(std::string_view AText);

  bool SectionExists(std::string_view ASection) const;
  bool ValueExists(std::string_view ASection, std::string_view AKey) const;
  // The text after the first "=" with blanks trimmed; ADefault when the key
  // is absent.
  std::string ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const;
  // Decimal (or "$" / "0x" hexadecimal) integers; ADefault for anything else.
  int64_t ReadInteger(std::string_view ASection, std::string_view AKey, int64_t ADefault) const;
  // "1"/"0" and "true"/"false" in any case; ADefault for anything else.
  bool ReadBool(std::string_view ASection, std::string_view AKey, bool ADefault) const;
  // Key names of the section in file order (as written in the file).
  std::vector<std::string> ReadSection(std::string_view ASection) const;
  std::vector<std::string> ReadSections() const;

  // Sets the first key of that name (keeping its spelling), or adds the key
  // after the section's last key line, or a new section at the end. Line
  // breaks in names or values cannot be stored and are replaced by blanks.
  void WriteString(std::string_view ASection, std::string_view AKey, std::string_view AValue);
  void WriteInteger(std::string_view ASection, std::string_view AKey, int64_t AValue);
  void WriteBool(std::string_view ASection, std::string_view AKey, bool AValue);
  // Removes every section of that name with all its lines.
  void EraseSection(std::string_view ASection);
  void DeleteKey(std::string_view ASection, std::string_view AKey);

  bool Modified() const { return FModified; }
  std::string ToText() const;
  // Writes the whole file atomically (FileError on failure).
  void SaveFile(const std::string& APath, const TAtomicWriteOptions& AOptions = {});
  // SaveFile when Modified(); returns whether it wrote.
  bool SaveIfModified(const std::string& APath, const TAtomicWriteOptions& AOptions = {});

 private:
  struct TLine {
    std::string Raw;  // the line as in the file, without its line end
    std::string Key;  // trimmed key of a "key=value" line, empty for other lines
  };
  struct TSection {
    std::string Header;  // the "[name]" line as written
    std::string Name;    // trimmed name
    std::vector<TLine> Lines;
    bool Broken = false;  // a header without its "]": never found, kept as written
  };

  const TSection* FindSection(std::string_view ASection) const;
  TSection* FindSection(std::string_view ASection);
  static const TLine* FindKey(const TSection& ASection, std::string_view AKey);
  static TLine ParseLine(std::string_view ALine);

  std::vector<TLine> FPreamble;  // lines before the first section
  std::vector<TSection> FSections;
  bool FBom = false;
  std::string FLineEnd = "\n";  // the file's first line end
  bool FModified = false;
};

}  // namespace palimpa
