// Code templates that a lexer definition carries. The lexer engine stores
// and copies them; the application uses them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace palimpa {

class TvdSyntAnalyzer;

struct TvdCodeTemplate {
  std::string Name;  // also the display name
  std::string Description;
  bool Advanced = false;
  std::vector<std::string> Code;  // lines, UTF-8

  friend bool operator==(const TvdCodeTemplate&, const TvdCodeTemplate&) = default;
};

class TvdCodeTemplates {
 public:
  explicit TvdCodeTemplates(TvdSyntAnalyzer* owner) : fOwner(owner) {}

  TvdSyntAnalyzer* Owner() const { return fOwner; }
  int Count() const { return static_cast<int>(fItems.size()); }
  // Nil for an index out of range.
  TvdCodeTemplate* Items(int index);
  const TvdCodeTemplate* Items(int index) const;
  TvdCodeTemplate* Add();
  void Delete(int index);
  void Clear() { fItems.clear(); }
  void Assign(const TvdCodeTemplates& source);

 private:
  TvdSyntAnalyzer* fOwner;
  // unique_ptr keeps item addresses stable while the list grows.
  std::vector<std::unique_ptr<TvdCodeTemplate>> fItems;
};

}  // namespace palimpa
