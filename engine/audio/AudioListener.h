#pragma once

namespace Engine {

/// The ear of the game: one global volume over every source. Main thread.
class AudioListener {
public:
    /// 0 .. 1; 0 silences everything (sources keep playing, unheard).
    static float Volume();
    /// Clamped to 0 .. 1.
    static void SetVolume(float value);
};

} // namespace Engine
