// The lighting review films: the overview's segment table at its edges, the full-cycle film's hours, and the
// films run directly on a blank zoo over small software outputs (the stream's header and exact length, an odd
// size refused before anything is written, a stream cut short, and what the films leave behind), and the
// catalogue film, which takes any size and builds scenes of its own.

#include "checks/lighting/LightingReviewFilm.h"

#include "TestFiles.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using LightingReview::frame;

struct Row {
    int index;
    int segment;
    const char* caption;
    double hour;
    int turns;
    float zoom;
};

TEST(LightingReviewFilm, TheOverviewSegmentsChangeOnTheirFrames) {
    const Row rows[] = {
        {0, 0, "Graphics option: Day and night lighting", 0, 0, 1},
        {95, 0, "Graphics option: Day and night lighting", 0, 0, 1},
        {96, 1, "Lighting off: original daylight", 0, 0, 1},
        {192, 2, "Full day and night cycle - 7.5x preview speed", 12, 0, 1},
        {1344, 2, "Full day and night cycle - 7.5x preview speed", 0, 0, 1},
        {2496, 3, "Night lighting - camera rotation 1 of 4", 0, 0, 1},
        {2687, 3, "Night lighting - camera rotation 1 of 4", 0, 0, 1},
        {2688, 3, "Night lighting - camera rotation 2 of 4", 0, 1, 1},
        {2880, 3, "Night lighting - camera rotation 3 of 4", 0, 2, 1},
        {3072, 3, "Night lighting - camera rotation 4 of 4", 0, 3, 1},
        {3263, 3, "Night lighting - camera rotation 4 of 4", 0, 3, 1},
        {3264, 4, "Night lighting - zoomed out", 0, 0, 0.5f},
        {3359, 4, "Night lighting - zoomed out", 0, 0, 0.5f},
        {3360, 4, "Night lighting - zoomed in", 0, 0, 2},
        {3456, 5, "Paused zoo: time of day stops with the game", -1, 0, 1},
        {3599, 5, "Paused zoo: time of day stops with the game", -1, 0, 1},
    };
    for (const Row& r : rows) {
        const LightingReview::Frame f = frame(r.index, true);
        EXPECT_EQ(f.segment, r.segment) << r.index;
        EXPECT_EQ(f.caption, r.caption) << r.index;
        EXPECT_NEAR(f.hour, r.hour, 1e-9) << r.index;
        EXPECT_EQ(f.turns, r.turns) << r.index;
        EXPECT_FLOAT_EQ(f.zoom, r.zoom) << r.index;
        EXPECT_EQ(f.daynight, r.segment != 1) << r.index;
        EXPECT_EQ(f.pause, r.segment == 5) << r.index;
        EXPECT_EQ(f.sway != 0, r.segment == 2) << r.index;
    }
}

TEST(LightingReviewFilm, TheFullCycleFilmIsOneDayFromNoonAtNormalSpeed) {
    EXPECT_DOUBLE_EQ(frame(0, false).hour, 12.0);
    EXPECT_NEAR(frame(8640, false).hour, 0.0, 1e-9);
    EXPECT_NEAR(frame(17279, false).hour, 11.9986, 1e-4);
    for (int i : {0, 8640, 17279}) {
        EXPECT_EQ(frame(i, false).segment, 2);
        EXPECT_EQ(frame(i, false).caption, "Full day and night cycle - normal visual speed (12 minutes)");
        EXPECT_TRUE(frame(i, false).daynight);
        EXPECT_EQ(frame(i, false).turns, 0);
    }
}

// A stream that counts its bytes, keeps the first 64 and takes at most `limit` of them.
struct Sink {
    explicit Sink(size_t limit) : limit(limit) {
        cookie_io_functions_t io{};
        io.write = [](void* c, const char* data, size_t n) -> ssize_t {
            Sink& s = *static_cast<Sink*>(c);
            const size_t taken = std::min(n, s.limit - s.bytes); // fewer than asked: the stream fails
            s.head.append(data, std::min(taken, 64 - std::min<size_t>(64, s.head.size())));
            s.bytes += taken;
            return static_cast<ssize_t>(taken);
        };
        file = fopencookie(this, "w", io);
        setvbuf(file, nullptr, _IONBF, 0);
    }
    ~Sink() { std::fclose(file); }
    size_t limit;
    size_t bytes = 0;
    std::string head;
    std::FILE* file;
};

