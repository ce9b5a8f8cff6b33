// The frame-timing bench: a repeatable scene chosen by the bench word, warmed up, its first lit frame
// measured, then two passes of the four lighting modes of 204 frames each, timed frame by frame with the
// lighting's counters and the frame profile's scopes.

#include "checks/CheckKit.h"
#include "checks/lighting/LightingBenchTools.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightingModelCache.h"
#include "platform/ProcessCounters.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace kx1 {

namespace LightingBench {

// Tests the prefix only, so "lamps" alone or "lampsx" is accepted here; lampCount is what refuses
// them.
bool isLampWord(const std::string& word) {
    return word.size() >= 5 && word.compare(0, 5, "lamps") == 0;
}

// Reads the digits by hand, so signs, spaces and trailing letters are refused. "lamps48" gives 4
// and then 48. The limit of nine digits keeps the sum within a 32-bit long, and error is written
// only on refusal.
std::optional<int> lampCount(const std::string& word, std::string& error) {
    const std::string digits = isLampWord(word) ? word.substr(5) : std::string();
    bool ok = !digits.empty() && digits.size() <= 9;
    long value = 0;
    for (char c : digits) {
        ok = ok && c >= '0' && c <= '9';
        if (ok)
            value = value * 10 + (c - '0');
    }
    if (!ok || value > kMaxBenchLamps) {
        error = "the bench word \"" + word + "\" needs a lamp count from 0 to " + std::to_string(kMaxBenchLamps) +
                " after \"lamps\"";
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Missing, unreadable, infinite, zero and negative values fall back to 5 without a message, while
// one that is too large is logged first. Only the start of the text has to be a number, so "7abc"
// gives 7.
double panRadius(const char* text) {
    if (!text)
        return 5;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value) || value <= 0)
        return 5;
    if (value > kMaxPanRadius) {
        SDL_Log("[LightingBench] KX_LIGHTING_BENCH_PAN %s is beyond %g tiles; the camera circle stays 5", text,
                kMaxPanRadius);
        return 5;
    }
    return value;
}

} // namespace LightingBench

namespace {

const char* const kLogPrefix = "[LightingBench]";

constexpr int kFramesPerMode = 204;
// These first frames of each mode are drawn but not written to the frame tables, which leaves 204
// - 24 = 180 rows per mode and pass.
constexpr int kUnrecorded = 24;
const char* const kLamp = "scenery/other/lamp.ai";

struct LightingMode {
    const char* name;
    bool on;
    double hour;
};
// The off mode has to stay first: the bench writes zero counters for index 0 without looking at
// the flag.
const LightingMode kModes[] = {{"off", false, 0}, {"day", true, 12}, {"sunset", true, 17.5}, {"night", true, 0}};

struct Lists {
    std::vector<std::string> buildings, foliage, rocks;
};

// Takes the first items in catalogue order, up to 12 buildings, 6 foliage and 4 rocks, so the same
// catalogue gives the same scene. An item may land in more than one list, and a list may stay
// empty.
Lists itemLists() {
    Lists lists;
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items) {
        if (lists.buildings.size() < 12 && item.file.rfind("scenery/building/", 0) == 0)
            lists.buildings.push_back(item.file);
        if (lists.foliage.size() < 6 && item.members.count("foliage"))
            lists.foliage.push_back(item.file);
        if (lists.rocks.size() < 4 && item.members.count("rocks"))
            lists.rocks.push_back(item.file);
    }
    return lists;
}

struct Counts {
    int animals = 0, staff = 0, guests = 0;
};

// The key is the side of the scene's grid. Any other side, including the 0 of lamp and preview
// scenes, gets no animals, staff or guests.
Counts sceneCounts(int grid) {
    switch (grid) {
    case 3:
        return {6, 2, 20};
    case 6:
        return {18, 6, 80};
    case 10:
        return {36, 12, 300};
    default:
        return {};
    }
}

