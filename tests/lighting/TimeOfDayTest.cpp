// The hour of the visual day, its clock text and the sky at an hour, and the hour the lighting chooses.

#include "lighting/TimeOfDay.h"

#include "lighting/DayNightLighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kx1 {

namespace {

TEST(TimeOfDay, TheSkyFollowsItsKeysThroughTheDay) {
    const struct {
        double hour;
        int r, g, b;
        float night, elevation, shadow, sunX, sunY, strength;
    } table[] = {
        {0, 82, 103, 148, 1, 0, 1.25f, 0, -0.8f, 0},
        {6, 190, 137, 139, 0.741f, 0, 1.25f, -1, 0, 0},
        {7, 223, 196, 197, 0.259f, 0.259f, 1.25f, -0.966f, 0.207f, 0.612f},
        {8, 255, 255, 255, 0, 0.5f, 1.25f, -0.866f, 0.4f, 1},
        {12, 255, 255, 255, 0, 1, 0.472f, 0, 0.8f, 1},
        {17.5, 246, 188, 157, 0.074f, 0.131f, 1.25f, 0.991f, 0.104f, 0.204f},
        {18, 244, 176, 139, 0.259f, 0, 1.25f, 1, 0, 0},
        {20, 82, 103, 148, 1, 0, 1.25f, 0.866f, -0.4f, 0},
    };
    for (const auto& row : table) {
        const SkyState sky = skyAtHour(row.hour);
        EXPECT_EQ(sky.ambient[0], row.r) << row.hour;
        EXPECT_EQ(sky.ambient[1], row.g) << row.hour;
        EXPECT_EQ(sky.ambient[2], row.b) << row.hour;
        EXPECT_EQ(sky.ambient[3], 255) << row.hour;
        EXPECT_NEAR(sky.night, row.night, 0.0005) << row.hour;
        EXPECT_NEAR(sky.sunElevation, row.elevation, 0.0005) << row.hour;
        EXPECT_NEAR(sky.shadowLength, row.shadow, 0.0005) << row.hour;
        EXPECT_NEAR(sky.sunX, row.sunX, 0.0005) << row.hour;
        EXPECT_NEAR(sky.sunY, row.sunY, 0.0005) << row.hour;
        EXPECT_NEAR(sky.sunStrength, row.strength, 0.0005) << row.hour;
    }
    // Night is exactly 0 through the day and strictly between at dusk; the shadows stay within their bounds.
    for (double h = 8; h <= 17; h += 0.25)
        EXPECT_EQ(skyAtHour(h).night, 0.0f) << h;
    EXPECT_EQ(skyAtHour(20).night, 1.0f);
    EXPECT_GT(skyAtHour(18).night, 0.0f);
    EXPECT_LT(skyAtHour(18).night, 1.0f);
    EXPECT_GT(skyAtHour(12).sunElevation, 0.99f);
    EXPECT_GT(skyAtHour(17.5).shadowLength, 2 * skyAtHour(12).shadowLength);
}

TEST(TimeOfDay, AnyHourWrapsIntoTheDay) {
    EXPECT_EQ(skyAtHour(24), skyAtHour(0));
    EXPECT_EQ(skyAtHour(-1), skyAtHour(23));
    // fmod keeps the sign below -48: -64 is 08:00, not the night.
    EXPECT_EQ(skyAtHour(-64), skyAtHour(8));
    EXPECT_EQ(skyAtHour(-64 - 24 * 5), skyAtHour(8));
    EXPECT_EQ(skyAtHour(1000 * 24 + 6), skyAtHour(6));
}

TEST(TimeOfDay, TheCycleTakesTwelveMinutesFromNoon) {
    EXPECT_EQ(cycleHour(0), 12);
    EXPECT_EQ(cycleHour(360), 0);
    EXPECT_EQ(cycleHour(720), 12);
    EXPECT_DOUBLE_EQ(cycleHour(-30), 11);
    EXPECT_DOUBLE_EQ(cycleHour(540), 6);
    // Just below -360 s the sum rounds to exactly 24, which is the next day's 0.
    const double justBelow = std::nextafter(-360.0, -1e9);
    EXPECT_GE(cycleHour(justBelow), 0);
    EXPECT_LT(cycleHour(justBelow), 24);
    for (double s = -100000; s < 100000; s += 777.7) {
        EXPECT_GE(cycleHour(s), 0) << s;
        EXPECT_LT(cycleHour(s), 24) << s;
    }
}

TEST(TimeOfDay, TheClockFloorsTheMinute) {
    const struct {
        double hour;
        const char* text;
    } cases[] = {{12, "12:00"},
                 {0.5, "00:30"},
                 {23.9999, "23:59"},
                 {-1, "23:00"},
                 {7.999, "07:59"},
                 {24, "00:00"},
                 {-64, "08:00"},
                 {1e12 + 0.5, "16:30"},
                 {std::numeric_limits<double>::quiet_NaN(), "00:00"},
                 {std::numeric_limits<double>::infinity(), "00:00"},
                 {-std::numeric_limits<double>::infinity(), "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(clockText(c.hour), c.text) << c.hour;
}

TEST(TimeOfDay, TheLightingShowsNoonUntilItChoosesAnHour) {
    DayNightLighting lighting;
    EXPECT_EQ(lighting.hour, 12);
    EXPECT_EQ(lighting.sky.night, 0);
    EXPECT_EQ(lighting.sky.sunStrength, 1);

    lighting.chooseHour(360);
    EXPECT_EQ(lighting.hour, 0);
    EXPECT_EQ(lighting.sky, skyAtHour(0));
    EXPECT_EQ(lighting.phaseClock, 360);
    // An override of 0 is an hour, not "unset"; any negative one follows the clock.
    lighting.hourOverride = 0;
    lighting.chooseHour(0);
    EXPECT_EQ(lighting.hour, 0);
    lighting.hourOverride = -0.5;
    lighting.chooseHour(0);
    EXPECT_EQ(lighting.hour, 12);
    // The clock override moves the phase clock alone.
    lighting.clockOverride = 5;
    lighting.chooseHour(360);
    EXPECT_EQ(lighting.hour, 0);
    EXPECT_EQ(lighting.phaseClock, 5);
}

} // namespace

} // namespace kx1
