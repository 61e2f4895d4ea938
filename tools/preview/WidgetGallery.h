#pragma once

namespace Engine {
class GameObject;
}

namespace Quorvane::Preview {

/// One of each widget of the interface toolkit on a canvas made on `root`: pictures (simple,
/// sliced, filled bar, countdown ring), texts (alignments, wrapping, shrink to fit, outline,
/// shadow, CJK and Hangul), the three layout groups and the two fitters, a faded canvas group,
/// and a masked strip of cells with real car models in them.
void BuildWidgetGallery(Engine::GameObject& root);

}  // namespace Quorvane::Preview