// Turns the bench word into a grid side c; with c = 0 the grid adds nothing and only lamps,
// preview items and paths appear. Placement is computed from loop counters, without random
// numbers, so that runs can be compared.
void buildScene(World& world, const std::string& word, const Lists& lists) {
    const int c = word == "small" ? 3 : (word == "populated" || word == "placement") ? 6 : word == "busy" ? 10 : 0;
    if (word == "preview") {
        struct Preview {
            const char* name;
            float x, y;
        };
        static const Preview kPreview[] = {{"lamp", 37.5f, 35.5f},     {"bklamp", 35.5f, 35.5f},
                                           {"campfire", 37.5f, 40.5f}, {"carousal", 43.5f, 37.5f},
                                           {"fountain", 33.5f, 37.5f}, {"watfall1", 33.5f, 44.5f},
                                           {"bgrstnd", 40.5f, 44.5f},  {"restrant", 46.5f, 44.5f}};
        for (const Preview& p : kPreview) {
            // The leading slash forces a match on the whole file name: "/lamp.ai" does not match a
            // path ending in "bklamp.ai".
            const std::string tail = std::string("/") + p.name + ".ai";
            // The length is tested first because size() - tail.size() would wrap around for a
            // shorter path.
            for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
                if (item.file.size() >= tail.size() &&
                    item.file.compare(item.file.size() - tail.size(), tail.size(), tail) == 0) {
                    world.objects.add(item.file, p.x, p.y, 0);
                    break;
                }
        }
    }
    if (LightingBench::isLampWord(word)) {
        std::string error;
        const int n = LightingBench::lampCount(word, error).value_or(0); // the runner refused bad counts
        // The limit is matched to the number of lamps in the scene. runFrameBench sets it to 96
        // again on both of its ways out.
        world.lighting.lampCap = n;
        // Sixteen lamps to a row, 1.3 tiles apart: lamp 17 stands at x = 30.8, y = 30.8.
        for (int i = 0; i < n; ++i)
            world.objects.add(kLamp, float(i % 16) * 1.3f + 29.5f, float(i / 16) * 1.3f + 29.5f, 0);
    }
    // Each cell gets a building, a lamp, a plant and a rock around its corner, as far as the lists
    // have any. Cells are 4.5 tiles apart, so a side of 10 reaches from 24.5 to 65.
    for (int r = 0; r < c; ++r)
        for (int k = 0; k < c; ++k) {
            const float y = float(r) * 4.5f + 24.5f, x = float(k) * 4.5f + 24.5f;
            if (!lists.buildings.empty())
                world.objects.add(lists.buildings[size_t(r * c + k) % lists.buildings.size()], x, y, (k % 4) * 2);
            world.objects.add(kLamp, x + 1.8f, y + 1.8f, 0);
            if (!lists.foliage.empty())
                world.objects.add(lists.foliage[size_t(r + k) % lists.foliage.size()], x + 2.7f, y - 0.8f, 0);
            if (!lists.rocks.empty())
                world.objects.add(lists.rocks[size_t(r + k) % lists.rocks.size()], x - 0.8f, y + 2.7f, 0);
        }
    // Lays a lattice of paths: a tile is paved if either coordinate leaves 3 when divided by 5,
    // such as 23 or 28.
    for (int y = 20; y < world.map.height - 12; ++y)
        for (int x = 20; x < world.map.width - 12; ++x)
            if (x % 5 == 3 || y % 5 == 3)
                world.map.setPath(x, y, "path");

    const Counts counts = sceneCounts(c);
    static const char* const kSpecies[] = {"animals/lion.ai", "animals/elephant.ai", "animals/giraffe.ai"};
    // Species repeat in threes and animals stand nine to a row, 2 tiles apart: number 10 gets x =
    // 32.5, y = 39.5. A missing species is skipped and its place stays empty.
    for (int i = 0; i < counts.animals; ++i) {
        const int type = world.animals.typeIndex(kSpecies[i % 3]);
        if (type < 0)
            continue;
        const int id = world.animals.adopt(type, i % 2 == 1, float(i % 9) * 2 + 30.5f, float(i / 9) * 2 + 37.5f,
                                           &world.map, &world.fenceAnswers, true, -1);
        if (Animals::Member* m = id >= 0 ? world.animals.member(id) : nullptr) {
            m->crated = false;
            m->animation = "walk";
            m->facingX = 0;
            m->facingY = -1;
        }
    }
    std::vector<int> staffTypes;
    for (size_t i = 0; i < world.staff.types.size(); ++i)
        if (world.staff.types[i].kind != Staff::Helicopter)
            staffTypes.push_back(static_cast<int>(i));
    // The emptiness test comes before the remainder, which would otherwise divide by zero.
    for (int i = 0; i < counts.staff && !staffTypes.empty(); ++i)
        world.staff.hire(staffTypes[size_t(i) % staffTypes.size()], float(i) * 0.75f + 30.5f, c == 3 ? 38.5f : 53.5f,
                         world.map, world.fences, 0);
    world.guests.entranceX = 33;
    world.guests.entranceY = 33;
    for (int i = 0; i < counts.guests; ++i)
        world.guests.admit(0);
    // Guests are moved from the entrance to fixed places, 22 to a row, so their starting positions
    // do not depend on how they were admitted.
    for (size_t i = 0; i < world.guests.guests.size(); ++i) {
        Guests::Guest& g = world.guests.guests[i];
        g.x = float(i % 22) * 0.85f + 28.5f;
        g.y = float(i / 22) * 0.85f + 31.5f;
        g.hidden = false;
        g.animation = "walk";
        g.dirX = 0;
        g.dirY = -1;
    }
    // The map and index are refreshed once, after the last object and path are in place.
    world.map.touch();
    world.rebuildIndex();
    world.paused = true;
    world.renderer.zoom = 1.0f;
}

