/*
 * Keeps two name-to-asset maps for the whole run and builds the child objects that draw with what
 * they hold. A template asks for a material or mesh by name, gets the stored one or has it made
 * and stored, then passes it to AddModel or AddParticles. The maps hold shared pointers and
 * nothing here removes an entry, so an asset outlives the objects using it. There is no lock, so
 * calls must not overlap between threads.
 */
#include "game/content/ContentAssets.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Content {

namespace {

// A static inside a function is built on first call, so the map exists however early a template
// asks. `std::less<>` lets a string_view be looked up without making a string.
std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>>& Materials() {
    static std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> materials;
    return materials;
}

std::map<std::string, std::shared_ptr<Engine::Mesh>, std::less<>>& Meshes() {
    static std::map<std::string, std::shared_ptr<Engine::Mesh>, std::less<>> meshes;
    return meshes;
}

}  // namespace

std::shared_ptr<Engine::Material> ContentAssets::Material(std::string_view name, const Engine::Color& color,
                                                          Engine::Shading shading, std::shared_ptr<Engine::Texture> texture) {
    auto& materials = Materials();
    // On a hit the colour, shading and texture passed in are ignored, so two looks need two names.
    if (auto found = materials.find(name); found != materials.end()) return found->second;
    auto made = std::make_shared<Engine::Material>(std::string(name), color, shading);
    if (texture) made->SetMainTexture(std::move(texture));
    materials.emplace(std::string(name), made);
    return made;
}

// Null means not made yet, which is the signal for Mesh to run its `make`.
std::shared_ptr<Engine::Mesh> ContentAssets::FindMesh(std::string_view name) {
    auto& meshes = Meshes();
    auto found = meshes.find(name);
    return found == meshes.end() ? nullptr : found->second;
}

void ContentAssets::StoreMesh(std::string_view name, std::shared_ptr<Engine::Mesh> mesh) {
    // emplace keeps an entry that already exists; Mesh gets here only after a failed lookup.
    Meshes().emplace(std::string(name), std::move(mesh));
}

Engine::MeshRenderer& ContentAssets::AddModel(Engine::GameObject& parent, std::string name,
                                              std::shared_ptr<Engine::Mesh> mesh,
                                              std::shared_ptr<Engine::Material> material,
                                              const glm::vec3& localPosition) {
    Engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    // The layer is copied once, at creation. A parent whose layer changes later needs
    // SetLayerRecursively, as BuildCar does after building the skin.
    child.SetLayer(parent.Layer());
    child.GetTransform().SetLocalPosition(localPosition);
    auto& renderer = child.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

Engine::ParticleSystem& ContentAssets::AddParticles(Engine::GameObject& parent, std::string name,
                                                    const Engine::ParticleSettings& settings,
                                                    std::shared_ptr<Engine::Material> material) {
    Engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    child.SetLayer(parent.Layer());
    auto& particles = child.AddComponent<Engine::ParticleSystem>();
    // Assigning copies the values into this system, so it can be adjusted alone and later changes
    // to the caller's settings do not reach it.
    particles.Settings() = settings;
    particles.SetMaterial(std::move(material));
    return particles;
}

Engine::ParticleSystem& ContentAssets::AddParticles(Engine::GameObject& parent, std::string name,
                                                    std::shared_ptr<const Engine::ParticleSettings> settings,
                                                    std::shared_ptr<Engine::Material> material) {
    Engine::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
    child.SetLayer(parent.Layer());
    auto& particles = child.AddComponent<Engine::ParticleSystem>();
    // Hands over the pointer instead of the values, so these settings must be treated as fixed: a
    // change would show in every system sharing them.
    particles.ShareSettings(std::move(settings));
    particles.SetMaterial(std::move(material));
    return particles;
}

}  // namespace Quorvane::Content
