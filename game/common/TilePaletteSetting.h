#pragma once

#include <string_view>

#include "game/content/TilePalettes.h"

namespace Engine {
class PreferenceStore;
}

namespace Quorvane::Common {

/// Which palette the floor tiles wear, kept beside the profile in the preference store under its
/// own key (the profile's "PlayerData" record keeps its fixed form). The settings popup's control
/// and the command line's `--palette` change it through `Choose`. Main thread only.
class TilePaletteSetting {
public:
    static constexpr std::string_view Key = "TilePalette";

    /// The stored palette; the default when none is stored, or (logged) when the stored name is
    /// not one of the palettes.
    static Content::TilePalette Load(const Engine::PreferenceStore& store);
    /// Stores `palette` and puts it on the tiles at once.
    static void Choose(Engine::PreferenceStore& store, Content::TilePalette palette);
};

}  // namespace Quorvane::Common