// Poses follow from n alone and nothing adds up, so the same n gives the same clocks and headings.
// At n = 60 the clock is 1 second; at n = 0 the heading is (0, -1). Staff are not posed here.
void animateActors(World& world, int n) {
    for (const Animals::Member& listed : world.animals.members)
        if (Animals::Member* m = world.animals.member(listed.id)) {
            m->animElapsed = float(n) / 60.0f;
            m->facingX = std::sin(0.012f * float(n));
            m->facingY = -std::cos(0.012f * float(n));
        }
    for (Guests::Guest& g : world.guests.guests) {
        g.animTime = float(n) / 60.0f;
        g.dirX = std::sin(0.009f * float(n));
        g.dirY = -std::cos(0.009f * float(n));
    }
}

// The seven counters of the frame just drawn: lights, lit faces, actors with models, their faces, sun builds,
// actor models built and actor poses drawn with a fallback.
std::array<uint32_t, 7> frameCounters(const DayNightLighting& lighting) {
    // The order must match the last seven columns of the heading written to frames.csv.
    const DayNightLighting::Statistics& s = lighting.statistics;
    return {s.lights, s.projectedSurfaces, s.actors, s.actorFaceCount, s.sunResults, s.actorBuilds, s.actorFallbacks};
}

// An estimate in bytes from sizes, not a measurement. An atlas of side 4096 counts once as 4096 x
// 4096 x 4 bytes however many pages it has; otherwise each page adds 16777216. The light target
// counts 4 bytes a pixel, and 0 if there is none.
uint64_t texturePayload(const DayNightLighting& lighting, ResourceManager* resources) {
    uint64_t atlas = 0;
    const uint64_t pages = lighting.maskPages.size();
    if (lighting.maskAtlasSize == 4096)
        atlas = pages > 0 ? 67108864ull : 0;
    else
        atlas = pages * 16777216ull;
    int w = 0, h = 0;
    if (lighting.lightTarget)
        SDL_QueryTexture(lighting.lightTarget, nullptr, nullptr, &w, &h);
    return atlas + uint64_t(w) * uint64_t(h) * 4 + (resources ? resources->ownedAnimationBytes() : 0);
}

} // namespace

