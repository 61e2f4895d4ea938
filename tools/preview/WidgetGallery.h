#pragma once

#include <string>

namespace Engine {
class Application;
class GameObject;
class SdlPlatform;
}

namespace Quorvane::Preview {

/// One of each widget of the interface toolkit on a canvas made on `root`: pictures (simple,
/// sliced, filled bar, countdown ring), texts (alignments, wrapping, shrink to fit, outline,
/// shadow, CJK and Hangul), the three layout groups and the two fitters, a faded canvas group,
/// a masked strip of cells with real car models in them, a button (with the standard press
/// animation) and, filling the canvas, a screen controller's area for popups. Needs an
/// EventSystem in the scene for the button (the caller's scene gets one on `root`).
void BuildWidgetGallery(Engine::GameObject& root);

/// Plays the gallery scene already loaded in `app`: writes `out` with the button half-way
/// through its press (a finger held on it), then `<out without .png>-popup.png` with the
/// no-connection popup opening, open and closing side by side. Returns the process exit code.
int WriteWidgetGallery(Engine::Application& app, Engine::SdlPlatform& platform, const std::string& out);

}  // namespace Quorvane::Preview
