#pragma once
// Sets a static hook (a std::function, a function pointer or any assignable slot) for the life of the object
// and puts the previous value back at its end, however the scope is left: a test whose assertion returns
// early never leaves a hook calling into its finished frame.

#include <utility>

namespace kx1 {

template <class T> class ScopedHook {
public:
    template <class V> ScopedHook(T& slot, V&& value) : slot_(slot), saved_(std::move(slot)) {
        slot_ = std::forward<V>(value);
    }
    ~ScopedHook() { slot_ = std::move(saved_); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    T& slot_;
    T saved_;
};

template <class T, class V> ScopedHook(T&, V&&) -> ScopedHook<T>;

} // namespace kx1
