// Named item collections: naming, renaming, lookup and change reports.
#include "lexer/synt_collection.h"

#include <algorithm>

#include "lexer/synt_analyzer.h"

namespace palimpa {

// --- TSyntCollectionItem ---

void TSyntCollectionItem::SetDisplayName(const std::string& value) {
  // An item always has a name (lexer files do not write empty ones).
  if (value.empty()) return;
  // A duplicate leaves the old name in place. An item without a collection has nothing to be
  // compared with and takes the name as given.
  if (fCollection) {
    for (int i = 0; i < fCollection->Count(); ++i) {
      const TSyntCollectionItem* other = fCollection->Item(i);
      if (other != this && other->fDisplayName == value) return;
    }
  }
  fDisplayName = value;
}

void TSyntCollectionItem::SetEnabled(bool value) {
  if (fEnabled == value) return;
  fEnabled = value;
  Changed();
}

// Goes through the setters, so dest keeps its own name when another item of its collection already
// bears this one, and a change is reported only if Enabled differs.
void TSyntCollectionItem::AssignTo(TSyntCollectionItem& dest) const {
  dest.SetDisplayName(fDisplayName);
  dest.SetEnabled(fEnabled);
}

TvdSyntAnalyzer* TSyntCollectionItem::SyntOwner() const { return fCollection ? fCollection->SyntOwner() : nullptr; }

int TSyntCollectionItem::Index() const { return fCollection ? fCollection->IndexOf(this) : -1; }

void TSyntCollectionItem::Changed() {
  if (fCollection) fCollection->ItemChanged(this);
}

bool TSyntCollectionItem::OwnerLoading() const {
  const TvdSyntAnalyzer* owner = SyntOwner();
  return owner && owner->DefinitionLoading();
}

// --- TSyntCollection ---

TSyntCollection::~TSyntCollection() {
  // Items may look at the collection while they go; no change reports now.
  OnChange = nullptr;
  fItems.clear();
}

TSyntCollectionItem* TSyntCollection::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fItems[static_cast<size_t>(index)].get();
}

TSyntCollectionItem* TSyntCollection::ItemByName(const std::string& name) const {
  for (const auto& item : fItems)
    if (item->fDisplayName == name) return item.get();
  return nullptr;
}

bool TSyntCollection::ValidItem(const TSyntCollectionItem* item) const { return item && IndexOf(item) >= 0; }

int TSyntCollection::IndexOf(const TSyntCollectionItem* item) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

// Tries 1, 2, 3 and so on until a name is free: with "Style 1" and "Style 3" present, a new style
// becomes "Style 2".
void TSyntCollection::NameNewItem(TSyntCollectionItem& item) const {
  const std::string base = item.GetItemBaseName() + " ";
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!ItemByName(name)) {
      item.fDisplayName = std::move(name);
      return;
    }
  }
}

TSyntCollectionItem* TSyntCollection::AddItem() {
  std::unique_ptr<TSyntCollectionItem> item = CreateItem();
  NameNewItem(*item);
  fItems.push_back(std::move(item));
  ItemChanged(nullptr);
  return fItems.back().get();
}

void TSyntCollection::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // The item stays alive while the change is reported, so handlers that
  // compare references with the remaining items never meet a reused address.
  std::unique_ptr<TSyntCollectionItem> gone = std::move(fItems[static_cast<size_t>(index)]);
  fItems.erase(fItems.begin() + index);
  ItemChanged(nullptr);
}

void TSyntCollection::Clear() {
  if (fItems.empty()) return;
  // The old items live on in gone until the method returns, so a handler sees an empty collection
  // while references to the old items still point at live objects.
  std::vector<std::unique_ptr<TSyntCollectionItem>> gone = std::move(fItems);
  fItems.clear();
  ItemChanged(nullptr);
}

// toIndex is the position the item ends up at, counted after its removal: for A, B, C, Move(0, 2)
// first leaves B, C and then inserts at 2, giving B, C, A.
void TSyntCollection::Move(int fromIndex, int toIndex) {
  if (fromIndex < 0 || fromIndex >= Count() || toIndex < 0 || toIndex >= Count() || fromIndex == toIndex) return;
  auto item = std::move(fItems[static_cast<size_t>(fromIndex)]);
  fItems.erase(fItems.begin() + fromIndex);
  fItems.insert(fItems.begin() + toIndex, std::move(item));
  ItemChanged(nullptr);
}

void TSyntCollection::Assign(const TSyntCollection& source) {
  if (&source == this) return;
  BeginUpdate();
  std::vector<std::unique_ptr<TSyntCollectionItem>> gone = std::move(fItems);
  fItems.clear();
  for (const auto& src : source.fItems) {
    std::unique_ptr<TSyntCollectionItem> item = CreateItem();
    // The copy joins the list before its properties are set, so SetDisplayName compares it with
    // the copies made so far. The old items are already out of the list and cannot block a name.
    fItems.push_back(std::move(item));
    src->AssignTo(*fItems.back());
  }
  // Set by hand because adding the copies reports nothing by itself; the replacement is thus
  // reported even when source is empty.
  fChangedInUpdate = true;
  EndUpdate();
}

void TSyntCollection::Loaded() {
  for (const auto& item : fItems) item->Loaded();
}

void TSyntCollection::EndUpdate() {
  // Nested pairs report only at the outermost end, and a call with no open pair does nothing. The
  // flag is cleared before the handler runs, so changes the handler makes in a pair of its own are
  // counted afresh.
  if (fUpdateCount > 0 && --fUpdateCount == 0 && fChangedInUpdate) {
    fChangedInUpdate = false;
    if (OnChange) OnChange(*this, nullptr);
  }
}

void TSyntCollection::ItemChanged(TSyntCollectionItem* item) {
  if (fUpdateCount > 0) {
    fChangedInUpdate = true;
    return;
  }
  if (OnChange) OnChange(*this, item);
}

}  // namespace palimpa
