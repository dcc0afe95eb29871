// A component that loads itself from and saves itself to a lexer file (the
// text form of published properties), with the handling of read errors.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace palimpa {

// Raised when a lexer file cannot be read: a syntax error of the text form,
// or a read error that was not ignored. The component keeps what was read.
class ELexerFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's answer to "Ignore this error?".
enum TReadErrorChoice : uint8_t { recNo, recYes, recAll };

class TLoadableComponent {
 public:
  // Asks whether a read error may be ignored; `message` is the full text of
  // the question (the error, CR LF, "Ignore this error?"). Without a prompt
  // every error ends the load.
  using TReadErrorPrompt = std::function<TReadErrorChoice(const std::string& message)>;

  TLoadableComponent() = default;
  virtual ~TLoadableComponent() = default;
  TLoadableComponent(const TLoadableComponent&) = delete;
  TLoadableComponent& operator=(const TLoadableComponent&) = delete;

  const std::string& Name() const { return fName; }
  virtual void SetName(const std::string& name) { fName = name; }
  virtual std::string ClassName() const = 0;
  int32_t Tag() const { return fTag; }
  void SetTag(int32_t value) { fTag = value; }
  const std::string& FileName() const { return fFileName; }

  // A read error: Handled becomes the ignore-all flag; when not set, the
  // prompt decides (Yes and All ignore the error, All also the later ones).
  virtual void OnReadError(const std::string& message, bool& handled);

  // Writes a temporary file beside `fileName` and renames it over the old
  // one, so a failed save never destroys the existing file.
  virtual void SaveToFile(const std::string& fileName);
  virtual void SaveToStream(std::ostream& stream);
  // Raises ELexerFileError when the file cannot be opened or read.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void LoadFromStream(std::istream& stream);
  void LoadFromString(const std::string& text);
  std::string SaveToString();

  TReadErrorPrompt ReadErrorPrompt;

  bool IsLoading() const { return fLoading; }
  bool IsSaving() const { return fSaving; }
  // True while any loadable component reads itself.
  static bool AnyLoading() { return sAnyLoading > 0; }

 protected:
  // The text form of this component and its nested objects.
  virtual void ReadText(const std::string& text) = 0;
  virtual std::string WriteText() = 0;
  bool IgnoringAllErrors() const { return fIgnoreAll; }
  // Runs after the loading state ended, also when reading failed: resolves
  // what was read so far.
  virtual void LoadedFromText() {}

 private:
  void ReadTextLoading(const std::string& text);

  std::string fName;
  int32_t fTag = 0;
  std::string fFileName;
  bool fLoading = false;
  bool fIgnoreAll = false;
  bool fSaving = false;
  // Shared loading flag of all loadable components: a count, since a load
  // may nest (a library reading its definitions).
  static inline int sAnyLoading = 0;
};

}  // namespace palimpa
