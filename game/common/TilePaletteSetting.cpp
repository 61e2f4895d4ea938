/*
 * Turns the palette name kept in the store into a palette value, and records a new choice before
 * showing it.
 */
#include "game/common/TilePaletteSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace Quorvane::Common {

Content::TilePalette TilePaletteSetting::Load(const Engine::PreferenceStore& store) {
    // The default's own name is the fallback, so an unset key parses like a stored one and logs no
    // warning.
    const std::string stored = store.Get(Key, Content::TilePaletteName(Content::TilePalette::Default));
    if (const auto palette = Content::ParseTilePalette(stored)) return *palette;
    Engine::Log::Warning("The stored tile palette \"{}\" is not one of default, red-green, high-contrast: the default is "
                         "used",
                         stored);
    return Content::TilePalette::Default;
}

void TilePaletteSetting::Choose(Engine::PreferenceStore& store, Content::TilePalette palette) {
    store.Set(Key, Content::TilePaletteName(palette));
    Content::ApplyTilePalette(palette);
}

}  // namespace Quorvane::Common
