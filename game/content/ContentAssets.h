#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
struct ParticleSettings;
}  // namespace Engine

namespace Quorvane::Content {

/// The materials and meshes the templates share: made once per run and handed out by name, so
/// that every instance of a template draws with the same material and mesh (and batches).
class ContentAssets {
public:
    /// A material of one colour (over `texture`, when given), shared by every caller asking for
    /// the same name: the first caller's settings make it.
    static std::shared_ptr<Engine::Material> Material(std::string_view name, const Engine::Color& color,
                                                      Engine::Shading shading = Engine::Shading::Lit,
                                                      std::shared_ptr<Engine::Texture> texture = nullptr);
    /// A mesh shared under `name`, built by `make` on first use.
    template <typename Make>
    static std::shared_ptr<Engine::Mesh> Mesh(std::string_view name, Make&& make) {
        if (auto found = FindMesh(name)) return found;
        auto made = make();
        made->SetName(std::string(name));
        StoreMesh(name, made);
        return made;
    }

    /// A child of `parent` named `name` at `localPosition`, drawing `mesh` with `material`.
    static Engine::MeshRenderer& AddModel(Engine::GameObject& parent, std::string name,
                                          std::shared_ptr<Engine::Mesh> mesh,
                                          std::shared_ptr<Engine::Material> material,
                                          const glm::vec3& localPosition = glm::vec3(0.0f));
    /// A child of `parent` named `name` with a particle system configured by `settings`.
    static Engine::ParticleSystem& AddParticles(Engine::GameObject& parent, std::string name,
                                                const Engine::ParticleSettings& settings,
                                                std::shared_ptr<Engine::Material> material = nullptr);
    /// The same with settings shared by every system made from them (what templates built over
    /// and over in play use: nothing is copied).
    static Engine::ParticleSystem& AddParticles(Engine::GameObject& parent, std::string name,
                                                std::shared_ptr<const Engine::ParticleSettings> settings,
                                                std::shared_ptr<Engine::Material> material = nullptr);

private:
    static std::shared_ptr<Engine::Mesh> FindMesh(std::string_view name);
    static void StoreMesh(std::string_view name, std::shared_ptr<Engine::Mesh> mesh);
};

}  // namespace Quorvane::Content
