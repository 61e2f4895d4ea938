#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SmallBlocks.h"

namespace Engine {

/// Identifies one subscription of one event; 0 is "none".
using EventToken = std::uint64_t;

namespace detail {

/// The shared part of an event: subscribers in subscription order. Kept behind a shared pointer
/// so that a scoped subscription can outlive the event, and a raise can outlive a handler that
/// destroys the event's owner.
template <typename... Args>
struct EventState {
    struct Entry {
        EventToken token;
        std::function<void(Args...)> handler;
        /// The raise counter when the entry was removed; 0 while subscribed. A raise that began
        /// before the removal still calls the entry, one that began after skips it.
        std::uint64_t removedAtRaise = 0;
        /// The raise counter when the entry was added; raises that began earlier skip it.
        std::uint64_t addedAtRaise = 0;

        // Subscribing mid-match (a handler added on a jump, say) reuses a freed entry's block.
        static void* operator new(std::size_t bytes) { return SmallBlocks::Allocate(bytes); }
        static void operator delete(void* block, std::size_t bytes) noexcept { SmallBlocks::Free(block, bytes); }
    };
    // Entries live behind unique pointers so that a handler that subscribes during a raise does
    // not move the handler that is running.
    std::vector<std::unique_ptr<Entry>, PoolAllocator<std::unique_ptr<Entry>>> entries;
    EventToken nextToken = 1;
    std::uint64_t raiseCounter = 0;
    int raiseDepth = 0;
    bool hasRemoved = false;

    void Compact() {
        if (raiseDepth > 0 || !hasRemoved) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removedAtRaise != 0; });
        hasRemoved = false;
    }
};

} // namespace detail

/// Unsubscribes when it goes out of scope; what a component keeps so that its handlers die with it.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> unsubscribe) : unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : unsubscribe(std::exchange(other.unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe = std::exchange(other.unsubscribe, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe) std::exchange(unsubscribe, nullptr)();
    }
    explicit operator bool() const { return static_cast<bool>(unsubscribe); }

private:
    std::function<void()> unsubscribe;
};

/// Multicast callbacks without result. A raise calls the subscribers present when it began, in
/// subscription order; subscribing or unsubscribing during a raise takes effect from the next one.
/// Raising allocates nothing.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::allocate_shared<State>(PoolAllocator<State>())) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(Handler handler) {
        auto entry = std::make_unique<typename State::Entry>();
        entry->token = state->nextToken++;
        entry->handler = std::move(handler);
        entry->addedAtRaise = state->raiseCounter;
        EventToken token = entry->token;
        state->entries.push_back(std::move(entry));
        return token;
    }

    /// Subscribes for as long as the returned object lives.
    [[nodiscard]] Subscription SubscribeScoped(Handler handler) {
        EventToken token = Subscribe(std::move(handler));
        std::weak_ptr<State> weak = state;
        return Subscription([weak, token] {
            if (auto s = weak.lock()) Remove(*s, token);
        });
    }

    /// Returns false when the token is not (or no longer) subscribed.
    bool Unsubscribe(EventToken token) { return Remove(*state, token); }

    void Clear() {
        for (auto& e : state->entries)
            if (e->removedAtRaise == 0) e->removedAtRaise = state->raiseCounter + 1;
        state->hasRemoved = !state->entries.empty();
        state->Compact();
    }

    int Count() const {
        int n = 0;
        for (auto& e : state->entries)
            if (e->removedAtRaise == 0) ++n;
        return n;
    }

    template <typename... Call>
    void Raise(Call&&... args) const {
        // Keep the state alive even if a handler destroys the object that owns this event.
        std::shared_ptr<State> s = state;
        const std::uint64_t raise = ++s->raiseCounter;
        ++s->raiseDepth;
        const std::size_t count = s->entries.size();
        for (std::size_t i = 0; i < count && i < s->entries.size(); ++i) {
            auto* e = s->entries[i].get();
            if (e->addedAtRaise >= raise) continue;
            if (e->removedAtRaise != 0 && e->removedAtRaise <= raise) continue;
            e->handler(args...);
        }
        --s->raiseDepth;
        s->Compact();
    }

    template <typename... Call>
    void operator()(Call&&... args) const {
        Raise(std::forward<Call>(args)...);
    }

private:
    using State = detail::EventState<Args...>;

    static bool Remove(State& s, EventToken token) {
        for (auto& e : s.entries) {
            if (e->token == token && e->removedAtRaise == 0) {
                // Raises already running keep calling it; the next raise (counter + 1) skips it.
                e->removedAtRaise = s.raiseCounter + 1;
                s.hasRemoved = true;
                s.Compact();
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<State> state;
};

} // namespace Engine
