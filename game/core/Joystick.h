#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"

namespace Engine {
class GameObject;
}

namespace Quorvane::Core {

class JoystickDebugBand;

/// Turns the player's finger into steering and jumps. Wherever the first finger lands becomes the
/// centre; only sideways travel counts, through the response curve, up to a full deflection of a
/// fixed physical length (`referenceMaxHorizontalDeviation` pixels at `referenceDPI`), and the
/// centre is dragged along once the finger goes past it. A touch shorter than 0.2 s raises `Tap`.
///
/// Lives on the game screen, which reads `IsPressed` and `Horizontal` every physics step and
/// subscribes to `Tap`. Reads the engine's first touch each frame; a second finger is ignored.
class Joystick : public Engine::Component {
public:
    /// A touch shorter than this (seconds) is a tap.
    static constexpr float TapMaxDurationSeconds = 0.2f;

    Joystick() = default;

    /// A finger is down.
    bool IsPressed() const { return isPressed; }
    /// Steering in -1 .. 1, negative when the finger is left of the centre; 0 with no finger.
    float Horizontal() const { return horizontal; }

    /// A touch shorter than `TapMaxDurationSeconds` has ended.
    Engine::Event<> Tap;

    // ---- Set in the screen template, before the first frame. ----
    /// From normalised deflection (0 .. 1) to steering magnitude.
    const Engine::Curve& GetCurve() const { return curve; }
    void SetCurve(Engine::Curve value) { curve = std::move(value); }
    /// Dots per inch at which `ReferenceMaxHorizontalDeviation` applies.
    int ReferenceDPI() const { return referenceDPI; }
    void SetReferenceDPI(int dotsPerInch) { referenceDPI = dotsPerInch; }
    /// Full-deflection distance in pixels at the reference density.
    int ReferenceMaxHorizontalDeviation() const { return referenceMaxHorizontalDeviation; }
    void SetReferenceMaxHorizontalDeviation(int pixels) { referenceMaxHorizontalDeviation = pixels; }
    /// Show the on-screen debug band.
    bool Debug() const { return debug; }
    void SetDebug(bool value) { debug = value; }

    // ---- Read-outs (the game screen's debug view and tests). ----
    /// Full-deflection distance on this screen in pixels, fixed before the first frame.
    float MaxX() const { return maxX; }
    /// The steering centre in screen pixels (only x is used).
    glm::vec2 StartPosition() const { return startPosition; }
    /// The debug band's overlay root, or nullptr without `Debug`.
    Engine::GameObject* DebugObject() const { return debugObject.Get(); }
    JoystickDebugBand* DebugRectTransform() const { return debugRectTransform.Get(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Press(glm::vec2 position);
    void Drag(glm::vec2 position);
    void Release();
    void ShowDebug(bool visible);

    bool isPressed = false;
    float horizontal = 0.0f;
    Engine::Curve curve = Engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    int referenceDPI = 400;
    int referenceMaxHorizontalDeviation = 300;
    bool debug = false;
    /// Game seconds since start when the current touch began.
    double pointerDownTime = 0.0;
    glm::vec2 startPosition{0.0f};
    float maxX = 0.0f;
    Engine::Ref<Engine::GameObject> debugObject;
    Engine::Ref<JoystickDebugBand> debugRectTransform;
};

}  // namespace Quorvane::Core
