#pragma once

namespace Engine {
class GameObject;
}

namespace Quorvane::Content {

/// The interface toolkit's benchmark screen: the 60 widgets of a busy menu over the match (a coin
/// counter, buttons with icons and badges, the title, the level strip with its dots in a layout
/// group, booster offers, a row of skin cells in a layout group, a countdown ring, a toast, the
/// banner), on a canvas made on `root` (sort order 100, over anything else). Used by
/// `bench/ui_bench` and by `quorvane --frame-stats --ui-bench`, so the two measure the same
/// screen.
void BuildUiBenchScreen(Engine::GameObject& root);

}  // namespace Quorvane::Content
