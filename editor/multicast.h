// Events that several parties listen to. A listener subscribes and keeps the
// handle it gets back; the handle unsubscribes when it goes, so a listener
// that dies before the event can never be called. Either may outlive the
// other. The single-slot On... properties of the controls stay as they are;
// this is for the parties inside the program (views of one buffer, the
// painters, adapters, panels) that must not take each other's slot.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace palimpa {

// A listener's hold on one event: unsubscribes on destruction, on Reset and
// when another subscription is moved into it.
class TKwSubscription {
 public:
  TKwSubscription() = default;
  explicit TKwSubscription(std::function<void()> ACancel) : FCancel(std::move(ACancel)) {}
  ~TKwSubscription() { Reset(); }
  TKwSubscription(TKwSubscription&& A) noexcept : FCancel(std::exchange(A.FCancel, nullptr)) {}
  TKwSubscription& operator=(TKwSubscription&& A) noexcept {
    if (this != &A) {
      Reset();
      FCancel = std::exchange(A.FCancel, nullptr);
    }
    return *this;
  }
  TKwSubscription(const TKwSubscription&) = delete;
  TKwSubscription& operator=(const TKwSubscription&) = delete;

  void Reset() {
    if (auto cancel = std::exchange(FCancel, nullptr)) cancel();
  }
  bool Subscribed() const { return static_cast<bool>(FCancel); }

 private:
  std::function<void()> FCancel;
};

template <class... TArgs>
class TKwMulticast {
 public:
  using THandler = std::function<void(TArgs...)>;

  TKwMulticast() : FState(std::make_shared<TState>()) {}
  TKwMulticast(const TKwMulticast&) = delete;
  TKwMulticast& operator=(const TKwMulticast&) = delete;

  [[nodiscard]] TKwSubscription Subscribe(THandler AHandler) {
    const uint64_t id = FState->NextId++;
    if (FState->Raising > 0) {
      FState->Added.push_back({id, true, std::move(AHandler)});
      FState->Untidy = true;
    } else {
      FState->Items.push_back({id, true, std::move(AHandler)});
    }
    return TKwSubscription([weak = std::weak_ptr<TState>(FState), id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  // Calls the listeners in the order they subscribed. One that subscribes
  // meanwhile is called from the next raise on; one that unsubscribes
  // meanwhile is not called any more. A listener may destroy the event.
  void Raise(TArgs... AArgs) const {
    const std::shared_ptr<TState> state = FState;
    if (state->Items.empty()) return;
    TRaising guard{*state};
    // Items do not move while raising: additions wait in Added.
    for (TItem& item : state->Items)
      if (item.Active) item.Handler(AArgs...);
  }

  bool HasListeners() const {
    for (const TItem& item : FState->Items)
      if (item.Active) return true;
    return !FState->Added.empty();
  }

 private:
  struct TItem {
    uint64_t Id;
    bool Active;  // false: unsubscribed while raising, erased afterwards
    THandler Handler;
  };
  struct TState {
    std::vector<TItem> Items;
    std::vector<TItem> Added;  // subscribed while raising
    uint64_t NextId = 1;
    int Raising = 0;      // nesting depth of Raise
    bool Untidy = false;  // Added or inactive items wait for Compact

    void Remove(uint64_t AId) {
      for (std::vector<TItem>* list : {&Items, &Added})
        for (TItem& item : *list)
          if (item.Id == AId) item.Active = false;
      Untidy = true;
      if (Raising == 0) Compact();
    }
    void Compact() {
      if (!Untidy) return;
      Untidy = false;
      std::vector<TItem> kept, dead;
      kept.reserve(Items.size() + Added.size());
      for (std::vector<TItem>* list : {&Items, &Added})
        for (TItem& item : *list) (item.Active ? kept : dead).push_back(std::move(item));
      Items = std::move(kept);
      Added.clear();
      // The dropped handlers go last, with the lists whole again: what they
      // hold may unsubscribe others.
    }
  };
  // Counts the raise and tidies up after the outermost one, also when a
  // listener throws.
  struct TRaising {
    TState& State;
    explicit TRaising(TState& AState) : State(AState) { ++State.Raising; }
    ~TRaising() {
      if (--State.Raising == 0) State.Compact();
    }
    TRaising(const TRaising&) = delete;
    TRaising& operator=(const TRaising&) = delete;
  };

  std::shared_ptr<TState> FState;
};

}  // namespace palimpa
