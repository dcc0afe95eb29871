// Named item collections on which styles and every kind of lexer rule rest:
// an item with a unique name that can be switched off, and the collection
// that owns such items and reports their changes to the lexer definition.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace palimpa {

class TvdSyntAnalyzer;
class TSyntCollection;

class TSyntCollectionItem {
 public:
  explicit TSyntCollectionItem(TSyntCollection* collection) : fCollection(collection) {}
  virtual ~TSyntCollectionItem() = default;
  TSyntCollectionItem(const TSyntCollectionItem&) = delete;
  TSyntCollectionItem& operator=(const TSyntCollectionItem&) = delete;

  // UTF-8; unique within the collection (compared case-sensitively).
  const std::string& DisplayName() const { return fDisplayName; }
  // A name another item already bears is ignored silently.
  void SetDisplayName(const std::string& value);

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value);

  virtual std::string GetItemBaseName() const { return "Item"; }
  // Called after the owning definition finished loading.
  virtual void Loaded() {}
  virtual bool IsInvalid() const { return false; }
  // Copies this item's properties into `dest` (of the same class or a base).
  virtual void AssignTo(TSyntCollectionItem& dest) const;

  TSyntCollection* Collection() const { return fCollection; }
  TvdSyntAnalyzer* SyntOwner() const;
  int Index() const;

 protected:
  // Reports an item change to the collection (and so to the definition).
  void Changed();
  // True while the owning definition reads itself from a file: names are
  // then stored and resolved only by Loaded.
  bool OwnerLoading() const;

 private:
  friend class TSyntCollection;
  TSyntCollection* fCollection;
  std::string fDisplayName;
  bool fEnabled = true;
};

class TSyntCollection {
 public:
  // Item is nil when the collection as a whole changed (items added,
  // deleted, cleared or reordered).
  using TChangeHandler = std::function<void(TSyntCollection& sender, TSyntCollectionItem* item)>;

  explicit TSyntCollection(TvdSyntAnalyzer* owner) : fOwner(owner) {}
  virtual ~TSyntCollection();
  TSyntCollection(const TSyntCollection&) = delete;
  TSyntCollection& operator=(const TSyntCollection&) = delete;

  TvdSyntAnalyzer* SyntOwner() const { return fOwner; }

  int Count() const { return static_cast<int>(fItems.size()); }
  // Nil for an index out of range.
  TSyntCollectionItem* Item(int index) const;
  // First item whose DisplayName equals `name` exactly, else nil.
  TSyntCollectionItem* ItemByName(const std::string& name) const;
  bool ValidItem(const TSyntCollectionItem* item) const;
  int IndexOf(const TSyntCollectionItem* item) const;

  // Adds a new item of the collection's item class, named from its base name.
  TSyntCollectionItem* AddItem();
  // Invalid indexes are ignored.
  void Delete(int index);
  void Clear();
  void Move(int fromIndex, int toIndex);
  // Replaces the items by copies of `source`'s items.
  void Assign(const TSyntCollection& source);

  // Calls Loaded of every item in order.
  void Loaded();

  // Changes made between BeginUpdate and EndUpdate are reported once, as a
  // change of the whole collection.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate();

  TChangeHandler OnChange;

 protected:
  virtual std::unique_ptr<TSyntCollectionItem> CreateItem() = 0;

 private:
  friend class TSyntCollectionItem;
  void ItemChanged(TSyntCollectionItem* item);
  void NameNewItem(TSyntCollectionItem& item) const;

  TvdSyntAnalyzer* fOwner;
  std::vector<std::unique_ptr<TSyntCollectionItem>> fItems;
  int fUpdateCount = 0;
  bool fChangedInUpdate = false;
};

// A collection of one item class; the item class must descend from
// TSyntCollectionItem (checked when the collection type is formed).
template <class TItem>
class TSyntCollectionOf : public TSyntCollection {
  static_assert(std::is_base_of_v<TSyntCollectionItem, TItem>, "Allow only TSyntCollectionItem Class");

 public:
  using TSyntCollection::TSyntCollection;
  TItem* Add() { return static_cast<TItem*>(AddItem()); }
  TItem* Items(int index) const { return static_cast<TItem*>(Item(index)); }
  TItem* ItemByName(const std::string& name) const { return static_cast<TItem*>(TSyntCollection::ItemByName(name)); }

 protected:
  std::unique_ptr<TSyntCollectionItem> CreateItem() override { return std::make_unique<TItem>(this); }
};

}  // namespace palimpa
