// Object handles given to plug-ins: every program object a plug-in may name
// (an editor, a menu item, a panel's control, a bitmap, a canvas) is entered
// here with its kind and gets an id that is never given out again. A plug-in
// integer is only ever looked up here, so an unknown id, an id of another kind
// and the id of an object that is gone all resolve to nothing; no plug-in
// number is ever turned into an address.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace palimpa {

enum class THandleKind : uint8_t {
  Editor,
  MenuItem,
  Listbox,
  Tree,
  TreeNode,
  Canvas,
  Bitmap,
  Control,
};

class THandleRegistry;

// Keeps one object entered while it lives; the owner holds it as a member so
// that the entry goes with the object. Outliving the registry is harmless.
class THandleToken {
 public:
  THandleToken() = default;
  ~THandleToken() { Reset(); }
  THandleToken(THandleToken&& other) noexcept;
  THandleToken& operator=(THandleToken&& other) noexcept;
  THandleToken(const THandleToken&) = delete;
  THandleToken& operator=(const THandleToken&) = delete;

  int64_t Id() const { return Id_; }  // 0 when empty
  void Reset();

 private:
  friend class THandleRegistry;
  struct TEntries;
  THandleToken(std::weak_ptr<TEntries> entries, int64_t id) : Entries_(std::move(entries)), Id_(id) {}

  std::weak_ptr<TEntries> Entries_;
  int64_t Id_ = 0;
};

class THandleRegistry {
 public:
  // Ids start above the reserved editor handles (0, 1 and 10 to 10000) and
  // only grow; 64 bits never run out.
  static constexpr int64_t cFirstId = 10001;

  THandleRegistry();

  // Enters object (not null) under kind. An object may be entered once per kind.
  THandleToken Register(THandleKind kind, void* object);
  // The object of id when it is live and of that kind, else nullptr.
  void* Find(int64_t id, THandleKind kind) const;
  template <class T>
  T* Find(int64_t id, THandleKind kind) const {
    return static_cast<T*>(Find(id, kind));
  }
  // The id of a live object of that kind, 0 when it is not entered.
  int64_t IdOf(const void* object, THandleKind kind) const;
  bool IsLive(int64_t id, THandleKind kind) const { return Find(id, kind) != nullptr; }
  size_t LiveCount() const;

 private:
  std::shared_ptr<THandleToken::TEntries> Entries_;
};

}  // namespace palimpa
