#pragma once
// What the frame hands to the shadow-surface module, recorded: a back end that keeps the uploads and the ground or
// surface draws it takes, and a fixture with a flat 64 x 64 map in view of a 640 x 400 software canvas, the High
// preset and the recorder in place.

#include "lighting/DayNightLighting.h"
#include "lighting/GpuSurfaces.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kx1::cardtest {

// An actor owner id the sun maps always take.
constexpr uint64_t kAlwaysInSunMaps = uint64_t{1} << 55;

struct CardLog {
    std::map<GpuSurfaces::Array, int> uploads;
    std::set<GpuSurfaces::Array> failing; // uploads of these arrays fail
    int sunUploads = 0;
    struct SurfaceDraw {
        std::vector<GpuSurfaces::OrderEntry> order;
        std::vector<GpuSurfaces::Face> moving;
        std::vector<GpuSurfaces::Shape> shapes;
        GpuSurfaces::SurfaceBlock block;
    };
    std::vector<SurfaceDraw> surfaceDraws;
    std::vector<std::pair<std::vector<uint32_t>, GpuSurfaces::GroundBlock>> groundDraws;
    bool failGround = false;       // every ground draw fails while set
    bool failNextSurfaces = false; // the next surface draw fails
};

// Draws (records) only what it takes; the other kind of draw is declined, as a back end without it would.
class Recorder : public GpuSurfaces::Backend {
public:
    enum Takes { Ground, Surfaces };
    Recorder(std::shared_ptr<CardLog> log, Takes takes) : log_(std::move(log)), takes_(takes) {}
    bool upload(GpuSurfaces::Array which, const void*, size_t, size_t) override {
        ++log_->uploads[which];
        return !log_->failing.count(which);
    }
    bool makeSunSlot(int, int) override { return true; }
    void releaseSunSlot(int) override {}
    bool uploadSunRects(std::span<const GpuSurfaces::SunRect>, const LightingAssets::SunDepth* const[2]) override {
        ++log_->sunUploads;
        return true;
    }
    bool setSunMaps(const GpuSurfaces::SunMaps&, const std::array<int, 2>&) override { return true; }
    bool drawSurfaces(SDL_Renderer*, SDL_Texture*, std::span<const GpuSurfaces::OrderEntry> order,
                      std::span<const GpuSurfaces::Face> moving, std::span<const GpuSurfaces::Shape> shapes,
                      const GpuSurfaces::SurfaceBlock& block) override {
        if (takes_ != Surfaces)
            return false;
        if (log_->failNextSurfaces) {
            log_->failNextSurfaces = false;
            return false;
        }
        log_->surfaceDraws.push_back(
            {{order.begin(), order.end()}, {moving.begin(), moving.end()}, {shapes.begin(), shapes.end()}, block});
        return true;
    }
    bool drawGround(SDL_Renderer*, std::span<const uint32_t> order, const GpuSurfaces::GroundBlock& block) override {
        if (takes_ != Ground || log_->failGround)
            return false;
        log_->groundDraws.push_back({{order.begin(), order.end()}, block});
        return true;
    }

private:
    std::shared_ptr<CardLog> log_;
    Takes takes_;
};

class CardCanvas : public ::testing::Test {
protected:
    void open(Recorder::Takes takes) {
        GraphicsQuality::useRunPreset(GraphicsQuality::High);
        saved = GraphicsQuality::settings();
        map.makeBlank(64, 64, 0);
        view.mapWidth = view.mapHeight = 64;
        view.centerOn(32, 32, 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        canvas = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(canvas);
        log = std::make_shared<CardLog>();
        GpuSurfaces::useBackend(std::make_unique<Recorder>(log, takes));
    }
    void TearDown() override {
        GpuSurfaces::reset();
        GraphicsQuality::settings() = saved;
        lighting.reset();
        if (canvas)
            SDL_DestroyRenderer(canvas);
        SDL_FreeSurface(surface);
    }
    // A lighting that draws on the canvas at the hour.
    std::unique_ptr<DayNightLighting> blank(double hour) const {
        auto l = std::make_unique<DayNightLighting>();
        l->renderer = canvas;
        l->map = &map;
        l->viewWidth = kW;
        l->viewHeight = kH;
        l->hour = hour;
        l->sky = skyAtHour(hour);
        return l;
    }
    // One frame's projection and sun step.
    void frame(DayNightLighting& l) {
        l.projectActorFaces(map, view);
        ++l.sunSceneKey;
        ++l.sceneKey;
        l.projectModels(view);
        l.updateSun(map, view);
    }

    static constexpr int kW = 640, kH = 400;
    GraphicsQuality::Settings saved;
    WorldMap map;
    WorldRenderer view;
    LightingAssets::Model box, unit;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* canvas = nullptr;
    std::shared_ptr<CardLog> log;
    std::unique_ptr<DayNightLighting> lighting;
};

} // namespace kx1::cardtest
