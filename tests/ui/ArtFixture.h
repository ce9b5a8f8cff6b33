#pragma once
// Stand-in art for the element tests: named animations of a given frame size and views, image resources and
// previews of a given size, while the object lives. Animations draw by filling their rectangle in their own
// colour, and every draw is recorded.

#include "ui/UiArt.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace uitest {

struct FakeAnimation {
    std::string name;
    // A width of 0 makes the animation report that it has no frames.
    int w = 0, h = 0;
    std::set<int> views{UiArt::ViewNormal};
    SDL_Color colour{200, 60, 60, 255};
    int offsetX = 0, offsetY = 0;
    // Each entry needs a surface of its own, as the destructor frees them one by one.
    std::map<std::string, SDL_Surface*> surfaces; // frame 0 by direction name; the fixture frees them
};

struct FakeArt {
    struct Draw {
        std::string name;
        SDL_Rect rect;
        int view;
    };
    // Marks an unset origin. Zero cannot serve, because it is a valid origin.
    static constexpr int noOrigin = -100000;
    struct Picture {
        int w = 0, h = 0;
        SDL_Color colour{60, 60, 200, 255};
        // Set both or neither: only originX is tested, and originY is then reported as it stands.
        int originX = noOrigin, originY = noOrigin; // previews report their origin unless it is this
    };

    // Set by the constructor and cleared by the destructor; the callbacks dereference it without a
    // check.
    static inline FakeArt* current = nullptr;
    // A map keeps its elements in place as others are added, so handles already given out stay
    // valid.
    std::map<std::string, FakeAnimation> animations;
    std::map<std::string, Picture> pictures; // image resources and preview graphics by name
    std::vector<Draw> draws;
    std::vector<std::string> loaded; // every name asked for, in order
    std::vector<std::string> deleted;
    std::vector<std::string> released; // animations whose drawing art was let go
    // Initialised before the constructor's body runs, so it holds the callbacks as they were
    // before the replacement.
    UiArt::Backend saved = UiArt::backend;

    FakeArt() {
        current = this;
        UiArt::backend.ownAnimation = [](ResourceManager*, const std::string& name) -> Animation* {
            // Logged before the lookup, so a request for an unknown name, answered with null, is
            // recorded as well.
            current->loaded.push_back(name);
            auto found = current->animations.find(name);
            return found == current->animations.end() ? nullptr : reinterpret_cast<Animation*>(&found->second);
        };
        // Only notes the name. The map still owns the animation, so its handle can be used
        // afterwards and the same name can be loaded again.
        UiArt::backend.deleteAnimation = [](Animation* a) { current->deleted.push_back(of(a)->name); };
        UiArt::backend.releaseArt = [](Animation* a) { current->released.push_back(of(a)->name); };
        UiArt::backend.loadTexture = [](ResourceManager*, SDL_Renderer* r, const std::string& name) {
            current->loaded.push_back(name);
            return current->texture(r, name);
        };
        UiArt::backend.graphicPreview = [](ResourceManager*, SDL_Renderer* r, const std::string& graphic,
                                           const std::string& palette, int* x, int* y) {
            // The palette appears in the log, as "graphic|palette", but has no effect on the
            // picture. Without an origin, x and y are left untouched.
            current->loaded.push_back(graphic + "|" + palette);
            auto found = current->pictures.find(graphic);
            if (found != current->pictures.end() && found->second.originX != noOrigin) {
                if (x)
                    *x = found->second.originX;
                if (y)
                    *y = found->second.originY;
            }
            return current->texture(r, graphic);
        };
        UiArt::backend.hasFrames = [](Animation* a) { return of(a)->w > 0; };
        // The normal view stands in for a missing one: an animation with ViewNormal answers yes to
        // any view, while one registered without it has just the views listed.
        UiArt::backend.hasView = [](Animation* a, int view) {
            return of(a)->views.count(view) != 0 || of(a)->views.count(UiArt::ViewNormal) != 0;
        };
        UiArt::backend.frameSize = [](Animation* a, int view, int* w, int* h) {
            // The same fallback as in hasView; a view that is not covered measures 0 x 0.
            bool has = of(a)->views.count(view) || of(a)->views.count(UiArt::ViewNormal);
            *w = has ? of(a)->w : 0;
            *h = has ? of(a)->h : 0;
        };
        UiArt::backend.directionOffset = [](Animation* a, int, int* x, int* y) {
            *x = of(a)->offsetX;
            *y = of(a)->offsetY;
        };
        UiArt::backend.drawFrame = [](Animation* a, SDL_Renderer* r, const SDL_Rect& rect, int view) {
            current->draws.push_back({of(a)->name, rect, view});
            SDL_Color c = of(a)->colour;
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &rect);
        };
        // Only frame 0 has surfaces. The fixture keeps ownership, so the caller must not free the
        // result.
        UiArt::backend.frameSurface = [](Animation* a, const std::string& direction, int frame) -> SDL_Surface* {
            auto found = of(a)->surfaces.find(direction);
            return frame == 0 && found != of(a)->surfaces.end() ? found->second : nullptr;
        };
    }
    ~FakeArt() {
        // Puts the earlier callbacks back before the surfaces are freed, so UiArt no longer leads
        // to this fixture.
        UiArt::backend = saved;
        current = nullptr;
        for (auto& [name, a] : animations)
            for (auto& [direction, surface] : a.surfaces)
                SDL_FreeSurface(surface);
    }
    // A copy would free the same surfaces a second time.
    FakeArt(const FakeArt&) = delete;
    FakeArt& operator=(const FakeArt&) = delete;

    // Registering a name again updates the entry in place: size and views are replaced, while
    // colour, offsets and surfaces stay. The returned reference lets the test set those.
    FakeAnimation& animation(const std::string& name, int w, int h, std::set<int> views = {UiArt::ViewNormal}) {
        FakeAnimation& a = animations[name];
        a.name = name;
        a.w = w;
        a.h = h;
        a.views = std::move(views);
        return a;
    }
    // Gives the pointer that loading would give, but without a log entry. An unregistered name
    // throws std::out_of_range.
    Animation* handle(const std::string& name) { return reinterpret_cast<Animation*>(&animations.at(name)); }
    Picture& picture(const std::string& name, int w, int h) {
        Picture& p = pictures[name];
        p.w = w;
        p.h = h;
        return p;
    }
    // The names drawn, in order.
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> out;
        for (const Draw& d : draws)
            out.push_back(d.name);
        return out;
    }

    // Valid only for pointers that came from this fixture, through ownAnimation or handle.
    static FakeAnimation* of(Animation* a) { return reinterpret_cast<FakeAnimation*>(a); }

    // Makes a new texture of one plain colour on each call, which the caller must destroy; an
    // unregistered name gives null. The surface can be freed at once because SDL copies its pixels
    // into the texture.
    SDL_Texture* texture(SDL_Renderer* r, const std::string& name) {
        auto found = pictures.find(name);
        if (found == pictures.end())
            return nullptr;
        const Picture& p = found->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        return t;
    }
};

} // namespace uitest

} // namespace kx1
