#pragma once

#include <memory>
#include <string_view>

namespace Engine {
class Texture;
}

namespace Quorvane::Content {

/// Paints and registers every sprite the tuning asset names with Engine::SpriteLibrary: each
/// trail's store picture ("<trail>Icon"), each level block's icon ("LevelIcon<block>") and the
/// sound button's two glyphs ("SoundOnIcon", "SoundOffIcon"), each painted the first time it is
/// looked up. Safe to call again.
void RegisterSprites();

/// The icon of the level block whose scenery is `sceneryName`, painted anew; null for an unknown
/// scenery.
std::shared_ptr<Engine::Texture> PaintLevelIcon(std::string_view sceneryName, int sizePixels = 128);

}  // namespace Quorvane::Content
