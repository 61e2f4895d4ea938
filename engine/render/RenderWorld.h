#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Color.h"

namespace Engine {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class TextLabel;

/// What a scene shows, kept up to date by the components themselves: each registers here while it
/// is enabled and its object active in the hierarchy, and leaves when it stops being so. A backend
/// draws these lists and never walks the scene. The lists' order carries no meaning. Registering
/// and leaving cost O(1) and allocate nothing once the lists have grown to the scene's size.
/// Obtained with `scene.System<RenderWorld>()`; main thread only.
class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene);
    ~RenderWorld() override;

    /// Renderers that are visible (enabled, object active in the hierarchy).
    const std::vector<MeshRenderer*>& Renderers() const { return renderers; }
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Light*>& Lights() const { return lights; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }
    const std::vector<TextLabel*>& Labels() const { return labels; }

    /// Grows by one whenever something joins or leaves one of the lists: a backend re-sorts or
    /// re-batches only when it changed.
    std::uint64_t Version() const { return version; }
    /// Unique for the process's lifetime, never reused (from 1): a world made where an old one
    /// lay in memory still has an id of its own, so a backend keys what it keeps per world by
    /// `Id()` and `Version()`, never by address.
    std::uint64_t Id() const { return id; }

    /// The live camera with the highest depth (the oldest among equals); nullptr if none.
    Camera* MainCamera() const;
    /// The oldest live light; nullptr if none.
    Light* MainLight() const;

    /// Light that reaches every surface regardless of direction.
    const Color& AmbientColor() const { return ambientColor; }
    void SetAmbientColor(const Color& value) { ambientColor = value; }

    /// Linear fog by distance from the camera, in world units.
    bool FogEnabled() const { return fogEnabled; }
    void SetFogEnabled(bool value) { fogEnabled = value; }
    const Color& FogColor() const { return fogColor; }
    void SetFogColor(const Color& value) { fogColor = value; }
    float FogStartDistance() const { return fogStartDistance; }
    float FogEndDistance() const { return fogEndDistance; }
    void SetFogDistances(float startDistance, float endDistance);

private:
    friend class MeshRenderer;
    friend class Camera;
    friend class Light;
    friend class ParticleSystem;
    friend class TextLabel;

    /// Adds `item` to `list` and remembers where, in `slot`.
    template <typename T>
    void Join(std::vector<T*>& list, T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(list.size());
        list.push_back(&item);
        ++version;
    }
    /// Swaps the last entry into `item`'s place.
    template <typename T>
    void Leave(std::vector<T*>& list, int& slot) {
        if (slot < 0) return;
        T* last = list.back();
        list[static_cast<std::size_t>(slot)] = last;
        SlotOf(*last) = slot;
        list.pop_back();
        slot = -1;
        ++version;
    }
    static int& SlotOf(MeshRenderer& item);
    static int& SlotOf(Camera& item);
    static int& SlotOf(Light& item);
    static int& SlotOf(ParticleSystem& item);
    static int& SlotOf(TextLabel& item);
    void DetachAll();
    /// Forgets every member of `list` (only while the world goes away).
    template <typename T>
    static void Detach(std::vector<T*>& list) {
        for (T* item : list) {
            item->world = nullptr;
            item->worldSlot = -1;
        }
        list.clear();
    }

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TextLabel*> labels;
    std::uint64_t id;
    std::uint64_t version = 1;
    Color ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    bool fogEnabled = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 120.0f;
};

} // namespace Engine
