/*
 * Turns a chosen palette into a small colour table, in which a texture offset picks a tile's state
 * and heat. MakeTable lays four blocks of columns side by side, and StateCueOffset, WedgeColumnU
 * and SideColumnU work out coordinates in that same layout, so they must change together.
 * ApplyTilePalette is the way in: it records the palette in Current, gives the shared tile
 * material its table and recolours the ghost material. The tables, the ghost material and the
 * current palette are made on first use and live until the program ends.
 */
#include "game/content/TilePalettes.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/content/FieldTemplates.h"
#include "game/content/MeshKit.h"

namespace Quorvane::Content {

namespace {

using Core::HexagonState;

// The touched colour warms from the resting colour through yellow and orange; sinking it goes
// dark, and it rises back in a fresh, light colour of its own.
const TileLook DefaultLook{
    {{{0.0f, 0x52abcc}, {0.15f, 0x8fd0dc}, {0.35f, 0xdcc23a}, {0.65f, 0xdb8632}, {1.0f, 0xd63c5e}}}, 0x8e2450, 0x7ad9b5,
    false, 0xffffff99};
// Blue, yellow and orange stay apart for eyes without red or green cones; sinking is near black
// and rising near white, so lightness alone tells them too.
const TileLook RedGreenLook{
    {{{0.0f, 0x2f7fd0}, {0.15f, 0x8cc4f0}, {0.35f, 0xf2d43a}, {0.65f, 0xf0a030}, {1.0f, 0xf08a24}}}, 0x2b1c4a, 0xd9f2ff,
    false, 0xffffffb3};
// Four steps of lightness: white, amber to orange, deep blue, black; the marks black or white.
const TileLook HighContrastLook{
    {{{0.0f, 0xf4f4f4}, {0.15f, 0xffe680}, {0.35f, 0xffb000}, {0.65f, 0xf07800}, {1.0f, 0xe06000}}}, 0x111111, 0x1f3fbf,
    true, 0xffd400e6};

// Each sRGB channel is made linear before it is weighted, giving 0 for black and 1 for white. Mark
// compares this value, because raw channel values would misjudge how light a colour looks.
float Luminance(const Engine::Color& c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The position of a state's block in the table. A state without a block of its own, a hidden tile
// included, falls to block 0, the resting one.
int Block(HexagonState state) {
    switch (state) {
    case HexagonState::Coloring: return 1;
    case HexagonState::Drop: return 2;
    case HexagonState::Lift: return 3;
    default: return 0;
    }
}

TilePalette& Current() {
    static TilePalette palette = TilePalette::Default;
    return palette;
}

std::shared_ptr<Engine::Texture> MakeTable(TilePalette palette) {
    const TileLook& look = LookOf(palette);
    auto table = std::make_shared<Engine::Texture>(std::string("TileTable-") + std::string(TilePaletteName(palette)),
                                                   TileTableColumns, TileTableRows);
    const HexagonState states[] = {HexagonState::Default, HexagonState::Coloring, HexagonState::Drop, HexagonState::Lift};
    for (int row = 0; row < TileTableRows; ++row) {
        // The centre of the row: row 0 gives 0.5 / 32 = 0.0156, which is below 0.1 and so has full
        // heat.
        const float v = (static_cast<float>(row) + 0.5f) / TileTableRows;
        // 0 from a row below the rest offset up (so that sampling between rows there still reads
        // the resting colour), 1 at 0.1 and below.
        const float heat = 1.0f - Engine::Mathf::InverseLerp(0.1f, TileRestOffset - 1.0f / TileTableRows, v);
        for (const HexagonState state : states) {
            // Only the Coloring block depends on the row; the other three hold the same colours
            // from top to bottom.
            Engine::Color top = look.Idle();
            if (state == HexagonState::Coloring) top = look.TouchedAt(heat);
            if (state == HexagonState::Drop) top = look.SinkingColor();
            if (state == HexagonState::Lift) top = look.RisingColor();
            const int first = Block(state) * TileBlockColumns;
            const std::uint8_t mask = PatternMask(state);
            const Engine::Color bevel = Shade(top, 0.35f);
            for (int wedge = 0; wedge < 6; ++wedge) {
                // Wedge w takes columns 2w and 2w + 1 of its block. For Coloring, first is 13 and
                // the mask 0b010101 picks wedges 0, 2 and 4, so columns 13, 17 and 21 are marked.
                table->SetPixel(first + 2 * wedge, row, (mask >> wedge) & 1 ? look.Mark(top) : top);
                table->SetPixel(first + 2 * wedge + 1, row, bevel);
            }
            table->SetPixel(first + 12, row, Shade(Engine::Color(top.r * 0.72f, top.g * 0.8f, top.b * 0.95f), -0.12f));
        }
    }
    table->SetWrap(Engine::TextureWrap::Clamp);
    table->SetFilter(Engine::TextureFilter::Point);
    // Smaller mip levels would average neighbouring columns and mix the colours of different
    // wedges and states.
    table->SetMipmaps(false);
    // Each face reads one colour of it: the renderer looks it up at the corners.
    table->SetColorTable(true);
    return table;
}

}  // namespace

// Finds the first key at or beyond the heat and blends from the key before it: 0.25 lies halfway
// between 0.15 and 0.35. The keys must rise strictly from 0, since the gap between two of them is
// the divisor.
Engine::Color TileLook::TouchedAt(float heat) const {
    heat = std::clamp(heat, 0.0f, 1.0f);
    for (std::size_t i = 1; i < Touched.size(); ++i)
        if (heat <= Touched[i].At)
            return Engine::Color::Lerp(Engine::Color::FromHex(Touched[i - 1].Rgb), Engine::Color::FromHex(Touched[i].Rgb),
                                       (heat - Touched[i - 1].At) / (Touched[i].At - Touched[i - 1].At));
    return Engine::Color::FromHex(Touched.back().Rgb);
}

Engine::Color TileLook::Mark(const Engine::Color& top) const {
    // The default palette's sinking 0x8e2450 has a luminance of about 0.08, so its marks are
    // lightened; its resting 0x52abcc, at about 0.35, counts as light.
    const bool light = Luminance(top) > 0.3f;
    if (StarkMarks) return light ? Engine::Color::FromHex(0x101010) : Engine::Color::FromHex(0xf8f8f8);
    return light ? Shade(top, -0.45f) : Shade(top, 0.6f);
}

const TileLook& LookOf(TilePalette palette) {
    switch (palette) {
    case TilePalette::RedGreen: return RedGreenLook;
    case TilePalette::HighContrast: return HighContrastLook;
    default: return DefaultLook;
    }
}

std::uint8_t PatternMask(HexagonState state) {
    switch (state) {
    case HexagonState::Coloring: return 0b010101;
    case HexagonState::Drop: return 0b001001;
    case HexagonState::Lift: return 0b000111;
    default: return 0;
    }
}

float StateCueOffset(HexagonState state) {
    return static_cast<float>(Block(state) * TileBlockColumns) / TileTableColumns;
}

// The added half aims at the middle of the column, away from its neighbours: wedge 5 gives 10.5 /
// 64.
float WedgeColumnU(int wedge) { return (static_cast<float>(2 * wedge) + 0.5f) / TileTableColumns; }
float SideColumnU() { return 12.5f / TileTableColumns; }

std::shared_ptr<Engine::Texture> TileTable(TilePalette palette) {
    // The first call builds all three tables. Their order must follow the enum's values, which
    // serve as the index.
    static const std::array<std::shared_ptr<Engine::Texture>, 3> tables{
        MakeTable(TilePalette::Default), MakeTable(TilePalette::RedGreen), MakeTable(TilePalette::HighContrast)};
    return tables[static_cast<std::size_t>(palette)];
}

std::shared_ptr<Engine::Material> GhostMaterial() {
    // Takes the palette in force at the first call; after that ApplyTilePalette keeps the colour
    // up to date.
    static const std::shared_ptr<Engine::Material> material = std::make_shared<Engine::Material>(
        "TileGhost", Engine::Color::FromHexRgba(LookOf(CurrentTilePalette()).GhostRgba), Engine::Shading::Transparent);
    return material;
}

void ApplyTilePalette(TilePalette palette) {
    // Set first, because GhostMaterial reads the current palette if it is made during this call.
    Current() = palette;
    TileMaterial()->SetMainTexture(TileTable(palette));
    GhostMaterial()->SetColor(Engine::Color::FromHexRgba(LookOf(palette).GhostRgba));
}

TilePalette CurrentTilePalette() { return Current(); }

// The match is exact, capitals included, and goes through TilePaletteName, so the spellings live
// in one place.
std::optional<TilePalette> ParseTilePalette(std::string_view name) {
    for (const TilePalette palette : {TilePalette::Default, TilePalette::RedGreen, TilePalette::HighContrast})
        if (TilePaletteName(palette) == name) return palette;
    return std::nullopt;
}

std::string_view TilePaletteName(TilePalette palette) {
    switch (palette) {
    case TilePalette::RedGreen: return "red-green";
    case TilePalette::HighContrast: return "high-contrast";
    default: return "default";
    }
}

}  // namespace Quorvane::Content
