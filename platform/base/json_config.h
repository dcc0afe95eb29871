// The JSON configuration files of the program (options, history, session,
// keys, themes): one object read and written by keys that are paths of
// member names, so that "/dialog/posx" is the member "posx" of the object
// "dialog". Values of another kind than asked for are converted through
// their text; a file that cannot be parsed is never written back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/atomic_write.h"

namespace palimpa {

// The member names that lead to a value, outermost first.
class TJsonKey {
 public:
  // A path: split at every "/", empty pieces skipped ("/a//b/" is a, b).
  TJsonKey(std::string_view APath);  // NOLINT: paths are the usual spelling of a key
  TJsonKey(const char* APath) : TJsonKey(std::string_view(APath)) {}
  TJsonKey(const std::string& APath) : TJsonKey(std::string_view(APath)) {}
  // Names taken as they are, so a name that comes from data ("a/b",
  // "module,method,x/y") stays one member.
  static TJsonKey Members(std::initializer_list<std::string_view> ANames);
  // This key with one more member name, taken as it is.
  TJsonKey Child(std::string_view AName) const;

  const std::vector<std::string>& Names() const { return FNames; }

 private:
  TJsonKey() = default;
  std::vector<std::string> FNames;
};

enum class TJsonState : uint8_t {
  Missing,  // no file: an empty object that may be written
  Loaded,   // the file parsed
  Invalid,  // the file exists but could not be read or parsed: read as empty, never written
};

class TJsonConfig {
 public:
  TJsonConfig();
  ~TJsonConfig();
  TJsonConfig(TJsonConfig&&) noexcept;
  TJsonConfig& operator=(TJsonConfig&&) noexcept;
  TJsonConfig(const TJsonConfig&) = delete;
  TJsonConfig& operator=(const TJsonConfig&) = delete;

  // Reads a file. A missing file gives an empty object (Missing); a file
  // that cannot be read or parsed gives an empty object that refuses to be
  // written (Invalid, with Error()). Comments, trailing commas and a UTF-8
  // byte-order mark are accepted; nesting depth is not limited by the stack.
  void LoadFile(const std::string& APath);
  // The same for a text in memory (Missing for an empty text).
  void LoadText(std::string_view AText);

  TJsonState State() const { return FState; }
  bool IsInvalid() const { return FState == TJsonState::Invalid; }
  // "line L, column C: message" for a parse error, the OS message for a
  // file that cannot be read; empty otherwise.
  const std::string& Error() const { return FError; }

  // ---- Reading: an absent key or a value that does not convert gives the default ----
  bool Exists(const TJsonKey& AKey) const;
  bool IsObject(const TJsonKey& AKey) const;
  std::string GetString(const TJsonKey& AKey, std::string_view ADefault = {}) const;
  int32_t GetInt(const TJsonKey& AKey, int32_t ADefault) const;
  int64_t GetInt64(const TJsonKey& AKey, int64_t ADefault) const;
  bool GetBool(const TJsonKey& AKey, bool ADefault) const;
  double GetDouble(const TJsonKey& AKey, double ADefault) const;
  // The same without a default: empty when the key is absent or the value
  // does not convert (null, an array or an object, a text that is no number).
  std::optional<std::string> ReadString(const TJsonKey& AKey) const;
  std::optional<int64_t> ReadInt64(const TJsonKey& AKey) const;
  std::optional<bool> ReadBool(const TJsonKey& AKey) const;
  std::optional<double> ReadDouble(const TJsonKey& AKey) const;
  // The items of an array (numbers and booleans by their text, other items
  // skipped); empty for anything else.
  std::vector<std::string> GetStringList(const TJsonKey& AKey) const;
  // The member names of the object at the key (the root for an empty key),
  // in file order; empty when it is no object.
  std::vector<std::string> MemberNames(const TJsonKey& AKey) const;

  // ---- Writing: missing objects on the way are created, a value that stands
  // in the way is replaced by an object; a new member goes to the end of its
  // object and the order of the others is kept ----
  void SetString(const TJsonKey& AKey, std::string_view AValue);
  void SetInt(const TJsonKey& AKey, int64_t AValue);
  void SetBool(const TJsonKey& AKey, bool AValue);
  void SetDouble(const TJsonKey& AKey, double AValue);  // not finite: written as null
  void SetStringList(const TJsonKey& AKey, const std::vector<std::string>& AValue);
  // Removes the member (the first of that name); false when there is none.
  bool Delete(const TJsonKey& AKey);
  // Whether anything was set or deleted since the last load or save.
  bool Modified() const { return FModified; }

  // The object as indented text (two blanks), ending in a line break.
  std::string ToText() const;
  // The text SaveFile writes (with the loaded file's byte-order mark).
  // Throws FileError for an object from a file that did not parse.
  std::string SaveText() const;
  // Writes the object to a file atomically. When only top-level members got
  // new plain values since loading, those values are patched into the text
  // that was loaded, so the file's comments and layout stay. Throws
  // FileError, also when the object came from a file that did not parse.
  void SaveFile(const std::string& APath, const TAtomicWriteOptions& AOptions = {});
  // SaveFile when Modified(); returns whether it wrote.
  bool SaveIfModified(const std::string& APath, const TAtomicWriteOptions& AOptions = {});

 private:
  struct TImpl;
  std::string PatchedText() const;
  void MarkChanged(const TJsonKey& AKey, bool APlainValue);

  std::unique_ptr<TImpl> FImpl;
  TJsonState FState = TJsonState::Missing;
  std::string FError;
  bool FModified = false;
  // The text last loaded (for patching) and whether it began with a BOM.
  std::string FSource;
  bool FSourceBom = false;
  // Top-level members given new plain values since the load; any other
  // change makes a patch impossible.
  std::vector<std::string> FPatchNames;
  bool FPatchPossible = true;
};

}  // namespace palimpa
