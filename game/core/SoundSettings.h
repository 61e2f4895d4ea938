#pragma once

namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Core {

/// The sound switch. Mute is the listener's global volume (0 or 1) together with the profile's
/// `MuteSound`; they change together here. The session controller makes one at start-up.
class SoundSettings {
public:
    /// Applies the stored setting: volume 1 unless the profile is muted.
    explicit SoundSettings(Model::Player& player);

    /// Sound on: volume 1, `MuteSound` false, profile saved.
    void On();
    /// Sound off: volume 0, `MuteSound` true, profile saved.
    void Off();

private:
    Model::Player& player;
};

}  // namespace Quorvane::Core
