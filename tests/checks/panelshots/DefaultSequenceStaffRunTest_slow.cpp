// The default sequence's fence and staff blocks run as the program on the sample game: their verdict lines,
// the console's lines, the picture sheets of the two art switches and the bear scene's save, and a map without
// room for staff.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class DefaultSequenceStaffRun : public testkit::PanelShotsRun {
protected:
    bool has(const std::string& verdict) const {
        const std::vector<std::string> v = verdicts();
        return std::find(v.begin(), v.end(), verdict) != v.end();
    }
    // Whether a verdict starting with the text was recorded with the result.
    bool hasStart(const std::string& start, const char* result) const {
        for (const std::string& l : timings())
            if (l.starts_with(start) && l.find(std::string(" ") + result + " ") != std::string::npos)
                return true;
        return false;
    }
    std::array<int, 3> picture(const std::string& name) const {
        SDL_Surface* s = SDL_LoadBMP((fs::path(out) / name).string().c_str());
        if (!s)
            return {0, 0, 0};
        std::array<int, 3> r{s->w, s->h, s->format->BitsPerPixel};
        SDL_FreeSurface(s);
        return r;
    }
    // The seagull sheet's drawn figures: for each band of picture rows holding pixels other than the ground colour
    // (90, 70, 50), the number of figures in it (runs of drawn columns apart by more than a few pixels).
    std::vector<int> gullFigures() const {
        std::vector<int> figures;
        SDL_Surface* loaded = SDL_LoadBMP((fs::path(out) / "seagull_frames.bmp").string().c_str());
        SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (!s)
            return figures;
        auto drawn = [s](int x, int y) {
            return (static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF) != 0x5A4632;
        };
        std::vector<bool> column(size_t(s->w), false);
        bool inBand = false;
        for (int y = 0; y <= s->h; ++y) {
            bool any = false;
            for (int x = 0; y < s->h && x < s->w; ++x)
                if (drawn(x, y))
                    any = column[size_t(x)] = true;
            if (any) {
                inBand = true;
                continue;
            }
            if (inBand) {
                int count = 0, blank = s->w;
                for (int x = 0; x < s->w; ++x) {
                    if (!column[size_t(x)]) {
                        ++blank;
                        continue;
                    }
                    count += blank > 8 ? 1 : 0;
                    blank = 0;
                }
                figures.push_back(count);
                column.assign(column.size(), false);
            }
            inBand = false;
        }
        SDL_FreeSurface(s);
        return figures;
    }
};

