#pragma once

namespace Engine {
class GameObject;
}

namespace Quorvane::Content {

/// The interface toolkit's benchmark screen: 60 widgets a busy menu would have (a coin counter,
/// level dots, a panel with a column of eight rows of buttons with icons and texts, buttons, a
/// countdown ring), on a canvas made on `root` (sort order 100, over anything else). Used by
/// `bench/ui_bench` and by `quorvane --frame-stats --ui-bench`, so the two measure the same
/// screen.
void BuildUiBenchScreen(Engine::GameObject& root);

}  // namespace Quorvane::Content
