#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::Model {

/// Where the player is in the flow of the session.
enum class GamePlace : std::int32_t {
    Menu = 0,
    Pregame = 1,
    Game = 2,
    FinalScreen = 3,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(GamePlace value) {
    switch (value) {
    case GamePlace::Menu: return "Menu";
    case GamePlace::Pregame: return "Pregame";
    case GamePlace::Game: return "Game";
    case GamePlace::FinalScreen: return "FinalScreen";
    }
    return "";
}

}  // namespace Quorvane::Model
