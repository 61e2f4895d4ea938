// SDL events, through the platform's input mapping, reach the game screen's joystick and the
// match: one steering call per physics step (the finger, the keys and the pad combined) and a tap
// for a short touch, Space or the pad's south button.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"
#include "game/core/BotCar.h"
#include "game/configuration/GameConfig.h"
#include "game/core/IGame.h"
#include "game/core/IMeta.h"
#include "game/core/Joystick.h"
#include "game/core/JoystickDebugBand.h"
#include "game/ui/GameScreen.h"

namespace Quorvane::App {
namespace {

/// The match as the controls see it: it only records what it is told.
class RecordingGame : public Core::IGame {
public:
    // Both lists are returned by reference, so they have to be members. Nothing fills them: the
    // game screen sees a match with no bots and no cars out of play.
    const std::vector<Engine::Ref<Core::BotCar>>& Bots() const override { return bots; }
    const std::vector<UI::RacerInfo>& OutOfPlayCars() const override { return rows; }
    // A turn and a stop add to the same counter, so a physics step that makes either call counts
    // as one and a step that makes both counts as two.
    void TurnPlayerCar(float direction) override {
        ++steeringCalls;
        turning = true;
        lastDirection = direction;
    }
    // Leaves lastDirection as it was: after a stop it still holds the direction of the turn
    // before, and means something only while turning is true.
    void PlayerStopTurn() override {
        ++steeringCalls;
        turning = false;
    }
    void TapOnScreen() override { ++taps; }
    void FinishGameForBots() override {}

    int steeringCalls = 0;
    int taps = 0;
    bool turning = false;
    float lastDirection = 0.0f;

private:
    std::vector<Engine::Ref<Core::BotCar>> bots;
    std::vector<UI::RacerInfo> rows;
};

/// The session as the game screen sees it: stored, never asked.
class SilentMeta final : public Core::IMeta {
public:
    // Being noreturn lets the getters that return a reference end without a return statement. The
    // throw makes such a call fail the test, while the getters below that return plain values
    // answer quietly.
    [[noreturn]] static void Unused() { throw std::logic_error("the game screen asked the session"); }
    Model::Player& Player() override { Unused(); }
    Core::Game& Game() override { Unused(); }
    Core::SoundSettings* Sound() override { return nullptr; }
    bool IsFirstSessionPerDay() const override { return false; }
    bool IsFirstMissionPopupPerSession() const override { return false; }
    void SetIsFirstMissionPopupPerSession(bool) override {}
    bool ShouldShowGlovesRewarded() const override { return false; }
    bool ShouldShowRocketRewarded() const override { return false; }
    bool ShowAdForGloves() const override { return false; }
    bool ShowAdForRocket() const override { return false; }
    Core::MissionController& MissionController() override { Unused(); }
    Model::GamePlace GamePlace() const override { return Model::GamePlace::Game; }
    void StartGame() override {}
    void StartGameAfterTutorial() override {}
    void FinishGame(int, bool) override {}
    void GoToMenu() override {}
    void GivePlayerGlovesBooster(Model::GamePlace) override {}
    void GivePlayerRocketBooster(Model::GamePlace) override {}
};

/// Counts the physics steps.
class StepCounter : public Engine::Component {
public:
    // The yardstick for the steering calls: the table's test compares how far this and
    // steeringCalls have moved over the same frames.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Fills in the keycode and leaves the scancode at zero, so these events suit a mapping that reads
// keysym.sym.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // SDL sets this on the key-down events it repeats while a key is held. The default is a fresh
    // press; the key repeat row passes true to check that a held Space jumps once.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event KeyDown(SDL_Keycode key) { return Key(SDL_KEYDOWN, key); }
SDL_Event KeyUp(SDL_Keycode key) { return Key(SDL_KEYUP, key); }

// SDL_Event is a union, so the branch must write the member that belongs to the type: motion for a
// move, button for a press or release. The coordinates are window points counted from the top
// left.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // In a motion event the state is a mask of the buttons held, not pressed or released as
        // below. With the left button in it the move is a drag.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's points.
// The fixed touch and finger ids make a down, a motion and an up belong to one finger.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 5;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

/// Events delivered before one frame, and the frames run after them.
struct Beat {
    // Delivered together before the first of the frames, so events that must fall in different
    // frames need beats of their own.
    std::vector<SDL_Event> events;
    // How long the state lasts before the next beat. A press followed by 3 frames is short enough
    // to be a tap, one followed by 30 is not.
    int frames = 1;
};

// The table fills this by position, so the order of the fields is part of each row: a field added
// in the middle would shift the values after it.
struct Case {
    std::string name;
    std::vector<Beat> beats;
    /// The pad's left stick x and south button, injected into Input (the SDL side of the pad is
    /// covered by the platform's own tests with a virtual controller).
    float padX = 0.0f;
    // Stays pressed for the whole case, and the row expects one tap: the press counts, not the
    // frames it is held.
    bool padSouth = false;
    /// The last steering call: a turn with this direction, or a stop.
    bool turning = false;
    // Compared only when a turn is expected. A turn with direction 0 differs from a stop:
    // something is held, but its parts cancel out or point straight up.
    float direction = 0.0f;
    int taps = 0;
};

class GameScreenControlsTest : public ::testing::Test {
protected:
    // Also called by hand for each row of the table, so it has to build everything a case changes
    // from nothing.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL's event queue belongs to the process. An event left in it would be polled by the
        // first Deliver and reach this case as its own input.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app = std::make_unique<Engine::Application>();
        owned = std::make_unique<RecordingGame>();
        gamePtr = owned.get();
        // A window of 540 x 960 at one pixel per point, density unknown: the joystick's full
        // deflection is its reference 300 pixels.
        Engine::Input::SetMouseAsTouch(true);
        // Input is static and TearDown resets it, so the touch setting and the screen size are
        // given again each time.
        Engine::Input::SetScreenSize(540, 960);
        input.SetGeometry(540, 960, 540, 960);