TEST_F(DefaultSequenceStaffRun, TheFenceAndStaffBlocksRecordTheirVerdicts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the default sequence's first three blocks play for minutes under the sanitizers: a release test";
#endif
    // Named relative, the save lands in the folder the program was started in.
    const fs::path bear = *dir / "bear.kx1save";
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_DUMP_AMBIENT", "1"}, {"KX_STAFF_SHEET", "1"}, {"KX_BEAR_SAVE", "bear.kx1save"}});
    ASSERT_FALSE(timings().empty()) << r.err;
    // The switches' sheets and save are part of the build: the exit code follows the verdicts alone.
    int failed = 0;
    for (const std::string& line : verdicts())
        failed += line.ends_with(" FAILED") ? 1 : 0;
    EXPECT_EQ(r.exitCode, failed > 0 ? 1 : 0) << r.err;
    EXPECT_EQ(r.err.find("is not part of this build"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[Bear] saved " + bear.string() + " at "), std::string::npos) << r.err;
    EXPECT_GT(fs::file_size(bear), 0u);
    for (const char* verdict : {
             "on a fence: in the way (orange) ok",
             "outside the zoo: can't go (red) ok",
             "outside the zoo wall: the message ok",
             "open ground: can go (green) ok",
             "drag bends once (9 pieces) ok",
             "other way: y first ok",
             "straight: 6 pieces ok",
             "rectangle: 18 pieces (18) ok",
             "console lists the switches ok",
             "console: fencemodes off ok",
             "one click, one piece ok",
             "clicking a fence keeps it ok",
             "clicking a plain fence opens nothing ok",
             "the gate under the cursor is lit ok",
             "clicking the gate opens its exhibit ok",
             "birds fly over ok",
             "staff types loaded ok",
             "hired, first month paid ($1100) ok",
             "named Maintenance Worker 1 ok",
             "staff walk about ok",
             "monthly wages $1100 ok",
             "console: keeper assigned ok",
             "maintenance worker swept 3 litter ok",
             "a tank to test with ok",
             "marine specialist: not to an empty tank ok",
             "marine specialist assigned ok",
             "marine specialist climbs into the tank and dives (water state 3) ok",
             "marine specialist feeds under the water (bFeedTank: subfeed) ok",
             "marine specialist climbs out onto the bank afterwards ok",
             "marine specialist cleaned the tank (purity 100) ok",
             "marine specialist fed the tank ok",
             "index: knows where staff are ok",
             "Assign toggles picking exhibits, brings up Job Assignment; Remove All ends it ok",
             "Hire Staff: pick, info plaque, right click lets go, close shuts the plaque, reopen picks again (#270; "
             "staff/tour.ai \"Guide\" 1111111) ok",
             "BRT base hired (Recovery Team 1) ok",
             "#286: the BRT helicopter clicked in flight opens the BRT panel, as the original (measured; 0x4b2322) ok",
             // The tank walls and the filter reach the fence list by month.
             "all unlocked: Tank Filter first in January ok",
             "June: Tank Filter first ok",
             "June: Black Bar and Glass fifth ok",
             "May: no Tank Filter yet ok",
             "January: no Tank Filter ok",
         })
        EXPECT_TRUE(has(verdict)) << verdict;
    // The drag with the drag modes off follows the pointer in one bend; the worn piece is mended.
    EXPECT_TRUE(hasStart("fencemodes off: the original's L (", "ok"));
    EXPECT_TRUE(hasStart("maintenance worker fixes a worn fence (life ", "ok"));
    EXPECT_TRUE(hasStart("Delete on the Staff List does nothing", "ok"));
    EXPECT_TRUE(hasStart("keeper's exhibit picked: Exhibit List open on it", "ok"));
    EXPECT_TRUE(hasStart("keeper's exhibit picked: the view on the gate's outside tile", "ok"));
    EXPECT_TRUE(hasStart("Exhibit List: its pick selects the exhibit's gate (not a keeper's pick)", "ok"));
    EXPECT_TRUE(hasStart("#290: Exhibit List pages as the original", "ok"));
    EXPECT_TRUE(hasStart("BRT base panel: \"Recovery Team 1\", $2000", "ok"));
    // The park's rocks and trees stand in the occupancy index.
    EXPECT_TRUE(hasStart("index: rocks and trees block ", "ok"));
    EXPECT_TRUE(hasStart("Hire Staff: the BRT base's rotate arrows turn it", "ok"));
    // A route of at least 8 tiles, smoothed to 2 to 6 points.
    std::smatch route;
    bool routeFound = false;
    for (const std::string& l : timings())
        if (std::regex_match(l, route,
                             std::regex("A\\*: a route ([0-9]+) tiles off in ([0-9]+) points ok [0-9]+ ms"))) {
            routeFound = true;
            EXPECT_GE(std::stoi(route[1]), 8);
            EXPECT_GE(std::stoi(route[2]), 2);
            EXPECT_LE(std::stoi(route[2]), 6);
        }
    EXPECT_TRUE(routeFound);
    EXPECT_NE(r.err.find("[Console] exhibits -> 1. "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] drag from "), std::string::npos);
    // The art switches' sheets decode; the staff pictures were taken.
    for (const char* sheet : {"seagull_frames.bmp", "staff_sheet.bmp"})
        EXPECT_GT(picture(sheet)[0], 0) << sheet;
    // The seagull's frames stand on the sheet in its two rows, south-east and south-west: as many in each as
    // the picture has room for, at least three.
    const std::vector<int> gulls = gullFigures();
    ASSERT_EQ(gulls.size(), 2u);
    EXPECT_GE(gulls[0], 3);
    EXPECT_EQ(gulls[1], gulls[0]);
    for (const char* name : {"fence_drag_grid.bmp", "gate_hover_lit.bmp", "staff_hired.bmp", "staff_fixing.bmp",
                             "marine_cleaning.bmp", "dev_console.bmp", "staff_brt_panel.bmp"})
        EXPECT_GT(picture(name)[0], 0) << name;
}

// The gateless twin of the small map has no chain-link exhibit: the fence blocks and the staff search have no
// ground, "open ground for staff" fails and every staff check after it is left out; the run fails.
TEST_F(DefaultSequenceStaffRun, AMapWithoutRoomForStaffFailsTheStaffSearchAndSkipsTheStaffChecks) {
    const platform::ProcessResult r = run("samplesmall", {});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(has("a chain-link exhibit for the fence checks FAILED")) << r.err;
    EXPECT_TRUE(has("open ground for staff FAILED")) << r.err;
    EXPECT_FALSE(hasStart("hired, first month paid", "ok"));
    EXPECT_FALSE(hasStart("hired, first month paid", "FAILED"));
    EXPECT_EQ(r.err.find("BRT base hired"), std::string::npos);
    EXPECT_EQ(r.err.find("[PanelShots] staff_hire_ghost"), std::string::npos);
}

} // namespace

} // namespace kx1
