// The palettes keep the tiles' states apart for the eyes they are made for, and every state but
// rest draws a pattern that reads in lightness alone.

#include <array>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/common/TilePaletteSetting.h"
#include "game/content/FieldTemplates.h"
#include "game/content/TilePalettes.h"

namespace Quorvane::Content {
namespace {

using Core::HexagonState;
using Linear = std::array<double, 3>;

// Undoes the sRGB encoding of one channel, because the luminance weights and the matrices below
// hold for linear light only. The formula has a straight part up to 0.04045 and a power curve
// above it: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
double ToLinear(float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
Linear ToLinear(const Engine::Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
double Luminance(const Linear& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

/// What the colour looks like without red or green cones: the full-strength simulations of
/// Machado, Oliveira and Fernandes (2009), in linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
const Matrix Deuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix Protanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// Each matrix row sums to 1 within rounding, so greys pass through unchanged. The clamp is needed
// because some coefficients are negative: pure blue under Deuteranopia gives -0.228 for red, which
// becomes 0.
Linear Simulate(const Linear& c, const Matrix& m) {
    Linear out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

/// CIE 1976 colour difference in L*a*b* (D65): about 2 is just noticeable, 20 plainly different.
double DeltaE(const Linear& a, const Linear& b) {
    // The divisors 0.9505 and 1.089 are the row sums for x and z, so white gives x = y = z = 1 and
    // comes out as L = 100, a = b = 0.
    const auto lab = [](const Linear& c) {
        const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.9505;
        const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
        const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.089;
        // Near black the cube root grows too steeply, so a straight line takes over there; its
        // 16/116 makes L exactly 0 for black.
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        return std::array<double, 3>{116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
    };
    const auto p = lab(a), q = lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

/// The colours a player meets: at rest, touched (halfway and about to sink), sinking, rising.
struct Seen {
    const char* name;
    Engine::Color color;
};
// The names are more than labels for failure messages: SameState compares their beginnings, so
// every sample of the touched state must start with "touched".
std::vector<Seen> StatesOf(const TileLook& look) {
    return {{"idle", look.Idle()},
            {"touched", look.TouchedAt(0.5f)},
            {"touched at its end", look.TouchedAt(1.0f)},
            {"sinking", look.SinkingColor()},
            {"rising", look.RisingColor()}};
}
// rfind from position 0 is a prefix test. Both touched samples belong to one state at different
// moments, so they may look alike; every other pair must differ.
bool SameState(const Seen& a, const Seen& b) { return std::string(a.name).rfind("touched", 0) == 0 && std::string(b.name).rfind("touched", 0) == 0; }

TEST(TilePalettesTest, EveryPaletteKeepsEveryPairOfStatesApartForTheEyesItClaims) {
    struct Claim {
        TilePalette palette;
        const char* eyes;
        // Takes linear colours and returns a larger number the better they can be told apart. The
        // threshold below is in the same unit, so 20 for DeltaE and 1.6 for a contrast ratio
        // cannot be compared with each other.
        std::function<double(const Linear&, const Linear&)> difference;
        double atLeast;
    };
    const Claim claims[] = {
        {TilePalette::Default, "full colour vision", [](const Linear& a, const Linear& b) { return DeltaE(a, b); }, 20.0},
        {TilePalette::RedGreen, "deuteranopia",
         [](const Linear& a, const Linear& b) { return DeltaE(Simulate(a, Deuteranopia), Simulate(b, Deuteranopia)); }, 20.0},
        {TilePalette::RedGreen, "protanopia",
         [](const Linear& a, const Linear& b) { return DeltaE(Simulate(a, Protanopia), Simulate(b, Protanopia)); }, 20.0},
        // No colour at all: the lightness of each state alone must tell it.
        {TilePalette::HighContrast, "lightness alone",
         [](const Linear& a, const Linear& b) { return ContrastRatio(Luminance(a), Luminance(b)); }, 1.6},
    };
    for (const Claim& claim : claims) {
        const auto states = StatesOf(LookOf(claim.palette));
        // Starting j after i visits each unordered pair once: five samples make ten pairs, of
        // which nine are checked after the touched pair is skipped.
        for (std::size_t i = 0; i < states.size(); ++i)
            for (std::size_t j = i + 1; j < states.size(); ++j) {
                if (SameState(states[i], states[j])) continue;
                EXPECT_GE(claim.difference(ToLinear(states[i].color), ToLinear(states[j].color)), claim.atLeast)
                    << TilePaletteName(claim.palette) << " for " << claim.eyes << ": " << states[i].name << " and "
                    << states[j].name;
            }
    }
}

TEST(TilePalettesTest, EachStateHasItsOwnPatternAndItsMarksReadInLightness) {
    const HexagonState shown[] = {HexagonState::Default, HexagonState::Coloring, HexagonState::Drop, HexagonState::Lift};
    EXPECT_EQ(PatternMask(HexagonState::Default), 0) << "a resting tile is plain";
    for (std::size_t i = 0; i < std::size(shown); ++i)
        for (std::size_t j = i + 1; j < std::size(shown); ++j) {
            // Not the same marks, nor the same turned: a tile can lie any way round on screen.
            for (int turn = 0; turn < 6; ++turn) {
                const unsigned m = PatternMask(shown[j]);
                // Rotates the six-bit mask, one bit per wedge. With turn 1, 100001 becomes 000011:
                // the top bit wraps round to the bottom and 0x3f drops what was shifted past bit
                // 5. Turning one mask of the pair is enough, since only their relative position
                // matters.
                const unsigned turned = ((m << turn) | (m >> (6 - turn))) & 0x3f;
                EXPECT_NE(PatternMask(shown[i]), turned) << static_cast<int>(shown[i]) << " and " << static_cast<int>(shown[j]);
            }
        }

    for (const TilePalette palette : {TilePalette::Default, TilePalette::RedGreen, TilePalette::HighContrast}) {
        SCOPED_TRACE(std::string(TilePaletteName(palette)));
        const auto table = TileTable(palette);
        // The column numbers below are worked out from TileTableColumns, so a table of another
        // width would make every later read meaningless; hence ASSERT.
        ASSERT_EQ(table->Width(), TileTableColumns);
        for (const HexagonState state : shown) {
            // The cue offset is a fraction of the table's width. Rounding, not truncating, finds
            // the first column of the state's block even when the float product lands just below a
            // whole number.
            const int first = static_cast<int>(std::lround(StateCueOffset(state) * TileTableColumns));
            const std::uint8_t mask = PatternMask(state);
            // Finds the lowest wedge without a mark to serve as the reference: mask 000011 gives
            // 2, and a plain tile gives 0. A pattern must leave at least one of the six wedges
            // unmarked, or the count would run on to 6.
            int plainWedge = 0;
            while ((mask >> plainWedge) & 1) ++plainWedge;
            for (int row = 0; row < TileTableRows; ++row) {
                // Wedges lie two columns apart. The reference is read again for every row, so a
                // mark is compared with the plain colour of its own row.
                const double plain = Luminance(ToLinear(table->GetPixel(first + 2 * plainWedge, row)));
                for (int wedge = 0; wedge < 6; ++wedge) {
                    const double here = Luminance(ToLinear(table->GetPixel(first + 2 * wedge, row)));
                    if ((mask >> wedge) & 1) {
                        // The ratio ignores direction, so a mark may be lighter or darker than the
                        // plain wedges.
                        EXPECT_GE(ContrastRatio(here, plain), 2.0) << "state " << static_cast<int>(state) << " row " << row;
                    } else {
                        EXPECT_NEAR(here, plain, 1e-6) << "state " << static_cast<int>(state) << " wedge " << wedge;
                    }
                }
            }
        }
    }
}

TEST(TilePalettesTest, TheSettingIsKeptBesideTheProfileAndAnUnknownNameFallsBack) {
    // The process id keeps test processes running at the same time out of each other's database.
    const auto folder = std::filesystem::temp_directory_path() / ("quorvane-palette-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The block ends the store's life before the next one opens the same file, so the second
        // half reads what was really saved and not what the first object remembers.
        Engine::PreferenceStore store(folder / "prefs.db");
        EXPECT_EQ(Common::TilePaletteSetting::Load(store), TilePalette::Default);
        Common::TilePaletteSetting::Choose(store, TilePalette::HighContrast);
        EXPECT_EQ(TileMaterial()->MainTexture(), TileTable(TilePalette::HighContrast)) << "the tiles wear it at once";
        EXPECT_FALSE(store.Has("PlayerData")) << "the profile's record is not touched";
    }
    {
        Engine::PreferenceStore store(folder / "prefs.db");
        EXPECT_EQ(store.Get(Common::TilePaletteSetting::Key), "high-contrast");
        EXPECT_EQ(Common::TilePaletteSetting::Load(store), TilePalette::HighContrast);
        // Written straight to the store, past Choose, because no TilePalette value has this name.
        store.Set(Common::TilePaletteSetting::Key, "sepia");
        EXPECT_EQ(Common::TilePaletteSetting::Load(store), TilePalette::Default);
    }
    // Choose changed the material that TileMaterial hands out, which outlives this test; later
    // tests in the process expect the default palette.
    ApplyTilePalette(TilePalette::Default);
    std::filesystem::remove_all(folder);
    // Parsing and naming must be inverses, since the name is what the store keeps. The match is
    // case-sensitive, as the next check shows.
    for (const char* name : {"default", "red-green", "high-contrast"}) EXPECT_EQ(TilePaletteName(*ParseTilePalette(name)), name);
    EXPECT_FALSE(ParseTilePalette("Default").has_value());
}

}  // namespace
}  // namespace Quorvane::Content