// The steps depend on their order: build the scene, open the tables, warm up unlit, time the first
// lit frame, let the lighting settle, then record. Returns 0 only if the four tables were written
// in full.
int runFrameBench(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                  const std::function<void()>& drawFrame, const std::string& word, bool simulation) {
    const Lists lists = itemLists();
    buildScene(world, word, lists);

    CheckFile fixture(kLogPrefix, outDir + "/fixture.txt");
    CheckFile frames(kLogPrefix, outDir + "/frames.csv");
    CheckFile phases(kLogPrefix, outDir + "/phases.csv");
    CheckFile framePhases(kLogPrefix, outDir + "/frame_phases.csv");
    const std::array<CheckFile*, 4> tables{&fixture, &frames, &phases, &framePhases};
    // Timings that could not be kept are not taken: a table that cannot be opened ends the bench at once.
    if (!fixture.is_open() || !frames.is_open() || !phases.is_open() || !framePhases.is_open()) {
        // Each table is finished, including those that did open, and the lamp limit is put back
        // because buildScene may have changed it.
        for (CheckFile* file : tables)
            (void)file->finish();
        world.lighting.lampCap = 96;
        return 1;
    }
    SDL_RendererInfo info{};
    const char* rendererName = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
    // Without this, frame times would be held to the display's refresh rate and hide the real
    // cost.
    if (renderer)
        SDL_RenderSetVSync(renderer, 0);
    int width = 0, height = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &width, &height);
    fixture << "scenario=" << word << "\nrenderer=" << rendererName << "\nwidth=" << width << "\nheight=" << height
            << "\nobjects=" << world.objects.objects.size() << "\nanimals=" << world.animals.members.size()
            << "\nstaff=" << world.staff.members.size() << "\nguests=" << world.guests.guests.size() << '\n';
    // Flushed early so that the scene description survives a run that stops halfway.
    fixture.flush();

    // The first drawn frame is not presented; from the second call on, each draw is followed by a
    // present.
    bool presentNext = false;
    auto frame = [&] {
        drawFrame();
        if (presentNext)
            RenderScale::renderPresent(renderer);
        presentNext = true;
    };

    // This is a reference to the real switch, so assigning to it takes effect from the next frame.
    bool& dayNight = featureFlags().daynight;
    dayNight = false;
    frame();
    world.renderer.centerOn(39, 39, 0);
    // Warms up with lighting off: 24 steps in each of four views, 96 frames in total, so that
    // ordinary drawing costs are less likely to be charged to the lighting later.
    for (int turn = 0; turn < 4; ++turn) {
        for (int n = 0; n < 360; n += 15) {
            animateActors(world, n);
            frame();
        }
        world.rotateView(1);
    }

    // Memory and time are taken right before lighting is switched on. The next frame therefore
    // carries the cost of the first lit frame, and no lit frame may be drawn earlier.
    const uint64_t privateBefore = platform::privateBytes();
    const uint64_t enableStamp = SDL_GetPerformanceCounter();
    dayNight = true;
    world.lightingHour() = 12;
    frame();
    fixture << "first_enable_ms=" << msSince(enableStamp) << "\nprivate_before=" << privateBefore << '\n';
    for (int n = 0; n < 240; ++n) {
        animateActors(world, n);
        frame();
    }
    // The scene stayed paused through the warm-up; it is released only if the world is to be
    // updated inside the timed frames.
    world.paused = !simulation;
    fixture << "simulation=" << (simulation ? 1 : 0) << '\n';
    fixture.flush();

    frames << "pass,mode,frame,frame_ms,thread_cpu_ms,simulation_ms,lights,faces,actors,actor_faces,sun_builds,"
              "actor_builds,actor_fallbacks\n";
    phases << "pass,mode,phase,total_ms,frames\n";
    framePhases << "pass,mode,frame,phase,ms\n";
    const double pan = LightingBench::panRadius(std::getenv("KX_LIGHTING_BENCH_PAN"));

    FrameProfileState& profile = frameProfileState();
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t mode = 0; mode < std::size(kModes); ++mode) {
            const LightingMode& m = kModes[mode];
            dayNight = m.on;
            // Cleared for each mode so that the totals in phases.csv belong to that mode and pass
            // alone.
            profile.runTotals.clear();
            profile.recording = true;
            for (int f = 0; f < kFramesPerMode; ++f) {
                // Events are pumped before the clock starts, which keeps that cost out of the
                // frame time and the keyboard state current for the update.
                SDL_PumpEvents();
                if (!simulation)
                    animateActors(world, pass * kFramesPerMode + f);
                // The hour creeps on by 1/1800 per frame, about 0.11 hours over a mode, so the
                // time is not frozen while measuring.
                world.lightingHour() = double(f) / 1800.0 + m.hour;
                // The camera circles (39, 39) with radius pan, starting at y = 39 + pan. One turn
                // takes about 180 frames, so the recorded frames cover roughly a full circle.
                world.renderer.centerOn(float(std::sin(0.035 * f) * pan + 39), float(std::cos(0.035 * f) * pan + 39),
                                        0);
                // Every 45 frames the object in the middle is swapped. This happens before the
                // clock starts, so frame_ms holds the drawing that follows the change but not the
                // swap itself.
                if (word == "placement" && f % 45 == 0) {
                    // Runs from the end so that removing an entry does not disturb the indices
                    // still to be visited.
                    for (size_t i = world.objects.objects.size(); i-- > 0;) {
                        const PlacedObjects::Object& o = world.objects.objects[i];
                        if (o.x > 38 && o.x < 40 && o.y > 38 && o.y < 40)
                            world.objects.remove(static_cast<int>(i));
                    }
                    // The building depends on step and pass: at f = 90 in pass 1 it is entry 3,
                    // wrapped to the list's length. A lamp stands in if there are no buildings.
                    const std::string placed = lists.buildings.empty()
                                                   ? std::string(kLamp)
                                                   : lists.buildings[size_t(f / 45 + pass) % lists.buildings.size()];
                    world.objects.add(placed, 39, 39, ((f / 45) % 4) * 2);
                    world.rebuildIndex();
                }
                // The profile keeps running totals, so a copy from before the frame is needed to
                // work out this frame's share.
                const std::map<std::string, double> before = profile.runTotals;
                beginFrameProfile();
                const double c0 = platform::threadCpuMs();
                const uint64_t t0 = SDL_GetPerformanceCounter();
                double simulationMs = 0;
                // The update runs inside the timed span, so simulation_ms is a part of frame_ms
                // and must not be added to it.
                if (simulation) {
                    world.update(SDL_GetKeyboardState(nullptr), 1.0f / 60.0f, -1);
                    simulationMs = msSince(t0);
                }
                frame();
                const double frameMs = double(SDL_GetPerformanceCounter() - t0) * 1000.0 / frequency;
                const double cpuMs = platform::threadCpuMs() - c0;
                // The skip comes after the timing, so warm-up frames do the same work as recorded
                // ones.
                if (f < kUnrecorded)
                    continue;
                for (const auto& [scope, total] : profile.runTotals) {
                    const auto was = before.find(scope);
                    // A scope seen for the first time in this frame has no earlier total and
                    // counts from 0.
                    const double share = total - (was != before.end() ? was->second : 0.0);
                    // Shares of 0.05 ms or less are left out, so the rows of a frame can add up to
                    // less than its real total.
                    if (share > 0.05)
                        framePhases << pass << ',' << m.name << ',' << f - kUnrecorded << ',' << scope << ',' << share
                                    << '\n';
                }
                // The off mode writes zeros, whatever counts the lighting still holds from an
                // earlier frame.
                std::array<uint32_t, 7> counters{};
                if (mode != 0)
                    counters = frameCounters(world.lighting);
                frames << pass << ',' << m.name << ',' << f - kUnrecorded << ',' << frameMs << ',' << cpuMs << ','
                       << simulationMs;
                for (uint32_t v : counters)
                    frames << ',' << v;
                frames << '\n';
            }
            profile.recording = false;
            // These totals include the 24 unrecorded frames, so an average must divide by the 204
            // written here, not by 180.
            for (const auto& [scope, total] : profile.runTotals)
                phases << pass << ',' << m.name << ',' << scope << ',' << total << ',' << kFramesPerMode << '\n';
            SDL_Log("[LightingBench] %s pass %d %s complete", word.c_str(), pass, m.name);
        }

    const LightingAssets::ModelCacheStats cache = LightingAssets::modelCacheStats();
    fixture << "private_after=" << platform::privateBytes() << "\nlighting_buffers=" << world.lighting.bufferBytes()
            << "\nlighting_texture_payload=" << texturePayload(world.lighting, resources)
            << "\nmodel_cache_hits=" << cache.hits << "\nmodel_cache_misses=" << cache.misses
            << "\nmodel_cache_writes=" << cache.stores << "\nmodel_cache_rejected=" << cache.rejected << '\n';
    // Lighting is left switched off, the hour no longer forced and the lamp limit at 96, whatever
    // they were before the bench.
    dayNight = false;
    world.lightingHour() = -1;
    world.lighting.lampCap = 96;
    SDL_Log("[LightingBench] %s done: %zu objects, lamp limit %d", word.c_str(), world.objects.objects.size(),
            world.lighting.lampCap);
    // Timings that did not reach the disk make the run a failure; each lost file is logged by its path.
    bool written = true;
    // finish() stands before && so that it runs for each table even after an earlier one has
    // failed.
    for (CheckFile* file : tables)
        written = file->finish() && written;
    return written ? 0 : 1;
}

} // namespace kx1