        Engine::Scene& scene = app->GetScene();
        screen = &scene.CreateObject("Game screen");
        auto& joystick = screen->AddComponent<Core::Joystick>();
        controls = &screen->AddComponent<UI::GameScreen>();
        // The screen steers through this joystick, a component of the same object, so both go when
        // the scene does.
        controls->joystick = &joystick;
        // Shown again now that it has its joystick, as the screen controller shows it.
        screen->SetActive(false);
        screen->SetActive(true);
        controls->Setup(meta, config, *gamePtr);
        counter = &scene.CreateObject("Steps").AddComponent<StepCounter>();
        // One frame to get start-up over before a test takes its first counts.
        app->RunFrame();
    }
    void TearDown() override {
        // The app goes first: its scene holds a screen set up with the game, the meta and the
        // config, which are still alive here. Left to the destructors it would go last, being
        // declared before them.
        app.reset();
        // Several cases end with a key, a finger or the pad still held. Without the reset the
        // right arrow of one row would still push in the next.
        Engine::Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Sends the events through SDL's real queue, then drains it into the input mapping. No frame
    // runs here, so the match hears nothing until the caller runs one.
    void Deliver(const std::vector<SDL_Event>& events) {
        // A copy, because SDL_PushEvent takes a pointer to a non-const event. It returns 1 when
        // the event was queued, 0 when a filter dropped it and a negative number on failure.
        for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        SDL_Event out;
        while (SDL_PollEvent(&out)) input.Handle(out);
    }

    std::unique_ptr<Engine::Application> app;
    // SetUp does not rebuild this: one mapping serves all rows of the table, with its geometry set
    // again for each.
    Engine::SdlInput input;
    std::unique_ptr<RecordingGame> owned;
    RecordingGame* gamePtr = nullptr;
    // This pointer, controls and counter point into the app's scene and own nothing. They dangle
    // after TearDown until SetUp sets them again.
    Engine::GameObject* screen = nullptr;
    UI::GameScreen* controls = nullptr;
    SilentMeta meta;
    Configuration::GameConfig config;
    StepCounter* counter = nullptr;
};

TEST_F(GameScreenControlsTest, EventsReachTheMatchOncePerPhysicsStep) {
    // Turns a position in pixels into SDL's fraction: 500 / 540 lands on pixel 500 again.
    const float w = 540.0f;
    // Directions are pixels dragged over 300, limited to 1 either way, with keys and stick added.
    // From 200 to 350 is 150 / 300 = 0.5. From 500 to 50 is -450, limited to -1, and the
    // joystick's centre follows to 350, so going back to 80 gives -270 / 300 = -0.9 at once. A
    // drag of -0.5 with the right arrow gives 0.5.
    const std::vector<Case> cases = {
        {"nothing held", {}, 0, false, false, 0, 0},
        {"right arrow held", {{{KeyDown(SDLK_RIGHT)}}}, 0, false, true, 1.0f, 0},
        {"D held", {{{KeyDown(SDLK_d)}}}, 0, false, true, 1.0f, 0},
        {"left arrow held", {{{KeyDown(SDLK_LEFT)}}}, 0, false, true, -1.0f, 0},
        {"A held", {{{KeyDown(SDLK_a)}}}, 0, false, true, -1.0f, 0},
        {"left and right cancel out", {{{KeyDown(SDLK_LEFT), KeyDown(SDLK_d)}}}, 0, false, true, 0.0f, 0},
        {"right arrow released", {{{KeyDown(SDLK_RIGHT)}, 5}, {{KeyUp(SDLK_RIGHT)}}}, 0, false, false, 0, 0},
        {"mouse dragged 150 px right", {{{Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)}, 20}, {{Mouse(SDL_MOUSEMOTION, 350, 500)}}},
         0, false, true, 0.5f, 0},
        {"finger dragged 450 px left",
         {{{Finger(SDL_FINGERDOWN, 500.0f / w, 0.5f)}, 20}, {{Finger(SDL_FINGERMOTION, 50.0f / w, 0.5f)}}},
         0, false, true, -1.0f, 0},
        {"finger dragged 450 px left, then 30 px back",
         {{{Finger(SDL_FINGERDOWN, 500.0f / w, 0.5f)}, 20},
          {{Finger(SDL_FINGERMOTION, 50.0f / w, 0.5f)}},
          {{Finger(SDL_FINGERMOTION, 80.0f / w, 0.5f)}}},
         0, false, true, -0.9f, 0},
        {"mouse dragged up only", {{{Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)}, 20}, {{Mouse(SDL_MOUSEMOTION, 200, 200)}}},
         0, false, true, 0.0f, 0},
        {"finger left and right arrow add up",
         {{{Mouse(SDL_MOUSEBUTTONDOWN, 300, 500), KeyDown(SDLK_RIGHT)}, 20}, {{Mouse(SDL_MOUSEMOTION, 150, 500)}}},
         0, false, true, 0.5f, 0},
        {"quick click jumps", {{{Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)}, 3}, {{Mouse(SDL_MOUSEBUTTONUP, 200, 500)}, 3}},
         0, false, false, 0, 1},
        {"quick finger tap jumps", {{{Finger(SDL_FINGERDOWN, 0.4f, 0.5f)}, 3}, {{Finger(SDL_FINGERUP, 0.4f, 0.5f)}, 3}},
         0, false, false, 0, 1},
        {"long press does not jump", {{{Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)}, 30}, {{Mouse(SDL_MOUSEBUTTONUP, 200, 500)}, 3}},
         0, false, false, 0, 0},
        {"space jumps once", {{{KeyDown(SDLK_SPACE)}, 3}, {{KeyUp(SDLK_SPACE)}}}, 0, false, false, 0, 1},
        {"space held with key repeats jumps once",
         {{{KeyDown(SDLK_SPACE)}, 3}, {{Key(SDL_KEYDOWN, SDLK_SPACE, true)}, 3}, {{Key(SDL_KEYDOWN, SDLK_SPACE, true)}}},
         0, false, false, 0, 1},
        {"pad stick 0.6 right", {}, 0.6f, false, true, 0.6f, 0},
        {"pad stick left and right arrow", {{{KeyDown(SDLK_RIGHT)}}}, -0.25f, false, true, 0.75f, 0},
        {"pad south button jumps", {}, 0, true, false, 0, 1},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once and will call TearDown after the body, so
        // tearing down first keeps the pairs, and SDL's subsystem count, balanced.
        TearDown();
        SetUp();
        // Has to follow SetUp, since the reset in TearDown would wipe it. Rows without pad input
        // run with no pad connected.
        if (c.padX != 0.0f || c.padSouth) {
            Engine::Input::InjectGamepadConnected(true);
            Engine::Input::InjectGamepadAxis(Engine::GamepadAxis::LeftX, c.padX);
            if (c.padSouth) Engine::Input::InjectGamepadButton(Engine::GamepadButton::South, true);
        }
        // The frame in SetUp may already have stepped and steered, so both counters are compared
        // by how far they move from here.
        const int stepsBefore = counter->steps;
        const int callsBefore = gamePtr->steeringCalls;
        for (const Beat& beat : c.beats) {
            Deliver(beat.events);
            app->RunFrames(beat.frames);
        }
        app->RunFrames(4);  // at least a few physics steps after the last event
        EXPECT_EQ(gamePtr->steeringCalls - callsBefore, counter->steps - stepsBefore) << "one steering call per step";
        EXPECT_EQ(gamePtr->turning, c.turning);
        if (c.turning) {
            // The tolerance covers the rounding of positions that went through a fraction and
            // back.
            EXPECT_NEAR(gamePtr->lastDirection, c.direction, 1e-4f);
        }
        EXPECT_EQ(gamePtr->taps, c.taps);
    }
}

TEST_F(GameScreenControlsTest, NothingReachesTheMatchWhileTheGameScreenIsHidden) {
    screen->SetActive(false);
    // Taken after hiding, so that a last call made by the hiding itself would not count.
    const int calls = gamePtr->steeringCalls;
    Deliver({KeyDown(SDLK_RIGHT), KeyDown(SDLK_SPACE), Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)});
    app->RunFrames(2);
    // Released two frames after the press: on a visible screen this would be short enough for a
    // tap.
    Deliver({Mouse(SDL_MOUSEBUTTONUP, 200, 500)});
    app->RunFrames(10);
    EXPECT_EQ(gamePtr->steeringCalls, calls);
    EXPECT_EQ(gamePtr->taps, 0);

    // Shown again, a finger still down from before counts as nothing until it is lifted.
    screen->SetActive(true);
    app->RunFrames(4);
    EXPECT_TRUE(gamePtr->turning) << "the right arrow is still held";
    // Space is still held as well, but it was pressed while the screen was hidden, and showing the
    // screen does not turn that into a tap.
    EXPECT_EQ(gamePtr->taps, 0);
}

}  // namespace
}  // namespace Quorvane::App
