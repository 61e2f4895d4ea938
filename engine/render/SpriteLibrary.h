#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

/// Every picture the user interface shows by name (store pictures, level icons, button glyphs):
/// what an editor keeps as sprite assets. The game's content registers them at start; screens
/// and tests look them up by the names the tuning asset uses. Main thread only.
class SpriteLibrary {
public:
    /// Paints a sprite; may return null (then the name finds nothing).
    using Maker = std::function<std::shared_ptr<Texture>()>;

    /// Adds `sprite` under `name`; a second sprite with the same name is refused (returns false
    /// and logs), as is a null one.
    static bool Register(std::string name, std::shared_ptr<Texture> sprite);
    /// Adds a sprite that `make` paints the first time someone looks it up, so that start-up
    /// pays only for the pictures shown. Same refusals as above.
    static bool Register(std::string name, Maker make);
    /// The sprite with this name (painted now if it was not yet), or nullptr.
    static std::shared_ptr<Texture> Find(std::string_view name);
    /// Whether a sprite of this name is registered, without painting it.
    static bool Has(std::string_view name);
    /// Every registered name, in registration order.
    static std::vector<std::string> Names();
    /// Forgets every sprite (for tests).
    static void Clear();
};

} // namespace Engine
