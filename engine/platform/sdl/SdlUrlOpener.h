#pragma once

namespace Engine {

/// Makes SDL's URL opener the game's (UrlOpener), unless SDL runs without a desktop (its
/// offscreen or dummy video driver: screenshots, scripted runs), where the recording stand-in
/// stays. SDL starts the desktop's handler itself, without a shell. Call after SDL's video is up.
void InstallSdlUrlOpener();
/// Brings the recording stand-in back (the window is going away).
void RemoveSdlUrlOpener();

}  // namespace Engine
