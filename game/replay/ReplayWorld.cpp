/*
 * Builds the world a replay runs in and checks a recording against it. A caller loads the tuning
 * with LoadConfig, tests it with CheckConfig, runs the prelude's frames in an empty application
 * and then builds the scene, whose session plays the stretches. Verify does the part from the
 * prelude on without a window, on a clock that reads out the recorded frames, and sums up the
 * feed's findings in a VerifyResult that Describe puts into words.
 */
#include "game/replay/ReplayWorld.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/content/SoundTemplates.h"
#include "game/core/FollowCamera.h"
#include "game/replay/ReplayClock.h"
#include "game/replay/ReplaySession.h"
#include "game/replay/StateHash.h"

namespace Quorvane::Replay {

namespace {

// BuildReplayScene gives the session's object this name and FindReplaySession looks it up by it.
constexpr const char* SessionObjectName = "Replay";

}  // namespace

Configuration::GameConfig LoadConfig(const std::filesystem::path& file, const std::string& overrides) {
    const std::string fileName = file.filename().string();
    nlohmann::ordered_json json =
        Configuration::AssetValue::Parse(Configuration::AssetValue::ReadFile(file), fileName);
    // Exceptions are off here, so malformed text gives a discarded value. That is not an object
    // either, and so bad JSON and a valid non-object such as [1, 2] end in the same ReplayError.
    const nlohmann::json extra = nlohmann::json::parse(overrides.empty() ? "{}" : overrides, nullptr, false);
    if (!extra.is_object()) throw ReplayError("the replay's tuning overrides are not a JSON object");
    // Overrides replace whole top-level values and are not merged into them: {"a": {"x": 5}} over
    // {"a": {"x": 3, "y": 2}} leaves "a" without "y". This happens before the loader parses, so
    // overridden values pass through the same parsing as the asset's own.
    for (const auto& [key, value] : extra.items()) json[key] = value;
    auto parsed = Configuration::GameConfigLoader::Parse(json.dump(), fileName);
    return Configuration::GameConfigLoader::Resolve(std::move(parsed), Content::CheckSkin);
}

void CheckConfig(const ReplayFile& replay, const Configuration::GameConfig& config) {
    // The hash comes first, because a level block is only an index into the tuning the match was
    // recorded with.
    if (replay.ConfigHash != config.SourceHash())
        throw ReplayError(fmt::format(
            "the replay was recorded with another tuning asset (hash {:016x}; this game's is {:016x})",
            replay.ConfigHash, config.SourceHash()));
    for (const ReplayMatch& match : replay.Matches)
        if (match.LevelBlock < 0 || static_cast<std::size_t>(match.LevelBlock) >= config.Levels().size())
            throw ReplayError(fmt::format("the replay's level block {} is not in the tuning asset", match.LevelBlock));
}

void BuildReplayScene(Engine::Scene& scene, const Configuration::GameConfig& config, const ReplayFile& replay,
                      bool forWindow) {
    // Adding a half rounds to the nearest whole rate: a step of 0.016667 gives 59.9988, which the
    // cast alone would cut to 59 instead of 60.
    if (Engine::Application* app = Engine::Application::Current())
        app->SetTargetFrameRate(static_cast<int>(1.0 / replay.FrameStep + 0.5));
    // The camera first, then the session, then the match's objects: the order the game's scene and
    // the simulator build theirs in.
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(glm::vec3(0.0f, 8.0f, -8.0f));
    auto& followCamera = cameraObject.AddComponent<Core::FollowCamera>();
    // What is only seen or heard is added for a window alone; Verify builds the scene without it.
    if (forWindow) {
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetFieldOfView(60.0f);
        camera.SetClearColor(Engine::Color::FromHex(0x56a8f5));
        camera.SetFarClipPlane(220.0f);
        auto& world = scene.System<Engine::RenderWorld>();
        world.SetAmbientColor({0.50f, 0.53f, 0.62f});
        world.SetFogEnabled(true);
        world.SetFogColor(Engine::Color::FromHex(0xcfe9ff));
        world.SetFogDistances(45.0f, 140.0f);
        auto& sun = scene.CreateObject("Directional Light");
        sun.GetTransform().SetRotation(Engine::Rotation::Euler(55.0f, -35.0f, 0.0f));
        sun.AddComponent<Engine::Light>().SetColor({1.0f, 0.97f, 0.9f});
        if (Engine::TemplatePtr sound = Engine::TemplateLibrary::Find(Content::SoundManagerTemplate))
            scene.Instantiate(*sound);
    }
    auto& sessionObject = scene.CreateObject(SessionObjectName);
    // Added before the early driver, so within a frame the session's own update comes ahead of the
    // recorded input.
    auto& session = sessionObject.AddComponent<ReplaySession>();
    // The early driver before the first car, the late one after it (and after every later car).
    sessionObject.AddComponent<ReplayDriver>().Setup(session, true);
    // Only hands over the references; the first idle scene is built in the session's Start, in the
    // next frame the application runs.
    session.Setup(config, replay, followCamera);
}

// Has to run before BuildReplayScene. The count starts at 1 because the prelude's last frame is
// the one in which the first idle scene is set up: of 3 prelude frames, 2 run here and the third
// runs with the scene in place.
void RunPrelude(Engine::Application& app, const ReplayFile& replay) {
    for (std::size_t i = 1; i < replay.Prelude.size(); ++i) app.RunFrame();
}

ReplaySession* FindReplaySession(const Engine::Scene& scene) {
    Engine::GameObject* object = scene.Find(SessionObjectName);
    return object ? object->GetComponent<ReplaySession>() : nullptr;
}

// Prelude and stretches are joined without a gap, as one clock ran through them all in the
// recording.
std::vector<ReplayFrame> AllFrames(const ReplayFile& replay) {
    std::vector<ReplayFrame> frames = replay.Prelude;
    for (const ReplayMatch& match : replay.Matches) frames.insert(frames.end(), match.Frames.begin(), match.Frames.end());
    return frames;
}

std::size_t FramesBeforeLast(const ReplayFile& replay) {
    std::size_t frames = replay.Prelude.size();
    // Writing the bound as `i + 1` keeps it right for a replay without stretches, where size() - 1
    // would wrap around. With a prelude of 3 and stretches of 300, 200 and 500 frames the result
    // is 503, the index in AllFrames of the last match's first frame.
    for (std::size_t i = 0; i + 1 < replay.Matches.size(); ++i) frames += replay.Matches[i].Frames.size();
    return frames;
}

std::string VerifyResult::Describe() const {
    if (Verified)
        return fmt::format("verified: {} frames, {} physics steps, {} state hashes equal to the recording's{}", Frames,
                           Steps, Checks, Place > 0 ? fmt::format(", place {}", Place) : std::string());
    if (!Mismatch) return "the replay did not reach the end of its recording";
    // Each physics step counts as 0.02 s, so step 250 reads as 5.00 s.
    const double seconds = static_cast<double>(Mismatch->Step) * 0.02;
    // The stretch index counts from 0 and is shown from 1; it is left out when the replay has a
    // single stretch.
    const std::string where = Stretches > 1 ? fmt::format("physics step {} of stretch {} of {} ({:.2f} s after its setup)",
                                                         Mismatch->Step, Mismatch->Stretch + 1, Stretches, seconds)
                                            : fmt::format("physics step {} ({:.2f} s after the setup)", Mismatch->Step, seconds);
    if (Mismatch->Missing)
        return fmt::format("differs from the recording: it never came to the check at {}; the match ended elsewhere", where);
    // An expected hash of 0 stands for a match end that the recording does not have at this step,
    // so no hashes are printed.
    if (Mismatch->Expected == 0)
        return fmt::format("differs from the recording at {}: the match ended there, not where it was recorded", where);
    return fmt::format("differs from the recording at {}: state hash {:016x}, recorded {:016x} ({} checks before it "
                       "matched)",
                       where, Mismatch->Actual, Mismatch->Expected, Checks);
}

VerifyResult Verify(const ReplayFile& replay, const Configuration::GameConfig& config) {
    auto clock = std::make_unique<ReplayClock>(AllFrames(replay), replay.FrameStep);
    // Taken before the clock is moved into the application: the move hands over ownership but not
    // the object's place, so the reference holds as long as `app` does.
    ReplayClock& frames = *clock;
    Engine::Application app(std::move(clock));
    RunPrelude(app, replay);
    BuildReplayScene(app.GetScene(), config, replay, false);
    ReplaySession* session = FindReplaySession(app.GetScene());
    // A logic_error and not a ReplayError, since the scene was built just above and the recording
    // cannot be to blame.
    if (!session) throw std::logic_error("the replay scene has no session");
    while (!frames.Finished() && !session->Feed().Mismatch()) app.RunFrame();
    // The loop stops at the first mismatch or when the clock has no frames left. Finish closes the
    // comparison before Verified and Mismatch are read.
    session->Feed().Finish();
    VerifyResult result;
    result.Verified = session->Feed().Verified();
    result.Mismatch = session->Feed().Mismatch();
    result.Frames = static_cast<std::uint32_t>(frames.FramesBegun());
    result.Steps = session->Feed().Timeline().Step();
    result.Stretches = replay.Matches.size();
    result.Checks = session->Feed().ChecksPassed();
    result.Place = session->Place();
    return result;
}

}  // namespace Quorvane::Replay
