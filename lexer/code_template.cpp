// Code templates of a lexer definition: stored and copied.
#include "lexer/code_template.h"

namespace palimpa {

// Keeps an owned list of templates reached by index: an index out of range gives nil or changes
// nothing, and Assign builds new items, so source and target share none.
TvdCodeTemplate* TvdCodeTemplates::Items(int index) {
  return index >= 0 && index < Count() ? fItems[static_cast<size_t>(index)].get() : nullptr;
}

const TvdCodeTemplate* TvdCodeTemplates::Items(int index) const {
  return index >= 0 && index < Count() ? fItems[static_cast<size_t>(index)].get() : nullptr;
}

TvdCodeTemplate* TvdCodeTemplates::Add() {
  fItems.push_back(std::make_unique<TvdCodeTemplate>());
  return fItems.back().get();
}

void TvdCodeTemplates::Delete(int index) {
  if (index >= 0 && index < Count()) fItems.erase(fItems.begin() + index);
}

void TvdCodeTemplates::Assign(const TvdCodeTemplates& source) {
  // Without this check, assigning a list to itself would clear the items before they could be
  // copied.
  if (&source == this) return;
  fItems.clear();
  for (const auto& item : source.fItems) fItems.push_back(std::make_unique<TvdCodeTemplate>(*item));
}

}  // namespace palimpa
