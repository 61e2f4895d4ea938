#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Color.h"
#include "game/core/HexagonState.h"

namespace Engine {
class Material;
class Texture;
}

namespace Quorvane::Content {

/// The floor tiles' colours: the default, one for red-green colour blindness (blue, yellow and
/// orange, told apart by lightness too), and one of high contrast (white, amber, blue, black).
enum class TilePalette : std::uint8_t { Default = 0, RedGreen = 1, HighContrast = 2 };

/// The colours of one palette. The touched colour runs along `Touched` as the tile's colour change
/// goes (0 just touched, 1 about to sink).
struct TileLook {
    struct Key {
        float At;
        std::uint32_t Rgb;
    };
    std::array<Key, 5> Touched;
    std::uint32_t Sinking;
    std::uint32_t Rising;
    /// Marks drawn over the top: black or white instead of a shade of the tile's own colour.
    bool StarkMarks;
    /// The outline where a hidden tile will rise again (0xRRGGBBAA).
    std::uint32_t GhostRgba;

    Engine::Color Idle() const { return TouchedAt(0.0f); }
    Engine::Color TouchedAt(float heat) const;
    Engine::Color SinkingColor() const { return Engine::Color::FromHex(Sinking); }
    Engine::Color RisingColor() const { return Engine::Color::FromHex(Rising); }
    /// The colour of a marked wedge on a top of colour `top`: much darker on a light top, much
    /// lighter on a dark one, so that the pattern reads in lightness alone.
    Engine::Color Mark(const Engine::Color& top) const;
};

const TileLook& LookOf(TilePalette palette);

/// The pattern each state draws on the tile's top, one bit per wedge of its six (bit i: the wedge
/// from corner i to corner i + 1): none at rest, three alternate wedges (a pinwheel) while
/// touched, two opposite ones (a bar) while sinking, three side by side (a half) while rising.
/// A hidden tile is gone: its cue is the hole, ringed by a thin outline where it will rise again.
std::uint8_t PatternMask(Core::HexagonState state);

// ---- The tile's colour table: a block of columns per visible state ----
/// Columns in each state's block: a top and a bevel column per wedge, then the sides.
inline constexpr int TileBlockColumns = 13;
inline constexpr int TileTableColumns = 64;
inline constexpr int TileTableRows = 32;
/// The horizontal texture offset that shows `state`'s block (0 for a hidden tile).
float StateCueOffset(Core::HexagonState state);
/// The tile's texture coordinate for wedge `wedge`'s top (its bevel is one column on) and the
/// sides', within the first block.
float WedgeColumnU(int wedge);
float SideColumnU();
/// The width of one column in texture coordinates.
inline constexpr float TileColumnU = 1.0f / TileTableColumns;

/// The material of the outlines that stand where hidden tiles will rise again (shared; its
/// colour follows the palette).
std::shared_ptr<Engine::Material> GhostMaterial();

/// The colour table of `palette` (made once, shared).
std::shared_ptr<Engine::Texture> TileTable(TilePalette palette);

/// Puts `palette` on the tiles: the material every resting tile shares takes its table, and so
/// does every copy a tile makes from then on. The palette of the running game.
void ApplyTilePalette(TilePalette palette);
TilePalette CurrentTilePalette();

/// "default", "red-green", "high-contrast", and back; nullopt for any other name.
std::optional<TilePalette> ParseTilePalette(std::string_view name);
std::string_view TilePaletteName(TilePalette palette);

}  // namespace Quorvane::Content
