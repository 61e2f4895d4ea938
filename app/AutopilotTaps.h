#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/math/RandomGenerator.h"

namespace Quorvane::App {

/// The autopilot's finger on the screens: it taps the real buttons a player would, through the
/// same touches, so that `--autopilot`, pictures and measurements play whole sessions. On the
/// menu it taps play; in the tutorial next, then the screen; on the final screen, after
/// `ResultSeconds`, skip (or continue); on the no-connection popup, reconnect. A booster offer it
/// takes or declines, the rating prompt it answers with some stars or closes, the consent popup it
/// accepts or closes, each by a draw of its own generator, seeded from the run's: the same seed
/// gives the same answers, and the match's own draws are left as they were.
class AutopilotTaps : public Engine::Component {
public:
    /// How long the menu and the result stand before the autopilot taps on.
    float MenuSeconds = 0.5f;
    float ResultSeconds = 4.0f;
    /// Chance of taking a booster offer (the video, when it costs one) and of rating when asked.
    float TakeOfferChance = 0.6f;
    /// Seconds an offer that was taken may stay open (its video playing) before it is closed.
    float OfferPatienceSeconds = 9.0f;

    void Awake() override;
    void Update() override;

private:
    /// Starts a tap on the named button if a player could press it now.
    bool TapButton(const char* name);
    bool TapButton(const std::string& name) { return TapButton(name.c_str()); }
    /// Answers the popup `name` on top: once, after MenuSeconds; closes it if it outstays its time.
    void AnswerPopup(const std::string& name);

    Engine::RandomGenerator draws;
    /// The popup on top has been answered.
    bool answered = false;
    /// The star to tap next on the rating prompt (1 to 5; 0: none), and the rate button after it.
    int pendingStars = 0;
    bool rateNext = false;

    std::string shown;
    float shownFor = 0.0f;
    /// Frames left of the tap in progress (0: none); where it is.
    int tapFrames = 0;
    glm::vec2 tapAt{0.0f};
};

}  // namespace Quorvane::App
