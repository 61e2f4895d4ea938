#pragma once

#include <memory>

namespace Engine {
class Texture;
}

namespace Quorvane::Content {

/// The game's icon for the desktop and the stores, painted in code at `sizePixels` square (16 to
/// 1024): a rounded tile of sky with a cluster of floor hexagons, one of them glowing and sinking,
/// one gone, and the red car on the middle one. Small sizes drop the details that would only blur.
std::shared_ptr<Engine::Texture> AppIcon(int sizePixels);

}  // namespace Quorvane::Content
