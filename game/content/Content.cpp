/*
 * Prepares the global state that a match relies on: layer names, the table of which layers
 * collide, and the templates and sprites looked up later by name. RegisterAll runs these steps in
 * a fixed sequence, layers first. CheckSkin is separate and works on a template handed to it,
 * building a throwaway copy to see whether the game can use it.
 */
#include "game/content/Content.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "game/content/CarTemplates.h"
#include "game/content/EffectTemplates.h"
#include "game/content/FieldTemplates.h"
#include "game/content/PopupTemplates.h"
#include "game/content/PopupTemplate.h"
#include "game/content/SceneryTemplates.h"
#include "game/content/ScreenSprites.h"
#include "game/content/ScreenTemplates.h"
#include "game/content/Sprites.h"
#include "game/content/SoundTemplates.h"
#include "game/content/StoreTemplates.h"
#include "game/core/CarView.h"

namespace Quorvane::Content {

namespace {

void NameLayers() {
    Engine::Layers::SetName(CarLayer, "Car");
    Engine::Layers::SetName(HexagonLayer, "Hexagon");
    Engine::Layers::SetName(SafeIslandLayer, "SafeIsland");
    Engine::Layers::SetName(GroundLayer, "Ground");
    Engine::Layers::SetName(RocketLayer, "Rocket");
}

/// Which layers meet. Cars meet everything; tiles and the ground never move against each other;
/// rockets meet cars only.
void SetCollisionMatrix() {
    Engine::Physics::IgnoreLayerCollision(HexagonLayer, HexagonLayer);
    Engine::Physics::IgnoreLayerCollision(HexagonLayer, GroundLayer);
    Engine::Physics::IgnoreLayerCollision(HexagonLayer, SafeIslandLayer);
    Engine::Physics::IgnoreLayerCollision(GroundLayer, GroundLayer);
    // The loop also covers the rocket layer itself, so rockets pass through one another. Only
    // layer 8, the car's, is skipped.
    for (int layer = 0; layer < Engine::Layers::Count; ++layer)
        if (layer != CarLayer) Engine::Physics::IgnoreLayerCollision(RocketLayer, layer);
}

}  // namespace

// A repeated call sets the same layer names and pairs again; RegisterCarTemplates, for one, looks
// up each name before making its template.
void RegisterAll() {
    NameLayers();
    SetCollisionMatrix();
    RegisterFieldTemplates();
    RegisterSceneryTemplates();
    RegisterCarTemplates();
    RegisterEffectTemplates();
    RegisterSoundTemplates();
    RegisterSprites();
    RegisterStoreTemplates();
    PopupTemplate::RegisterSprites();
    RegisterScreenSprites();
    RegisterScreenTemplates();
    RegisterPopupTemplates();
}

// Checks stop at the first thing lacking, so a skin with several gaps reports one at a time. The
// built object belongs to the local scene and must not be kept after the return.
std::string CheckSkin(const Engine::Template& skin) {
    // Build the skin in a scratch scene of its own and look at what it carries.
    Engine::Scene scratch("SkinCheck");
    Engine::GameObject& made = scratch.Instantiate(skin);
    const Core::CarView* view = made.GetComponentInChildren<Core::CarView>(true);
    if (view == nullptr) return "the skin has no car view";
    if (view->CarBodyMesh() == nullptr) return "the skin's car view has no body mesh";
    // BuildSkin adds two points, one behind each rear tyre; a skin with more also passes.
    if (view->TrailPositions().size() < 2) return "the skin's car view has fewer than two trail positions";
    return "";
}

}  // namespace Quorvane::Content
