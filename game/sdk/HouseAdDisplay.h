#pragma once

#include "game/sdk/AdDisplay.h"

namespace Quorvane::Sdk {

/// The ad stand-in's display in a window: full-screen ads become a `HouseAdView` in the current
/// scene, the banner a `HouseBanner` strip at the bottom of the safe area. With `autoClose` (the
/// autopilot's demo and pictures) each full-screen ad taps its own close button when it may.
class HouseAdDisplay final : public AdDisplay {
public:
    explicit HouseAdDisplay(bool autoClose = false) : autoClose(autoClose) {}

    void Present(std::shared_ptr<AdPlayback> ad) override;
    void ShowBanner(const std::string& adUnitIdentifier) override;

private:
    bool autoClose;
};

}  // namespace Quorvane::Sdk
