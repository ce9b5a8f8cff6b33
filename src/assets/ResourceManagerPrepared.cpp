// Pictures read and enlarged ahead of their first use on a thread of their own: the loading picture while
// the renderer starts, a screen's images while it is built and first drawn.

#include "foundation/ResourceManager.h"
#include "render/ArtScaler.h"
#include "render/TextureCreation.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

namespace kx1 {

namespace {

// Threads for an enlargement ahead: half the processor, since the thread that asks goes on meanwhile.
int aheadThreads() {
    return std::max(1, ArtScaler::rowThreads(64) / 2);
}

// An enlargement made earlier is the texture's content only when the art scaler now runs as it was made.
bool madeAsTheRunMakesIt(int mode, int factor, float sharpness) {
    return mode == ArtScaler::mode() && factor == ArtScaler::factor() && sharpness == ArtScaler::sharpness();
}

} // namespace

void ResourceManager::prepareLoadingPicture(int mode, int factor, float sharpness) {
    if (preparedLoading.valid())
        return;
    try {
        preparedLoading = std::async(std::launch::async, [this, mode, factor, sharpness] {
            PreparedPicture p{loadingPicture(), nullptr, mode, factor, sharpness < 0 ? 0.0f : sharpness};
            if (p.native && factor > 1)
                p.enlarged = upscaleSurfaceWith(p.native, mode, factor, p.sharpness, false, aheadThreads());
            SDL_TLSCleanup(); // what SDL keeps for this thread, which it did not start
            return p;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the loading screen reads the picture itself.
    }
}

SDL_Texture* ResourceManager::loadingBitmap(SDL_Renderer* renderer) {
    SDL_Surface* surface = nullptr;
    SDL_Surface* enlarged = nullptr;
    if (preparedLoading.valid()) {
        PreparedPicture p = preparedLoading.get();
        surface = p.native;
        enlarged = p.enlarged;
        // Made with other settings than the run's, it is not the texture's content.
        if (enlarged && !madeAsTheRunMakesIt(p.mode, p.factor, p.sharpness)) {
            SDL_FreeSurface(enlarged);
            enlarged = nullptr;
        }
    } else {
        surface = loadingPicture();
    }
    SDL_Texture* texture = surface ? createScaledTextureFrom(renderer, surface, enlarged) : nullptr;
    releaseSurface(surface);
    return texture;
}

void ResourceManager::prepareTextures(const std::vector<std::string>& names) {
    if (ArtScaler::mode() == ArtScaler::Off || ArtScaler::factor() <= 1)
        return;
    struct Job {
        std::string fixed;
        std::promise<PreparedPicture> picture;
    };
    std::vector<Job> jobs;
    auto run = std::make_shared<PrepareRun>();
    for (const std::string& name : names) {
        std::string fixed = canonicalName(name);
        if (fixed.empty() || preparedTextures.count(fixed))
            continue;
        jobs.push_back(Job{fixed, {}});
        preparedTextures[fixed] = PreparedTexture{jobs.back().picture.get_future(), run,
                                                  static_cast<int>(jobs.size()) - 1, animationGeneration_};
    }
    run->released.assign(jobs.size(), 0);
    if (jobs.empty())
        return;
    const int mode = ArtScaler::mode(), factor = ArtScaler::factor();
    const float sharpness = ArtScaler::sharpness();
    auto work = [this, mode, factor, sharpness, run](std::vector<Job>& list) {
        auto read = [this](const Job& job) {
            std::shared_lock<std::shared_mutex> tables = readTables();
            return imageSurface(job.fixed);
        };
        SDL_Surface* native = read(list[0]);
        for (size_t i = 0; i < list.size(); ++i) {
            Job& job = list[i];
            PreparedPicture p{native, nullptr, mode, factor, sharpness};
            if (p.native)
                p.enlarged = upscaleSurfaceWith(p.native, mode, factor, sharpness, false, 0);
            // The texture is made from the enlargement, which needs only the native size of the picture.
            if (p.enlarged)
                releasePixels(p.native);
            job.picture.set_value(p);
            // The next picture is read while this one becomes a texture, and enlarged once it is one.
            native = i + 1 < list.size() ? read(list[i + 1]) : nullptr;
            std::unique_lock<std::mutex> held(run->lock);
            const int at = static_cast<int>(i);
            run->changed.wait(held, [&] { return run->released[i] || run->wanted > at || run->abandoned; });
        }
        SDL_TLSCleanup(); // what SDL keeps for this thread, which it did not start
    };
    std::vector<std::string> fixedNames;
    for (const Job& job : jobs)
        fixedNames.push_back(job.fixed);
    try {
        preparing.push_back(std::async(std::launch::async, [work, list = std::move(jobs)]() mutable { work(list); }));
    } catch (const std::system_error&) {
        // No thread to be had: each image is read when it is asked for.
        for (const std::string& fixed : fixedNames)
            preparedTextures.erase(fixed);
    }
}

bool ResourceManager::takePrepared(const std::string& canonical, PreparedPicture* out, std::shared_ptr<void>* hold) {
    auto found = preparedTextures.find(canonical);
    if (found == preparedTextures.end())
        return false;
    PreparedTexture entry = std::move(found->second);
    preparedTextures.erase(found);
    {
        std::lock_guard<std::mutex> held(entry.run->lock);
        entry.run->wanted = std::max(entry.run->wanted, entry.index);
    }
    entry.run->changed.notify_all();
    // Released when the caller lets go of the hold.
    *hold = std::shared_ptr<void>(nullptr, [run = entry.run, index = entry.index](void*) {
        {
            std::lock_guard<std::mutex> held(run->lock);
            run->released[static_cast<size_t>(index)] = 1;
        }
        run->changed.notify_all();
    });
    PreparedPicture p = entry.picture.get();
    // Art of another generation (the resources reloaded since) or of other settings is read again.
    if (entry.generation != animationGeneration_ || !p.native) {
        SDL_FreeSurface(p.native);
        SDL_FreeSurface(p.enlarged);
        return false;
    }
    if (p.enlarged && !madeAsTheRunMakesIt(p.mode, p.factor, p.sharpness)) {
        SDL_FreeSurface(p.enlarged);
        p.enlarged = nullptr;
        // Without its pixels the picture is read again.
        if (!p.native->pixels) {
            SDL_FreeSurface(p.native);
            return false;
        }
    }
    *out = p;
    return true;
}

} // namespace kx1
