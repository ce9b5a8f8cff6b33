// The HD art tools that read the game's animations: --hd-export writes every native frame as a PNG for an
// outside upscaler, --hd-survey counts the art, --hd-index lists the animation names.

#include "assets/HdArtTools.h"
#include "foundation/ResourceManager.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

namespace kx1 {

namespace HdArt {

namespace fs = std::filesystem;

namespace {

// An empty prefix matches every text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// KX_HD_EXPORT_LIMIT: unset is no limit; a value below 2 (no number included) is 1.
int exportLimit() {
    const char* text = std::getenv("KX_HD_EXPORT_LIMIT");
    if (!text)
        return std::numeric_limits<int>::max();
    const long n = std::strtol(text, nullptr, 10);
    // The cap is applied before the cast, so a number too large for int becomes the largest int:
    // "0" gives 1, "50" gives 50.
    return n < 2 ? 1 : static_cast<int>(std::min<long>(n, std::numeric_limits<int>::max()));
}

// Reads one name a line. exportFrame compares whole file names, so an entry needs the folder key,
// direction, frame number and ".png". No variable or an unreadable file gives an empty set, which
// skips nothing.
std::set<std::string> skipList() {
    std::set<std::string> names;
    const char* path = std::getenv("KX_HD_SKIP_LIST");
    if (!path)
        return names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Files with Windows line ends would otherwise leave a '\r' on the name, and it would
        // match nothing.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        names.insert(line);
    }
    return names;
}

// The direction names of an animation in a fixed order, with their frame counts.
std::map<std::string, int> directionsOf(const Animation& animation) {
    // A direction can appear among the sources, the packed frames or both; the larger count wins,
    // so no frame of either is missed.
    std::map<std::string, int> out;
    for (const auto& [name, frames] : animation.sources)
        out[name] = std::max(out[name], static_cast<int>(frames.size()));
    for (const auto& [name, direction] : animation.packed)
        out[name] = std::max(out[name], static_cast<int>(direction.frames.size()));
    return out;
}

// Cuts off the 4 characters of ".ani", so the name must end in it. The callers here delete the
// animation they get.
Animation* loadAnimation(ResourceManager* resources, const std::string& resource) {
    return resources->ownAnimation(resource.substr(0, resource.size() - 4));
}

} // namespace

// Without prefixes everything but "ui/" is chosen; with prefixes a name needs to match just one,
// and "ui/" art can then be asked for. Sorting gives a fixed order, so a limited export takes the
// same animations first each time.
std::vector<std::string> chosenAnimations(ResourceManager* resources, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    if (!resources)
        return out;
    std::vector<std::string> names = resources->list("", ".ani");
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        bool take = false;
        if (prefixes.empty())
            take = name.size() < 3 || !startsWith(name, "ui/");
        else
            take = std::any_of(prefixes.begin(), prefixes.end(),
                               [&](const std::string& p) { return startsWith(name, p); });
        if (take)
            out.push_back(name);
    }
    return out;
}

// Writes one frame unless the limit is reached, the name is on the skip list or the file is
// already there. Folder key "a~b", direction "c" and frame 0 give "a~b~c_0.png". Files already
// there do not count as written, so a repeated limited export goes on with the next frames.
void exportFrame(ExportJob& job, const std::string& direction, int frame, SDL_Surface* surface) {
    const std::string name = job.folderKey + "~" + direction + "_" + std::to_string(frame) + ".png";
    // Names come from the game's data: one that is no plain file name of the export folder is not written.
    if (direction.find_first_of("/\\") != std::string::npos) {
        SDL_Log("[HdArt] %s: no file name of the export folder - left out", name.c_str());
        return;
    }
    const fs::path path = fs::path(job.folder) / name;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone also counts as
    // existing.
    if (job.written >= job.limit || job.skip.count(name) || fs::exists(fs::symlink_status(path, ec)))
        return;
    // The edges are bled on a copy; writeMaterialSeeds below is given the untouched surface.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!copy)
        return;
    bleedEdges(copy, 4);
    if (!savePng(copy, path.string())) {
        // The exception passes over the clean-up in exportFrames, so the copy and the animation
        // are freed here first.
        SDL_FreeSurface(copy);
        delete job.animation;
        job.animation = nullptr;
        throw std::runtime_error("could not export HD frame");
    }
    if (job.animation)
        writeMaterialSeeds(*job.animation, direction, frame, surface, name, job.folder);
    ++job.written;
    SDL_FreeSurface(copy);
}

