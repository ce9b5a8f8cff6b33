#pragma once
// The animals of a zoo. This first form has no animal types and no animals.

#include <string>
#include <vector>

namespace kx1 {

class Animation;
class ResourceManager;

class Animals {
public:
    struct Type {
        int id = 0;
        std::string name;
    };
    struct Member {
        int typeIndex = -1;
        bool female = false;
        bool sick = false;
        int exhibit = -1;
    };

    void loadTypes(ResourceManager* resources) { this->resources = resources; }
    // The index of the type with that name; -1 when unknown.
    int typeIndex(const std::string& name) const {
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // The preview picture of a type (variant 0 male, 1 female), or null.
    Animation* previewArt(int typeIndex, int variant) { return nullptr; }
    // Loads the next wanted animation ahead; one per call.
    void warmArt() {}

    std::vector<Type> types;
    std::vector<Member> members;

private:
    ResourceManager* resources = nullptr;
};

} // namespace kx1
