// Linked with the zoo systems alone, with an allocator that can be told to fail: a registry build that runs
// out of memory part way, at many points in turn, leaves no registry behind, and the next request builds the
// whole one, each id once. Exits 0 when it does.

#include "lighting/LightingAssets.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <set>

namespace {

// Allocations left before the next one fails; negative never fails.
long allocationsLeft = -1;

void* allocate(std::size_t size) {
    if (allocationsLeft == 0)
        throw std::bad_alloc();
    if (allocationsLeft > 0)
        --allocationsLeft;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

int main() {
    using namespace kx1::LightingAssets;
    std::vector<Definition> reference;
    buildDefinitions(reference);

    int failures = 0;
    bool built = false;
    for (long budget = 0; !built; budget = budget * 3 / 2 + 1) {
        allocationsLeft = budget;
        try {
            definitions();
            built = true;
        } catch (const std::bad_alloc&) {
            ++failures;
        }
        allocationsLeft = -1;
    }
    const std::vector<Definition>& registry = definitions();
    bool ok = failures > 10 && registry.size() == reference.size();
    std::set<int> ids;
    for (size_t i = 0; ok && i < registry.size(); ++i) {
        ok = registry[i].id == reference[i].id && ids.insert(registry[i].id).second;
        for (int v = 0; ok && v < 4; ++v)
            ok = registry[i].views[v].size() == reference[i].views[v].size();
        ok = ok && registry[i].fixtures.size() == reference[i].fixtures.size();
    }
    std::printf("%d failed builds, then %zu records: %s\n", failures, registry.size(), ok ? "whole" : "WRONG");
    return ok ? 0 : 1;
}
