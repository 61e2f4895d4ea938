#pragma once

#include <memory>
#include <string_view>

namespace Engine {
class Texture;
}

namespace Quorvane::Content {

/// The store's pictures, registered with Engine::SpriteLibrary (painted the first time they are
/// shown):
///   "StoreRounded"  a white rounded square for nine-slicing (border `StoreRoundedBorder`):
///                   panels, cards, buttons, tabs, tinted by their image colour
///   "StoreButton"   the same over a darker base (a button that stands up), nine-sliced with
///                   `StoreButtonBorder`
///   "StoreDot"      a white disc: the page dots
///   "StoreLock"     a padlock, white: the locked cells
///   "StoreCoin"     a gold coin
///   "StoreVideo"    a clapper-board with a play mark: the coin video
///   "StoreGift"     a wrapped present: the special pack
///   "StoreDice"     a die: the ordinary pack's random pick
///   "StoreClose"    a white cross
///   "StoreShine"    a soft white glow, for the selected cell
void RegisterStoreSprites();

/// Texels of the rounded square's corners (what its nine-slice keeps).
inline constexpr float StoreRoundedBorder = 30.0f;
/// Left, bottom, right, top texels the button's nine-slice keeps (its base is at the bottom).
inline constexpr float StoreButtonBorderBottom = 42.0f;

/// Paints one of the pictures above; null for another name.
std::shared_ptr<Engine::Texture> PaintStoreSprite(std::string_view name);

}  // namespace Quorvane::Content
