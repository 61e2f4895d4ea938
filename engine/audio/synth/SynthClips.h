#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// Every sound the game plays, made in code at start-up (the game ships no sound files): mono,
/// 44.1 kHz, peaks below full scale, with soft starts and ends. Each call makes a new clip; the
/// sound manager's template makes them once.
class SynthClips {
public:
    /// A button tap: a short bright tick.
    static std::shared_ptr<AudioClip> Click();
    /// An owned skin or trail is picked: two quick notes up.
    static std::shared_ptr<AudioClip> ChangeCar();
    /// A store page turns: a soft swish of paper.
    static std::shared_ptr<AudioClip> PageFlip();
    /// Coins are paid out: a sparkle of bright notes.
    static std::shared_ptr<AudioClip> CollectCoins();
    /// A booster is given: a rising arpeggio.
    static std::shared_ptr<AudioClip> GetBooster();
    /// A skin or trail is unlocked: coins and a bright chord.
    static std::shared_ptr<AudioClip> PurchaseCar();
    /// Two cars bump: a low thud.
    static std::shared_ptr<AudioClip> Hit();
    /// A bump with the gloves out: a springy boing over the thud.
    static std::shared_ptr<AudioClip> HitWithGloves();
    /// The car jumps: a quick upward slide.
    static std::shared_ptr<AudioClip> Jump();
    /// The final screen after a win: a short fanfare.
    static std::shared_ptr<AudioClip> WinScreen();
    /// The final screen after any other place: a falling "wah-wah".
    static std::shared_ptr<AudioClip> LooseScreen();
    /// Cheers sung by a voice when a match is won: "yeah!", "woo-hoo!", "whee!".
    static std::vector<std::shared_ptr<AudioClip>> WinVoices();
    /// A match is lost: a falling minor arpeggio.
    static std::shared_ptr<AudioClip> Drawn();
    /// A rocket leaves the launcher: a rising whoosh.
    static std::shared_ptr<AudioClip> RocketLaunch();
    /// A rocket bursts: a boom with a rumbling tail.
    static std::shared_ptr<AudioClip> RocketExplosion();
    /// The car's engine: a one-second loop (whole cycles of every part, so it loops without a
    /// seam) whose pitch follows the source's pitch.
    static std::shared_ptr<AudioClip> EngineLoop();

    /// All of the above, in that order (the win voices one by one).
    static std::vector<std::shared_ptr<AudioClip>> All();
};

} // namespace Engine
