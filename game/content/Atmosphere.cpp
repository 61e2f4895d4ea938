/*
 * Copies this component's colours, fog distances and sun settings into the scene's one
 * RenderWorld; enabling and starting both run the same Apply, which only sets values and so can be
 * repeated.
 */
#include "game/content/Atmosphere.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

namespace Quorvane::Content {

void Atmosphere::Apply() {
    auto& world = GetScene().System<Engine::RenderWorld>();
    world.SetAmbientColor(ambient);
    world.SetFogEnabled(true);
    world.SetFogColor(fogColor);
    world.SetFogDistances(fogStartDistance, fogEndDistance);
    // A missing main light or camera is skipped on its own; ambient light and fog are set
    // regardless.
    if (Engine::Light* sun = world.MainLight()) {
        sun->SetColor(sunColor);
        sun->SetIntensity(sunIntensity);
    }
    if (Engine::Camera* camera = world.MainCamera()) camera->SetClearColor(skyZenith);
}

void Atmosphere::OnEnable() { Apply(); }

void Atmosphere::Start() { Apply(); }

}  // namespace Quorvane::Content
