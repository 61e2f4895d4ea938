#include "engine/render/RenderWorld.h"

#include <atomic>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"

namespace Engine {
namespace {
// Scenes may be built off the main thread (a level loading), so the counter is atomic.
std::atomic<std::uint64_t> nextWorldId{1};
} // namespace

RenderWorld::RenderWorld(Scene& scene) : id(nextWorldId.fetch_add(1, std::memory_order_relaxed)) { (void)scene; }

RenderWorld::~RenderWorld() {
    // The scene destroys its objects before its systems, so these are normally empty already;
    // whatever is left must not call back into a world that is gone.
    DetachAll();
}

void RenderWorld::DetachAll() {
    Detach(renderers);
    Detach(cameras);
    Detach(lights);
    Detach(particleSystems);
    Detach(labels);
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras)
        if (!best || c->Depth() > best->Depth() ||
            (c->Depth() == best->Depth() && c->CreationIndex() < best->CreationIndex()))
            best = c;
    return best;
}

Light* RenderWorld::MainLight() const {
    Light* best = nullptr;
    for (Light* l : lights)
        if (!best || l->CreationIndex() < best->CreationIndex()) best = l;
    return best;
}

void RenderWorld::SetFogDistances(float startDistance, float endDistance) {
    fogStartDistance = startDistance;
    fogEndDistance = endDistance > startDistance ? endDistance : startDistance;
}

int& RenderWorld::SlotOf(MeshRenderer& item) { return item.worldSlot; }
int& RenderWorld::SlotOf(Camera& item) { return item.worldSlot; }
int& RenderWorld::SlotOf(Light& item) { return item.worldSlot; }
int& RenderWorld::SlotOf(ParticleSystem& item) { return item.worldSlot; }
int& RenderWorld::SlotOf(TextLabel& item) { return item.worldSlot; }

} // namespace Engine
