/*
 * Two separate thread jobs: a blocking loading loop that draws while a worker loads, and a
 * detached preload that others can wait for. The loop ends when the worker raises its done flag,
 * and the worker's exception, if it had one, is rethrown on the calling thread after the join. The
 * preload is tracked by a count under a mutex, so waitForPreload can block until the count is back
 * at zero.
 */
#include "shell/LoadingScreen.h"

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "platform/LargeBlocks.h"
#include "render/RenderScale.h"
#include "render/TextureTags.h"
#include "render/Window.h"
#include "zoo/Research.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace kx1 {

namespace {

std::mutex preloadLock;
std::condition_variable preloadDone;
int preloadsRunning = 0;

} // namespace

LoadingLayout loadingLayout(int w, int h, int pictureW, int pictureH, const Config::Rect& bar, float progress) {
    LoadingLayout out;
    // A 640 by 480 picture in an 800 by 600 window lands at 80, 60. A bar 200 wide at progress 25
    // is filled 50 pixels wide.
    out.picture = {w / 2 - pictureW / 2, h / 2 - pictureH / 2, pictureW, pictureH};
    out.bar = {out.picture.x + bar.x, out.picture.y + bar.y, static_cast<int>(bar.w / 100.0f * progress), bar.h};
    return out;
}

float showLoadingScreen(Window& window, const Config& config, ResourceManager& resources) {
    SDL_Renderer* renderer = window.renderer;
    SDL_Texture* picture = resources.loadingBitmap(renderer);
    Config::Color colour = valueOr([&] { return config.progressColor(); }, Config::Color{255, 255, 255, 255});
    // The fallback has zero width, so the bar stays empty at any progress.
    Config::Rect bar = valueOr([&] { return config.progressRect(); }, Config::Rect{0, 0, 0, 0});
    int bw = 0, bh = 0;
    textureLogicalSize(picture, &bw, &bh);
    if (picture && textureFactor(picture) > 1)
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);

    // The worker writes the progress at its stages and sets done last; this thread only reads them.
    float progress = 0;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            resources.load(&progress, &done);
        } catch (...) {
            // Handed to the main thread, which reports it once the worker is joined.
            failure = std::current_exception();
            done = true;
        }
    });

    while (!done.load()) {
        window.clear();
        SDL_Event event;
        if (SDL_PollEvent(&event) && event.type == SDL_QUIT)
            std::_Exit(0); // nothing is cleaned up and the worker is not waited for
        int w = 0, h = 0;
        SDL_GetWindowSize(window.window, &w, &h);
        LoadingLayout at = loadingLayout(w, h, bw, bh, bar, progress);
        if (picture)
            RenderScale::renderTexture(renderer, picture, nullptr, &at.picture);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
        RenderScale::fillRect(renderer, &at.bar);
        window.present();
    }
    if (picture)
        SDL_DestroyTexture(picture);
    // Joining comes before failure is read, so the worker has finished writing it, and before the
    // rethrow, because destroying a joinable std::thread terminates the process.
    worker.join();
    // The loading job's buffers are freed by now; their pages need not stay with the process.
    platform::releaseFreePages();
    if (failure)
        std::rethrow_exception(failure);
    return progress;
}

void preloadThread(ResourceManager* resources) {
    {
        std::lock_guard<std::mutex> hold(preloadLock);
        // Counted before the thread starts, so a waitForPreload call made right after
        // preloadThread returns already sees it.
        ++preloadsRunning;
    }
    std::thread([resources] {
        try {
            ItemCatalog::instance()->build(resources, false);
            Research::instance().load(resources, false);
        } catch (const std::exception& e) {
            SDL_Log("[Preload] %s", e.what());
        }
        std::lock_guard<std::mutex> hold(preloadLock);
        --preloadsRunning;
        preloadDone.notify_all();
    }).detach();
}

void waitForPreload() {
    std::unique_lock<std::mutex> hold(preloadLock);
    preloadDone.wait(hold, [] { return preloadsRunning == 0; });
}

} // namespace kx1
