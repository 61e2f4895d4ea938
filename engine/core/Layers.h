#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The 32 object layers and their names. 0 is "Default" and 5 is "UI"; the game names the rest
/// at start-up. A layer mask has bit n set for layer n.
class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int UI = 5;

    /// Names a layer; an empty name frees it. Out-of-range layers are logged and ignored.
    static void SetName(int layer, std::string name);
    /// The layer's name, or "" when it has none (or is out of range).
    static const std::string& Name(int layer);
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The mask of the named layers; unknown names are skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
    /// Restores the built-in names only (for tests).
    static void ResetNames();
};

} // namespace Engine
