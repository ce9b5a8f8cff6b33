// Lighting material seeds: beside each exported frame, the native-size masks of the lighting definitions
// that apply to it, drawn with the window's renderer, and the index "material-seeds.tsv" telling where each
// upscaled mask belongs among the HD lighting variants.

#include "assets/HdArtTools.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace kx1 {

namespace HdArt {

namespace fs = std::filesystem;

namespace {

// Returns a reference to the stored pointer so that setRenderer can assign through it. Until that
// happens it is null and writeMaterialSeeds writes nothing.
SDL_Renderer*& seedRenderer() {
    static SDL_Renderer* renderer = nullptr;
    return renderer;
}

// Empty segments are kept, and a name without a slash gives one part, so the result has at least
// one element. "animals/elephant/adult/walk" gives four.
std::vector<std::string> split(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// Draws the pieces into a new w x h picture; false when the read-back failed. The renderer's target and
// view are restored before it returns, whatever happens.
bool drawSeed(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Surface* surface,
              const std::vector<SeedPiece>& pieces) {
    RenderTargetGuard guard(renderer);
    // The destinations of the pieces are in the frame's own pixels, so view, clip and scale are
    // reset to draw one to one, whatever the window was using.
    RenderScale::setRenderTarget(renderer, texture);
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setClipRect(renderer, nullptr);
    RenderScale::setScale(renderer, 1.0f, 1.0f);
    RenderScale::reapply(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    // A new target texture has undefined contents. Clearing it to transparent black makes the
    // places no piece covers read back as zero.
    SDL_RenderClear(renderer);
    for (const SeedPiece& piece : pieces) {
        if (!piece.texture)
            continue;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(piece.texture, &mode);
        // The mask's colour and alpha are to be copied as they are, not blended with the cleared
        // target. The texture belongs to the lighting, so its own mode is put back after the draw.
        SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_NONE);
        RenderScale::renderTexture(renderer, piece.texture, nullptr, &piece.destination);
        SDL_SetTextureBlendMode(piece.texture, mode);
    }
    const SDL_Rect all{0, 0, surface->w, surface->h};
    // The read has to happen while the texture is still the target, that is, before the guard goes
    // out of scope.
    return RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
}

} // namespace

SeedLighting& seedLighting() {
    static SeedLighting lighting;
    return lighting;
}

void setRenderer(SDL_Renderer* renderer) {
    seedRenderer() = renderer;
}

void writeMaterialSeeds(Animation& animation, const std::string& direction, int frame, SDL_Surface* native,
                        const std::string& exportedFile, const std::string& folder) {
    SDL_Renderer* renderer = seedRenderer();
    const std::string& name = animation.folder;
    const std::vector<std::string> parts = split(name);
    // The name needs at least category, object and action: "animals/elephant/adult/walk" gives
    // "animals", "elephant" and "walk". Shorter names get no seeds.
    if (!renderer || !native || parts.size() < 3)
        return;
    const std::string& category = parts[0];
    const std::string& object = parts[1];
    const std::string& action = parts.back();
    SeedLighting& lighting = seedLighting();
    // An unset hook answers 0, which `add` drops, so the calls below need no test of their own.
    auto ask = [](const auto& hook, auto... args) { return hook ? hook(args...) : 0; };

    // A set, because several hooks may answer the same definition and its seed should be written
    // once.
    std::set<int> ids;
    auto add = [&](int id) {
        if (id != 0)
            ids.insert(id);
    };
    add(ask(lighting.definitionOf, object));
    if (category == "animals") {
        const std::string ai = "animals/" + object + ".ai";
        add(ask(lighting.fluorescence, ai));
        add(ask(lighting.effect, ai, action, frame));
    }
    if (category == "guests")
        add(ask(lighting.effect, "guests/" + object, action, frame));
    if (object == "heli") {
        // The two spin actions are looked up under the states "fly" and "level"; other actions go
        // by their own name. Both sides are asked, so one frame can bring two ids.
        const std::string state = action == "tiltspin" ? "fly" : action == "levspin" ? "level" : action;
        for (int side = 0; side < 2; ++side)
            add(ask(lighting.helicopterMarker, side, state));
    }
    // These ids are added without asking a hook, but like the others they are dropped below when
    // the lighting has no such definition.
    if (object == "cinema")
        ids.insert(3214);
    if (object == "dkarcade")
        ids.insert(3224);

    const fs::path index = fs::path(folder) / "material-seeds.tsv";
    // Opened for appending because each exported frame adds its own lines to the same index.
    std::ofstream lines(index, std::ios::app);
    const fs::path seeds = fs::path(folder) / "material-seeds";
    for (int id : ids) {
        bool perFrame = false;
        if (!lighting.definition || !lighting.definition(id, &perFrame))
            continue;
        // A definition without the per-frame flag gets its seeds from frame 0 alone.
        if (!perFrame && frame != 0)
            continue;
        for (int view = 0; view < 8; ++view) {
            const CompassDirection d = static_cast<CompassDirection>(view);
            // Views are matched by surface identity, not by the direction's name. When several
            // views show this same surface, each of them gets its own seed, and views showing
            // another surface are skipped.
            if (animation.lightingFrame(d, frame).surface != native)
                continue;
            const std::vector<SeedPiece> pieces =
                lighting.pieces ? lighting.pieces(animation, renderer, d, frame, id) : std::vector<SeedPiece>{};
            if (pieces.empty())
                continue;
            // The folder first: a failure leaves before the renderer's target is touched.
            std::error_code ec;
            fs::create_directories(seeds, ec);
            // The error code is tested rather than the return value, which is also false when the
            // folder already exists.
            if (ec)
                throw fs::filesystem_error("create_directories", seeds, ec);
            SDL_Texture* texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, native->w, native->h);
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormat(0, native->w, native->h, 32, SDL_PIXELFORMAT_ABGR8888);
            // One of the two may have been made without the other, so both are released before the
            // throw.
            if (!texture || !surface) {
                if (texture)
                    SDL_DestroyTexture(texture);
                SDL_FreeSurface(surface);
                throw std::runtime_error("material seed allocation failed");
            }
            // Id, view and exported name together keep seeds of one frame apart: definition 3214
            // in view 2 of "a~b~c~n_0.png" becomes "3214@2@a~b~c~n_0.png".
            const std::string seedName = std::to_string(id) + "@" + std::to_string(view) + "@" + exportedFile;
            bool ok = drawSeed(renderer, texture, surface, pieces);
            // Saving is skipped when the read-back failed. The result is tested only after the
            // texture and surface are released, so the throw leaks neither.
            ok = ok && savePng(surface, (seeds / seedName).string());
            SDL_DestroyTexture(texture);
            SDL_FreeSurface(surface);
            if (!ok)
                throw std::runtime_error("could not write material seed");
            const std::string describe = lighting.describe ? lighting.describe(id) : std::string();
            // Three columns separated by tabs: the seed's file, the path for its upscaled mask,
            // and the exported frame it belongs to. The line follows a successful save, so a seed
            // that failed is not listed.
            lines << seedName << '\t' << "_lighting/" << describe << '/' << id << '/' << view << '/' << name << '/'
                  << direction << '_' << frame << ".png" << '\t' << exportedFile << '\n';
        }
    }
}

} // namespace HdArt

} // namespace kx1
