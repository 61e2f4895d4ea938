#pragma once

namespace Quorvane::Content {

/// The interface's own sprites, painted in code (white, for tinting), in the SpriteLibrary:
///
///   "UiPanel"   64 x 64 rounded rectangle, corners of 24 texels: nine-slice it with border 24
///   "UiPill"    64 x 64 with corners of 32 (a capsule when sliced with border 32)
///   "UiCircle"  64 x 64 disc
///   "UiShadow"  64 x 64 soft-edged rounded rectangle to lay under panels, border 28
///   "UiRing"    64 x 64 ring 8 texels thick (countdowns, with a radial fill)
///
/// Painted when first shown. Safe to call again.
void RegisterUiSprites();

}  // namespace Quorvane::Content
