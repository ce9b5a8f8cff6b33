#pragma once
// The research tree. This first form reads no tree: it has no programs, so research never finishes anything
// and costs nothing.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

struct ResearchProgram {
    std::string name;
    float progress = 0;
    bool finished = false;
    std::vector<double> effects; // the effect values by research stage
};

class Research {
public:
    struct Advance {
        std::vector<ResearchProgram*> finished; // programs finished in this step, in order
        std::vector<std::string> messages;
    };
    using Pay = std::function<bool(int category, double amount)>;

    static Research& instance();

    // Reads the tree unless it is read (`force` reads it again), under the tree's own lock: a second caller
    // waits for the first.
    void load(ResourceManager* resources, bool force);
    Advance advance(float dt, const Pay& pay);
    void resetProgress();
    bool loaded() const;

private:
    mutable std::mutex lock_;
    bool loaded_ = false;
};

} // namespace kx1
