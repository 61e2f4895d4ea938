#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

/// Every picture the user interface shows by name (store pictures, level icons, button glyphs):
/// what an editor keeps as sprite assets. The game's content registers them at start; screens
/// and the tuning asset's loader look them up by the names the asset uses. Main thread only.
class SpriteLibrary {
public:
    /// Adds `sprite` under `name`; a second sprite with the same name is refused (returns false
    /// and logs), as is a null one.
    static bool Register(std::string name, std::shared_ptr<Texture> sprite);
    /// The sprite with this name, or nullptr.
    static std::shared_ptr<Texture> Find(std::string_view name);
    /// Every registered name, in registration order.
    static std::vector<std::string> Names();
    /// Forgets every sprite (for tests).
    static void Clear();
};

} // namespace Engine