// Loads, exports and deletes one animation at a time, so only one is held in memory. The answer
// counts the files written in this run.
int exportFrames(ResourceManager* resources, const std::string& folder, const std::vector<std::string>& prefixes) {
    ExportJob job;
    job.folder = folder;
    job.limit = exportLimit();
    job.skip = skipList();
    for (const std::string& resource : chosenAnimations(resources, prefixes)) {
        Animation* animation = loadAnimation(resources, resource);
        if (!animation)
            continue;
        job.animation = animation;
        const size_t slash = resource.rfind('/');
        // The folder part is flattened into one file name piece: "a/b/c.ani" gives "a~b". A
        // resource without a folder gives an empty key, and its file names start with "~".
        job.folderKey = slash == std::string::npos ? std::string() : resource.substr(0, slash);
        std::replace(job.folderKey.begin(), job.folderKey.end(), '/', '~');
        std::error_code ec;
        fs::create_directories(folder, ec);
        for (const auto& [direction, frames] : directionsOf(*animation))
            for (int f = 0; f < frames; ++f)
                if (SDL_Surface* surface = animation->frameSurface(direction, f))
                    exportFrame(job, direction, f, surface);
        delete job.animation;
        job.animation = nullptr;
        // Only stops further animations from loading; within the current one, exportFrame turns
        // the remaining frames away itself.
        if (job.written >= job.limit)
            break;
    }
    SDL_Log("[HdArt] exported %d frames to %s", job.written, folder.c_str());
    return job.written;
}

// Counts the native frames by category and writes nothing but log lines.
void survey(ResourceManager* resources, const std::vector<std::string>& prefixes) {
    struct Totals {
        long long animations = 0, frames = 0, pixels = 0, biggest = 0;
    };
    std::map<std::string, Totals> categories;
    for (const std::string& resource : chosenAnimations(resources, prefixes)) {
        Animation* animation = loadAnimation(resources, resource);
        if (!animation)
            continue;
        // The category is the part before the first slash, "a" for "a/b/c.ani"; a name without a
        // slash is its own category.
        Totals& t = categories[resource.substr(0, resource.find('/'))];
        ++t.animations;
        for (const auto& [direction, frames] : directionsOf(*animation))
            for (int f = 0; f < frames; ++f)
                if (SDL_Surface* surface = animation->frameSurface(direction, f)) {
                    // Widened before multiplying, so the product is not limited to int.
                    const long long pixels = static_cast<long long>(surface->w) * surface->h;
                    ++t.frames;
                    t.pixels += pixels;
                    t.biggest = std::max(t.biggest, pixels);
                }
        delete animation;
    }
    Totals all;
    for (const auto& [category, t] : categories) {
        SDL_Log("[HdArt] survey %-10s %6lld animations %8lld frames %11lld pixels (biggest frame %lld)",
                category.c_str(), t.animations, t.frames, t.pixels, t.biggest);
        all.animations += t.animations;
        all.frames += t.frames;
        all.pixels += t.pixels;
    }
    SDL_Log("[HdArt] survey all        %6lld animations %8lld frames %11lld pixels", all.animations, all.frames,
            all.pixels);
}

// Answers 0 on success and 1 on failure or without resources. Names keep their ".ani" ending, one
// a line, and "ui/" art is left out. The text is completed first and handed over in one call.
int index(ResourceManager* resources, const std::string& file) {
    if (!resources)
        return 1;
    std::vector<std::string> names = resources->list("", ".ani");
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        if (!startsWith(name, "ui/"))
            text += name + "\n";
    return platform::replaceFileContents(file, text) ? 0 : 1;
}

} // namespace HdArt

} // namespace kx1
