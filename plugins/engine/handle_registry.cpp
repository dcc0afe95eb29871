// The registry of object handles given to plug-ins.
#include "plugins/engine/handle_registry.h"

#include <stdexcept>
#include <utility>

namespace palimpa {

namespace {

// Resolves plug-in numbers to objects through two hash maps that are kept in step: ById serves
// Find, while ByObject serves IdOf and the check for a repeated registration. Register writes to
// both, and resetting the returned token erases from both. The registry owns the maps and tokens
// only watch them through a weak_ptr, so a token that outlives the registry finds nothing to lock.
struct TEntry {
  THandleKind Kind;
  void* Object;
};

// Kind is part of the key, so one address may hold several ids, one for each kind.
struct TObjectKey {
  const void* Object;
  THandleKind Kind;
  bool operator==(const TObjectKey& o) const { return Object == o.Object && Kind == o.Kind; }
};

struct TObjectKeyHash {
  size_t operator()(const TObjectKey& k) const {
    return std::hash<const void*>()(k.Object) ^ (static_cast<size_t>(k.Kind) << 1);
  }
};

}  // namespace

struct THandleToken::TEntries {
  int64_t NextId = THandleRegistry::cFirstId;
  std::unordered_map<int64_t, TEntry> ById;
  std::unordered_map<TObjectKey, int64_t, TObjectKeyHash> ByObject;

  void Remove(int64_t id) {
    auto it = ById.find(id);
    if (it == ById.end()) return;
    // The key is built from the entry in ById, so this erase must come before that entry goes.
    ByObject.erase(TObjectKey{it->second.Object, it->second.Kind});
    ById.erase(it);
  }
};

THandleToken::THandleToken(THandleToken&& other) noexcept
    : Entries_(std::move(other.Entries_)), Id_(std::exchange(other.Id_, 0)) {}

THandleToken& THandleToken::operator=(THandleToken&& other) noexcept {
  if (this != &other) {
    // Drops the entry this token held before taking over the other one. The self-assignment test
    // above keeps a token from dropping its own entry here.
    Reset();
    Entries_ = std::move(other.Entries_);
    Id_ = std::exchange(other.Id_, 0);
  }
  return *this;
}

void THandleToken::Reset() {
  if (Id_ != 0)
    if (auto entries = Entries_.lock()) entries->Remove(Id_);
  Entries_.reset();
  Id_ = 0;
}

THandleRegistry::THandleRegistry() : Entries_(std::make_shared<THandleToken::TEntries>()) {}

THandleToken THandleRegistry::Register(THandleKind kind, void* object) {
  if (!object) throw std::invalid_argument("a null object gets no handle");
  const TObjectKey key{object, kind};
  if (Entries_->ByObject.count(key)) throw std::logic_error("object already has a handle of this kind");
  // Taken only after both checks, so a refused call uses up no id. Remove never lowers NextId:
  // after 10001 is removed the next object still gets 10002.
  const int64_t id = Entries_->NextId++;
  Entries_->ById.emplace(id, TEntry{kind, object});
  Entries_->ByObject.emplace(key, id);
  return THandleToken(Entries_, id);
}

void* THandleRegistry::Find(int64_t id, THandleKind kind) const {
  auto it = Entries_->ById.find(id);
  if (it == Entries_->ById.end() || it->second.Kind != kind) return nullptr;
  return it->second.Object;
}

int64_t THandleRegistry::IdOf(const void* object, THandleKind kind) const {
  auto it = Entries_->ByObject.find(TObjectKey{object, kind});
  return it == Entries_->ByObject.end() ? 0 : it->second;
}

size_t THandleRegistry::LiveCount() const { return Entries_->ById.size(); }

}  // namespace palimpa