struct Film {
    Film(int w, int h) : world(nullptr) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
        world.loadBlank(80, 80);
    }
    ~Film() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
        ExtraFlags::daynight = false;
    }
    int run(Sink& sink) {
        const std::function<void()> draw = [this] {
            const int i = drawn++;
            SDL_SetRenderDrawColor(renderer, Uint8(i), 0, 0, 255);
            SDL_RenderClear(renderer);
            seen[i] = {ExtraFlags::daynight, world.lightingHour(), world.renderer.zoom, world.renderer.rotation,
                       world.paused};
        };
        return runLightingReview(
            world, nullptr, renderer, draw, [this](bool open) { options.push_back(open); }, sink.file);
    }
    struct Seen {
        bool daynight;
        double hour;
        float zoom;
        int rotation;
        bool paused;
    };
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    World world;
    int drawn = 0;
    std::map<int, Seen> seen;
    std::vector<bool> options;
};

TEST(LightingReviewFilm, TheOverviewWritesItsHeaderAndExactly3600Frames) {
    testkit::ScopedEnv video("KX_LIGHTING_VIDEO", "overview");
    Film film(64, 36);
    Sink sink(SIZE_MAX);
    ASSERT_EQ(film.run(sink), 0);
    const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 3600\n";
    EXPECT_EQ(sink.head.substr(0, header.size()), header);
    EXPECT_EQ(sink.bytes, header.size() + 3600u * 64 * 36 * 4);
    EXPECT_EQ(film.drawn, 3600);
    // Open on the first frame, closed when the lighting goes off, asked closed at each later segment and at the end.
    EXPECT_EQ(film.options, (std::vector<bool>{true, false, false, false, false, false, false}));
    const int first = film.seen[0].rotation;
    EXPECT_FALSE(film.seen[96].daynight);
    EXPECT_TRUE(film.seen[95].daynight && film.seen[192].daynight);
    EXPECT_DOUBLE_EQ(film.seen[192].hour, 12.0);
    EXPECT_EQ(film.seen[3263].rotation, (first + 3) % 4);
    EXPECT_EQ(film.seen[3264].rotation, first);
    EXPECT_FLOAT_EQ(film.seen[3359].zoom, 0.5f);
    EXPECT_FLOAT_EQ(film.seen[3360].zoom, 2.0f);
    EXPECT_FALSE(film.seen[3455].paused);
    EXPECT_TRUE(film.seen[3456].paused);
    EXPECT_EQ(film.seen[3456].hour, -1);
    // What a finished overview leaves: the zoo paused at zoom 1 and the first rotation, the lighting handed back.
    EXPECT_TRUE(film.world.paused);
    EXPECT_FLOAT_EQ(film.world.renderer.zoom, 1.0f);
    EXPECT_EQ(film.world.renderer.rotation, first);
    EXPECT_EQ(film.world.lightingHour(), -1);
    EXPECT_FALSE(ExtraFlags::daynight);
}

TEST(LightingReviewFilm, AnOddOutputIsRefusedBeforeAnythingIsWritten) {
    testkit::ScopedEnv video("KX_LIGHTING_VIDEO", "overview");
    for (auto [w, h] : {std::pair{65, 36}, std::pair{64, 35}}) {
        Film film(w, h);
        Sink sink(SIZE_MAX);
        EXPECT_EQ(film.run(sink), 1);
        EXPECT_EQ(sink.bytes, 0u);
        EXPECT_EQ(film.drawn, 0);
        EXPECT_TRUE(film.options.empty());
    }
}

TEST(LightingReviewFilm, AnyOtherWordAnnouncesTheFullCycleAndAStreamCutShortFails) {
    for (const char* word : {"Overview", "CATALOGUE", "1"}) {
        testkit::ScopedEnv video("KX_LIGHTING_VIDEO", word);
        Film film(64, 36);
        const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 17280\n";
        Sink sink(header.size() + 2 * 64 * 36 * 4); // room for two frames
        EXPECT_EQ(film.run(sink), 1) << word;
        EXPECT_EQ(sink.head.substr(0, header.size()), header) << word;
        EXPECT_EQ(sink.bytes, header.size() + 2 * 64 * 36 * 4) << word;
        EXPECT_EQ(film.drawn, 3) << word;
        EXPECT_EQ(film.options, std::vector<bool>{false}) << word; // closed on the first frame, then nothing restored
        EXPECT_DOUBLE_EQ(film.seen[0].hour, 12.0);
        EXPECT_TRUE(ExtraFlags::daynight);
    }
}

