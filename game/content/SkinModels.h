#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "game/content/MeshKit.h"

namespace Quorvane::Content {

/// One wheel pair's size and place: a car's front or rear axle.
struct Axle {
    float Radius = 0.22f;
    float Width = 0.16f;
    /// Half the distance between the wheels' middles.
    float HalfTrack = 0.42f;
    float Z = 0.0f;
};

/// The look of one skin, before it becomes a template: the body (the shell below the belt line,
/// whose box places the rocket launcher), the top (cabin, roof and everything above), and the
/// wheels, which every skin draws with the one shared wheel mesh tinted by `Hub`.
struct SkinModel {
    MeshKit Body;
    MeshKit Top;
    Axle Front;
    Axle Rear;
    Engine::Color Hub = Engine::Color::White();
    bool ReverseWheelsRotation = false;
};

/// Every skin's name: the ordinary ones, then the special ones.
const std::vector<std::string_view>& SkinModelNames();

/// The model of the skin `name`; nullopt for an unknown name.
std::optional<SkinModel> MakeSkinModel(std::string_view name);

/// The wheel every skin shares: radius 1 and width 1 along x (the skin scales it), a dark tyre
/// with white hubs on both sides (the material's colour tints the hubs, and darkens the tyre a
/// little).
MeshKit MakeWheel();

}  // namespace Quorvane::Content
