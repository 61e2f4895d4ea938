#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
}

namespace Quorvane::Core {

/// Turns its object (a name plate, a sprite) to face the camera after everything else has moved
/// this frame: its forward axis points back at the viewer, or the way the camera looks with
/// `ReverseFace`, and its up follows the camera's up.
class Billboard : public Engine::Component {
public:
    /// The camera to face; the main camera when none is set (or it is gone).
    Engine::Camera* ReferenceCamera() const { return referenceCamera.Get(); }
    void SetReferenceCamera(Engine::Camera* camera) { referenceCamera = camera; }
    bool ReverseFace() const { return reverseFace; }
    void SetReverseFace(bool value) { reverseFace = value; }

    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> referenceCamera;
    bool reverseFace = false;
};

}  // namespace Quorvane::Core
