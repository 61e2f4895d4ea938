// The tuning asset (game_config.json). Properties: a document that parses, written out and parsed
// again, is the same document; every refusal is a ConfigError naming the file; an asset that is
// accepted holds its values inside the ranges the game relies on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/ConfigError.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"

void QuorvaneFuzz::SilenceLog() { Engine::Log::SetLevel(Engine::LogLevel::Off); }

namespace {

using namespace Quorvane::Configuration;

void CheckRefusal(const ConfigError& error) {
    const std::string_view message = error.what();
    QuorvaneFuzz::Check(message.rfind("game_config.json: ", 0) == 0, "a refusal names the file", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuorvaneFuzz::SilenceLog(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::ordered_json document = AssetValue::Parse(text, "game_config.json");
        const nlohmann::ordered_json again = AssetValue::Parse(document.dump(), "game_config.json");
        QuorvaneFuzz::Check(again == document, "written out and parsed again, the same document");
    } catch (const ConfigError& error) {
        CheckRefusal(error);
        return 0;
    }
    try {
        const GameConfigLoader::Parsed parsed = GameConfigLoader::Parse(text);
        const GameConfig& config = parsed.Config;
        QuorvaneFuzz::Check(config.FieldSize() >= 1 && config.FieldSize() <= GameConfig::MaxFieldSize,
                            "an accepted field size is playable");
        QuorvaneFuzz::Check(config.HexagonRadius() > 0.0f, "an accepted tile radius is positive");
        QuorvaneFuzz::Check(config.MaxLevelsInStage() >= 1, "an accepted level block holds a level");
        QuorvaneFuzz::Check(!config.Levels().empty(), "an accepted asset has a level block");
        for (int place = -2; place < 12; ++place) (void)config.GetMoneyPrize(place);
    } catch (const ConfigError& error) {
        CheckRefusal(error);
    }
    return 0;
}
