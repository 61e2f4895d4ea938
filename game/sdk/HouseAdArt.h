#pragma once

namespace Quorvane::Sdk {

/// The pictures of the house ads, painted in code into the SpriteLibrary the first time they are
/// looked up: "HouseAdPoster" (540 x 960, the full-screen ad: a floating field of tiles in the
/// sky, a car pushing another off its edge) and "HouseAdIcon" (128 x 128, the banner's icon).
class HouseAdArt {
public:
    static constexpr const char* Poster = "HouseAdPoster";
    static constexpr const char* Icon = "HouseAdIcon";
    static void Register();
};

}  // namespace Quorvane::Sdk
