/*
 * Draws one frame's status texts into a 2D list from the session and the flow's phase. The top bar
 * goes in first, then what the phase adds: the car count during play, a prompt in the menu and
 * tutorial, or the result panel at the end. The strings stay in the object between calls, so one
 * instance has to serve successive frames for them to be reused. Y grows upwards here, so lower
 * rows subtract from it.
 */
#include "app/MatchHud.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/InterimScreens.h"
#include "game/core/Meta.h"
#include "engine/render/gl/Draw2D.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/Player.h"

namespace Quorvane::App {

namespace {

// The last two digits are tested before the last one because 11, 12 and 13 keep "th": 12 gives
// "12th place" and 111 "111th place", while 22 gives "22nd place".
std::string Ordinal(int place) {
    const int lastTwo = place % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (place % 10 == 1) suffix = "st";
        if (place % 10 == 2) suffix = "nd";
        if (place % 10 == 3) suffix = "rd";
    }
    return fmt::format("{}{} place", place, suffix);
}

const Engine::Color White = Engine::Color::White();
const Engine::Color Shade{0.05f, 0.10f, 0.22f, 0.45f};
const Engine::Color Gold = Engine::Color::FromHex(0xffd23f);
const Engine::Color Panel{0.08f, 0.14f, 0.30f, 0.72f};
const Engine::Color Warning{0.75f, 0.16f, 0.12f, 0.85f};

}  // namespace

void MatchHud::Build(const Core::Meta& meta, const InterimFlow& flow, Engine::Draw2D& list, int widthPixels,
                     int heightPixels) {
    if (!meta.IsSetUp()) return;
    const Core::Meta& session = meta;
    const Model::Player& player = session.Profile();
    const float w = static_cast<float>(widthPixels);
    const float h = static_cast<float>(heightPixels);
    // Pixels per layout unit: 1 at a height of 960, 2 at 1920. Below 480 it stays at 0.5, so the
    // texts shrink no further in a small window.
    const float s = std::max(h / 960.0f, 0.5f);

    // The shown values start at -1, so the first level or coin count of zero or more always builds
    // its text.
    if (player.CurrentLevel != shownLevel) {
        shownLevel = player.CurrentLevel;
        levelText = fmt::format("LEVEL {}", shownLevel);
    }
    if (player.SoftMoney() != shownCoins) {
        shownCoins = player.SoftMoney();
        coinsText = fmt::format("{}", shownCoins);
    }

    // Top bar: the level in a pill in the middle, the coins on the right.
    const float barY = h - 58.0f * s;
    list.FillRoundedRect({w * 0.5f - 80.0f * s, barY - 22.0f * s, 160.0f * s, 44.0f * s}, 22.0f * s, Shade);
    list.DrawText(levelText, {w * 0.5f, barY}, 24.0f * s, White, Engine::TextAlign::Center, true);
    list.FillRoundedRect({w - 150.0f * s, barY - 20.0f * s, 134.0f * s, 40.0f * s}, 20.0f * s, Shade);
    list.FillRoundedRect({w - 144.0f * s, barY - 14.0f * s, 28.0f * s, 28.0f * s}, 14.0f * s, Gold);
    list.DrawText(coinsText, {w - 28.0f * s, barY}, 22.0f * s, White, Engine::TextAlign::Right, true);

    // Said once, and standing until a save works again: what is won now is not kept.
    if (player.SaveFailing()) {
        // The level pill reaches 22 units below barY and this notice begins 38 below it, which
        // leaves a gap of 16.
        const float noticeY = barY - 56.0f * s;
        list.FillRoundedRect({w * 0.5f - 200.0f * s, noticeY - 18.0f * s, 400.0f * s, 36.0f * s}, 18.0f * s, Warning);
        list.DrawText(CannotSaveText, {w * 0.5f, noticeY}, 17.0f * s, White, Engine::TextAlign::Center, true);
    }

    const InterimFlow::Phase phase = flow.CurrentPhase();
    if (phase == InterimFlow::Phase::Game) {
        const Core::Game& game = session.Match();
        // The player's car is not among the bots and is added by hand while alive. With 5 bots
        // running, 2 cars out of play and the player alive, the text reads "6 / 8 cars left".
        const int cars = static_cast<int>(game.Bots().size()) + (game.PlayerDead() ? 0 : 1);
        const int total = static_cast<int>(game.Bots().size() + game.OutOfPlayCars().size()) + (game.PlayerDead() ? 0 : 1);
        if (cars != shownCars || total != shownTotal) {
            shownCars = cars;
            shownTotal = total;
            carsText = fmt::format("{} / {} cars left", cars, total);
        }
        list.FillRoundedRect({16.0f * s, barY - 20.0f * s, 150.0f * s, 40.0f * s}, 20.0f * s, Shade);
        list.DrawText(carsText, {91.0f * s, barY}, 17.0f * s, White, Engine::TextAlign::Center);
    }

    if (phase == InterimFlow::Phase::Menu || phase == InterimFlow::Phase::Tutorial) {
        list.DrawText("Tap to play", {w * 0.5f, h * 0.18f}, 32.0f * s, White, Engine::TextAlign::Center, true);
        return;
    }
    // The result is dereferenced below, so the final phase alone is not enough to go on.
    if (phase != InterimFlow::Phase::Final || !session.LastMatchResult()) return;
    if (flow.Place() != shownPlace) {
        shownPlace = flow.Place();
        placeText = Ordinal(shownPlace);
        prizeText = fmt::format("+{} coins", session.LastMatchResult()->Prize());
        congratsLines.clear();
        const std::string congrats = session.Config().GetCongratsText(shownPlace);
        // Splits at each "\r\n" and drops empty pieces. After the last break find returns npos,
        // which min turns into the text's length; begin then passes the end and the loop stops. An
        // empty text gives no lines.
        std::size_t begin = 0;
        while (begin <= congrats.size()) {
            const std::size_t end = std::min(congrats.find("\r\n", begin), congrats.size());
            if (end > begin) congratsLines.push_back(congrats.substr(begin, end - begin));
            begin = end + 2;
        }
    }

    const float lineHeight = 54.0f * s;
    // Each congratulation line adds the 54 units that lineHeight steps down by, so the two must
    // change together. Two lines make a panel of 258 units.
    const float panelHeight = (150.0f + 54.0f * static_cast<float>(congratsLines.size())) * s;
    const float panelWidth = std::min(w - 40.0f * s, 420.0f * s);
    const float top = h * 0.5f + panelHeight * 0.5f + 40.0f * s;
    list.FillRoundedRect({(w - panelWidth) * 0.5f, top - panelHeight, panelWidth, panelHeight}, 28.0f * s, Panel);
    float y = top - 40.0f * s;
    list.DrawText(placeText, {w * 0.5f, y}, 30.0f * s, shownPlace == 1 ? Gold : White, Engine::TextAlign::Center, true);
    y -= 18.0f * s;
    for (const std::string& line : congratsLines) {
        y -= lineHeight;
        list.DrawText(line, {w * 0.5f, y + 12.0f * s}, 46.0f * s, White, Engine::TextAlign::Center, true);
    }
    // The steps down add up to 114 units plus 54 per line, which keeps the prize 36 units above
    // the panel's bottom edge for any number of lines.
    y -= 56.0f * s;
    list.DrawText(prizeText, {w * 0.5f, y}, 30.0f * s, Gold, Engine::TextAlign::Center, true);
}

}  // namespace Quorvane::App
