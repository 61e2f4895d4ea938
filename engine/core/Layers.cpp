/*
 * Keeps one process-wide table of layer names and converts between names, indices and bit masks.
 * The table is built on first use, and an empty string in it marks an unnamed layer.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        Log::Error("Layer {} is out of range 0..31", layer);
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& Layers::Name(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty query would match the first
    // of them, slot 3 at the start.
    if (name.empty()) return -1;
    auto& names = Names();
    // If two layers share a name, the lowest index wins.
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name yields -1, which MaskOf turns into 0. "Water" and "UI" give 16 | 32 = 48.
    for (auto n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() {
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (i != 0 && i != 1 && i != 2 && i != 4 && i != 5) names[static_cast<std::size_t>(i)].clear();
}

} // namespace Engine
