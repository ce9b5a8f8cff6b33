#pragma once
// A table of the hooks one object holds: each `std::function` member by its qualified name, with whether it is
// set. Every system and window that holds hooks fills one in its `listHooks`, so that a check can walk the
// running program and name each hook that nothing installed.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class HookList {
public:
    struct Entry {
        std::string name; // "Owner.member", the owner's nesting joined by "::"
        bool installed = false;
    };

    // The owner whose members the following entries name.
    void owner(std::string name) { owner_ = std::move(name); }
    template <class Signature> void add(const char* member, const std::function<Signature>& hook) {
        entries.push_back({owner_ + "." + member, static_cast<bool>(hook)});
    }

    std::vector<Entry> entries;

private:
    std::string owner_;
};

// Adds a member under its own name.
#define KX1_HOOK(list, member) (list).add(#member, member)

} // namespace kx1
