/*
 * Keeps the listener's volume and the profile's mute flag in step: the constructor derives volume
 * from the flag, On and Off set both, then save.
 */
#include "game/core/SoundSettings.h"

#include "engine/audio/AudioListener.h"
#include "game/core/Player.h"

namespace Quorvane::Core {

SoundSettings::SoundSettings(Model::Player& player) : player(player) {
    Engine::AudioListener::SetVolume(player.MuteSound ? 0.0f : 1.0f);
}

void SoundSettings::On() {
    Engine::AudioListener::SetVolume(1.0f);
    player.MuteSound = false;
    player.Save();
}

void SoundSettings::Off() {
    Engine::AudioListener::SetVolume(0.0f);
    player.MuteSound = true;
    player.Save();
}

}  // namespace Quorvane::Core
