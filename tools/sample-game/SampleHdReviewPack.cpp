// "HdReviewPack", the sample game's HD review pack: the street light, the lighthouse, the restaurant, the carousel
// and the helicopter base at four times their native size in every view and frame, each with the baked lighting
// layer of its lighting definition. The pack is made from the written game itself: its animations are read as the
// program reads them, every frame is enlarged pixel for pixel, and the baked layer of a frame is the lighting's own
// native material of that frame, enlarged the same way and kept within the enlarged body.

#include "PngWriter.h"
#include "SampleGameParts.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightMaterial.h"
#include "lighting/LightingAssets.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

namespace fs = std::filesystem;

constexpr int kFactor = 4;
const char* const kViewNames[] = {"NE", "SE", "SW", "NW"};
const char* const kPoses[][2] = {{"streetlt", "idle"}, {"lightho", "idle"},  {"restrant", "idle"},
                                 {"restrant", "used"}, {"carousal", "idle"}, {"carousal", "used"},
                                 {"helibase", "idle"}, {"helibase", "used"}};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The surface's pixels as R, G, B, A bytes, row after row; empty when it cannot be converted.
std::vector<uint8_t> rgbaOf(SDL_Surface* surface) {
    SurfacePtr rgba(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba)
        return {};
    std::vector<uint8_t> out(size_t(rgba->w) * size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(rgba->w) * 4,
                    out.begin() + std::ptrdiff_t(size_t(y) * size_t(rgba->w) * 4));
    return out;
}

// The materials drawn in order without blending into a w x h picture, as R, G, B, A bytes; empty on failure.
std::vector<uint8_t> drawMaterials(SDL_Renderer* renderer, const std::vector<LightMaterial>& list, int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target)
        return {};
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (const LightMaterial& m : list) {
        if (!m.texture)
            continue;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(m.texture, &mode);
        SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect to{m.x, m.y, m.width, m.height};
        SDL_RenderCopy(renderer, m.texture, nullptr, &to);
        SDL_SetTextureBlendMode(m.texture, mode);
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0)
        out.clear();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return out;
}

// Each pixel of a w x h picture as a kFactor x kFactor block.
std::vector<uint8_t> enlarged(const std::vector<uint8_t>& rgba, int w, int h) {
    const int W = w * kFactor, H = h * kFactor;
    std::vector<uint8_t> out(size_t(W) * size_t(H) * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::copy_n(rgba.begin() + std::ptrdiff_t((size_t(y / kFactor) * size_t(w) + size_t(x / kFactor)) * 4), 4,
                        out.begin() + std::ptrdiff_t((size_t(y) * size_t(W) + size_t(x)) * 4));
    return out;
}

bool save(const fs::path& file, int w, int h, const std::vector<uint8_t>& rgba, std::string* error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::string bytes = testkit::pngFile(w, h, rgba);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out && error)
        *error = "cannot write " + file.string();
    return bool(out);
}

// The pose's bodies and baked layers under `pack`.
bool writePose(ResourceManager& resources, SDL_Renderer* renderer, const fs::path& pack, const char* item,
               const char* state, std::string* error) {
    const LightingAssets::Definition* definition = LightingAssets::findDefinition(item);
    Animation* animation = resources.ownAnimation(std::string("objects/") + item + "/" + state + "/" + state);
    if (!definition || !animation) {
        if (error)
            *error = std::string("the review pack's pose ") + item + " " + state + " has no art or lighting";
        return false;
    }
    bool ok = true;
    for (int v = 0; ok && v < 4; ++v) {
        const CompassDirection direction = static_cast<CompassDirection>(v);
        const std::string key = animation->directionKey(direction);
        const auto source = animation->sources.find(key);
        const int frames = source == animation->sources.end() ? 0 : int(source->second.size());
        std::set<int> baked;
        for (int n = 0; ok && n < frames; ++n) {
            SDL_Surface* frame = animation->sourceFrame(key, uint32_t(n));
            const std::vector<uint8_t> native = rgbaOf(frame);
            if (native.empty())
                continue;
            const int w = frame->w, h = frame->h;
            const std::vector<uint8_t> body = enlarged(native, w, h);
            ok = save(pack / "hd" / (animation->folder + "/" + kViewNames[v] + "_" + std::to_string(n) + ".png"),
                      w * kFactor, h * kFactor, body, error);
            // A definition that does not animate takes its materials from the first frame of the view.
            const int f = definition->animated ? n : 0;
            if (!ok || !baked.insert(f).second)
                continue;
            const std::vector<LightMaterial>* list =
                findLightMaterial(*animation, renderer, direction, f, definition->id);
            if (!list || list->empty())
                continue;
            std::vector<uint8_t> layer = enlarged(drawMaterials(renderer, *list, w, h), w, h);
            if (layer.size() != body.size())
                continue;
            const std::vector<uint8_t> own =
                f == n ? body : enlarged(rgbaOf(animation->sourceFrame(key, uint32_t(f))), w, h);
            bool any = false;
            for (size_t i = 3; i < layer.size(); i += 4) {
                layer[i] = std::min(layer[i], i < own.size() ? own[i] : uint8_t(0));
                any = any || layer[i] != 0;
            }
            if (!any)
                continue;
            const std::string variant = "_lighting/" + describeLightingDefinition(definition->id) + "/" +
                                        std::to_string(definition->id) + "/" + std::to_string(v) + "/" +
                                        animation->folder + "/" + key + "_" + std::to_string(f) + ".png";
            ok = save(pack / "hd" / variant, w * kFactor, h * kFactor, layer, error);
        }
    }
    forgetLightMaterials(*animation);
    return ok;
}

} // namespace

bool writeHdReviewPack(const fs::path& dir, std::string* error) {
    std::error_code ec;
    const fs::path root = fs::absolute(dir, ec);
    const fs::path pack = root / "mods/HdReviewPack";
    {
        fs::create_directories(pack, ec);
        std::ofstream manifest(pack / "mod.json", std::ios::trunc);
        manifest
            << R"({"name": "HD Review Pack", "version": "1.0",)"
            << R"( "about": "Five lit items at four times their size in every view and frame, their lamps baked."})"
            << "\n";
        if (!manifest) {
            if (error)
                *error = "cannot write " + (pack / "mod.json").string();
            return false;
        }
    }
    // The game's paths are read with its folder as the current one, as the program runs.
    const fs::path before = fs::current_path(ec);
    fs::current_path(root, ec);
    if (ec) {
        if (error)
            *error = "cannot enter " + root.string();
        return false;
    }
    struct Back {
        fs::path to;
        ~Back() {
            std::error_code ignored;
            fs::current_path(to, ignored);
            forgetLooseFiles();
        }
    } back{before};
    forgetLooseFiles();
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr;
    if (!renderer) {
        if (error)
            *error = std::string("no software renderer for the review pack: ") + SDL_GetError();
        return false;
    }
    bool ok = true;
    {
        Config config("zoo.ini");
        ResourceManager resources(&config);
        float progress = 0;
        resources.loadResourceMap(&progress, 33);
        resources.loadPalettes(&progress, 100);
        for (const auto& pose : kPoses)
            ok = ok && writePose(resources, renderer, pack, pose[0], pose[1], error);
    }
    SDL_DestroyRenderer(renderer);
    return ok;
}

} // namespace sample

} // namespace kx1
