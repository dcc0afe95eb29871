// File procedures the application shares: empty configuration files, the
// "does this look like text" test before opening, folder listings, the
// attribute bracket around a save and the add-on folder copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palimpa {

// Creates the file when it is missing: empty, or with AAsJson the three
// lines "{", "" and "}". An existing file is left as it is (it may hold the
// user's settings); false when the file is not there afterwards.
bool CreateEmptyFile(const std::string& AFileName, bool AAsJson);

// Reads up to ABufSizeKb KB from the start: text unless a byte below 32
// other than tab, LF and CR occurs (a UTF-16 byte-order mark and files of at
// most 2 bytes are text). With ADetectOem, AIsOem tells whether the bytes
// 128..255 look like an OEM code page's box and Cyrillic letters.
bool IsFileContentText(const std::string& AFileName, int ABufSizeKb, bool ADetectOem, bool& AIsOem);
// The file exists and this user may not write it.
bool IsFileReadOnly(const std::string& AFileName);

// The files (not folders) of a folder that match a mask such as "*.lcf"
// (letter case ignored, so "X.LCF" matches too), as full paths sorted by
// name ignoring case. Links to files count as files.
void FindAllFilesInFolder(const std::string& AFolder, const std::string& AMask, std::vector<std::string>& AList);

// The read-only, hidden and system attributes have no counterpart to clear
// on Linux (the safe save writes a file its owner may not write directly and
// keeps its mode), so AOldAttribs is always 0 and restoring 0 does nothing.
void FileAttribsClear(const std::string& AFileName, uint32_t& AOldAttribs);
void FileAttribsRestore(const std::string& AFileName, uint32_t AAttribs);

// Copies every file of every subfolder to the same place below AToFolder
// (created with its parents when missing), creating folders, replacing files
// and keeping their modification times; a copy gets mode 0644, or 0755 when
// the source is executable. The source is outside input (an unpacked
// add-on): links in it are not followed and special files are skipped; a
// link or file where a folder goes is not written into, and a link where a
// file goes is replaced, never written through. The problems met are
// returned (empty: all copied).
std::vector<std::string> CopyFolderTree(const std::string& AFromFolder, const std::string& AToFolder);

}  // namespace palimpa
