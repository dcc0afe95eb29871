// Loading and saving a component's text form: files, streams, the read-error
// question and the atomic save.
#include "lexer/loadable_component.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace palimpa {

namespace {

// Lexer files are small (tens of kB); anything beyond this is not one.
constexpr std::streamoff cMaxLexerFileSize = 64 * 1024 * 1024;

// An empty stream gives an empty string: the failbit set by inserting no characters lands on
// buffer, not on stream.
std::string ReadAll(std::istream& stream) {
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  if (stream.bad()) throw ELexerFileError("Cannot read the lexer file");
  return std::move(buffer).str();
}

// Flushes `path` to disk (its data must be there before the rename).
bool SyncFile(const std::string& path) {
  // "rb+" opens for writing without truncating. fsync covers the file's data whichever handle
  // wrote it, so a new handle will do.
  FILE* f = std::fopen(path.c_str(), "rb+");
  if (!f) return false;
  const bool ok = ::fsync(fileno(f)) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

void TLoadableComponent::OnReadError(const std::string& message, bool& handled) {
  handled = fIgnoreAll;
  if (handled) return;
  if (!ReadErrorPrompt) return;
  switch (ReadErrorPrompt(message + "\r\nIgnore this error?")) {
    case recYes:
      handled = true;
      break;
    case recAll:
      handled = true;
      // Holds for the rest of this load; ReadTextLoading clears it at the next one.
      fIgnoreAll = true;
      break;
    case recNo:
      break;
  }
}

void TLoadableComponent::LoadFromFile(const std::string& fileName) {
  // Set before the file is opened, so FileName() names this file even when the load fails;
  // SaveToFile sets it only after success.
  fFileName = fileName;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw ELexerFileError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size > cMaxLexerFileSize) throw ELexerFileError("File \"" + fileName + "\" is too large for a lexer file");
  file.seekg(0, std::ios::beg);
  LoadFromStream(file);
}

void TLoadableComponent::LoadFromStream(std::istream& stream) { LoadFromString(ReadAll(stream)); }

void TLoadableComponent::LoadFromString(const std::string& text) {
  try {
    ReadTextLoading(text);
  } catch (...) {
    // The loading state has already ended here, as the scope in ReadTextLoading is gone. An
    // override that throws at this point would replace the original error.
    LoadedFromText();
    throw;
  }
  LoadedFromText();
}

void TLoadableComponent::ReadTextLoading(const std::string& text) {
  struct TLoadingScope {
    TLoadableComponent& Self;
    explicit TLoadingScope(TLoadableComponent& self) : Self(self) {
      Self.fLoading = true;
      Self.fIgnoreAll = false;
      ++sAnyLoading;
    }
    // Runs also when ReadText throws; otherwise AnyLoading() would stay true for all components.
    ~TLoadingScope() {
      Self.fLoading = false;
      --sAnyLoading;
    }
  } scope(*this);
  ReadText(text);
}

void TLoadableComponent::SaveToStream(std::ostream& stream) {
  const std::string text = SaveToString();
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!stream) throw ELexerFileError("Cannot write the lexer file");
}

std::string TLoadableComponent::SaveToString() {
  struct TSavingScope {
    bool& Flag;
    explicit TSavingScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TSavingScope() { Flag = false; }
  } scope(fSaving);
  return WriteText();
}

void TLoadableComponent::SaveToFile(const std::string& fileName) {
  // The text is complete before any file is touched.
  const std::string text = SaveToString();
  // The same directory keeps the rename within one file system, where it replaces the target in
  // one step. The process id keeps two saving processes apart.
  const std::string temp = fileName + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw ELexerFileError("Cannot create file \"" + temp + "\": " + std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed explicitly, because the last buffered bytes are written only now and the destructor
    // would swallow a failure.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      throw ELexerFileError("Cannot write file \"" + temp + "\"");
    }
  }
  if (!SyncFile(temp) || std::rename(temp.c_str(), fileName.c_str()) != 0) {
    // Copied before std::remove, which may change errno.
    const std::string reason = std::strerror(errno);
    std::remove(temp.c_str());
    throw ELexerFileError("Cannot save file \"" + fileName + "\": " + reason);
  }
  fFileName = fileName;
}

}  // namespace palimpa