// The catalogue film takes any output size, builds each of its twelve scenes with 30 unwritten frames first and
// leaves the last scene behind. Frame j of segment v is the film's draw number j + 30 (v + 1).
TEST(LightingReviewFilm, TheCatalogueFilmStreams5040FramesAtAnOddSize) {
    testkit::ScopedEnv video("KX_LIGHTING_VIDEO", "catalogue");
    Film film(65, 36);
    film.world.rotateView(1); // each scene starts unturned whatever the view was
    Sink sink(SIZE_MAX);
    ASSERT_EQ(film.run(sink), 0);
    const std::string header = "\nKX_LIGHTING_FRAMES 65 36 24 5040\n";
    EXPECT_EQ(sink.head.substr(0, header.size()), header);
    EXPECT_EQ(sink.bytes, header.size() + 5040u * 65 * 36 * 4);
    EXPECT_EQ(film.drawn, 5040 + 12 * 30);
    EXPECT_EQ(film.options, std::vector<bool>{false});
    const auto at = [&](int j, int segment) { return film.seen[j + 30 * (segment + 1)]; };
    EXPECT_EQ(film.seen[0].rotation, 0);
    EXPECT_DOUBLE_EQ(film.seen[0].hour, 12.0); // the showcase's scene frames are lit at noon
    EXPECT_TRUE(film.seen[0].daynight && film.seen[0].paused);
    EXPECT_FLOAT_EQ(film.seen[0].zoom, 0.85f);
    EXPECT_NEAR(at(2303, 0).hour, 11.9896, 1e-4);
    EXPECT_DOUBLE_EQ(at(2304, 1).hour, 0.0);
    EXPECT_EQ(at(2363, 1).rotation, 0);
    EXPECT_EQ(at(2364, 1).rotation, 1);
    EXPECT_EQ(at(2543, 1).rotation, 3);
    EXPECT_EQ(at(2544, 2).rotation, 0); // the next group's scene is built unturned
    EXPECT_DOUBLE_EQ(at(4823, 11).hour, 17.5);
    EXPECT_DOUBLE_EQ(at(4824, 11).hour, 0.0);
    EXPECT_EQ(at(4787, 11).rotation, 0);
    EXPECT_EQ(at(4788, 11).rotation, 1);
    // What it leaves: the effects scene, paused in map editing at zoom 0.85 and three turns, the lighting back.
    EXPECT_EQ(film.world.map.width, 100);
    EXPECT_TRUE(film.world.paused && film.world.mapEdit);
    EXPECT_FLOAT_EQ(film.world.renderer.zoom, 0.85f);
    EXPECT_EQ(film.world.renderer.rotation, 3);
    EXPECT_EQ(film.world.lightingHour(), -1);
    EXPECT_FALSE(ExtraFlags::daynight);
    // The walkway grid between the item cells.
    const auto path = [&](int x, int y) { return film.world.map.pathGrid[size_t(y) * 100 + size_t(x)] >= 0; };
    EXPECT_TRUE(path(28, 30) && path(27, 30) && path(54, 48) && path(52, 50));
    EXPECT_FALSE(path(29, 31) || path(26, 30) || path(28, 51) || path(55, 36));
}

TEST(LightingReviewFilm, ACatalogueFilmCutShortFailsAndRestoresNothing) {
    testkit::ScopedEnv video("KX_LIGHTING_VIDEO", "catalogue");
    Film film(64, 36);
    const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 5040\n";
    Sink sink(header.size() + 2 * 64 * 36 * 4);
    EXPECT_EQ(film.run(sink), 1);
    EXPECT_EQ(sink.bytes, header.size() + 2 * 64 * 36 * 4);
    EXPECT_EQ(film.drawn, 30 + 3);
    EXPECT_DOUBLE_EQ(film.world.lightingHour(), 12.0 + 2 / 24.0 * 0.25); // the hour of the frame that failed
    EXPECT_TRUE(ExtraFlags::daynight);
}

} // namespace

} // namespace kx1
