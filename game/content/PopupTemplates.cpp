/*
 * Builds the object trees of seven popups in code. A build function adds its popup component to
 * the root, has Frame lay the standard frame round it, fills the frame's content area through the
 * small helpers (Icon, Words, Plate, Bar, Chunky) and stores pointers to the parts in the popup's
 * fields. Recipes pairs the template names with these functions; RegisterPopupTemplates puts them
 * in the TemplateLibrary, sprites first, and AddPopupTemplates hands the finished templates to the
 * screen controller. The functions set layout and starting state, while live texts, counts and
 * fills are left for the popup components to change through those pointers.
 */
#include "game/content/PopupTemplates.h"

#include <array>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/PopupSprites.h"
#include "game/content/PopupTemplate.h"
#include "game/content/ScreenKit.h"
#include "game/ui/DailyMissionsPanel.h"
#include "game/ui/GDPRPopup.h"
#include "game/ui/GlovesRewardPopup.h"
#include "game/ui/MissionPlate.h"
#include "game/ui/NoAdPopup.h"
#include "game/ui/RateUsPanel.h"
#include "game/ui/RocketRewardPopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/common/ButtonClickAnimation.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::TextAlignment;
using Engine::UiBuilder;
using glm::vec2;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

// These colours are worked out at start-up by calling Hex, so Hex has to stand above them in the
// file.
const Color Ink = Hex(0x2b2f4a);
const Color BodyInk = Hex(0x5d6478);
const Color Blue = Hex(0x2f9bff);
const Color Warm = Hex(0xf3ebdf);
const Color Track = Hex(0xe0d6c8);

constexpr const char* Rounded = "UiRoundedPanel";
// The border passed with the Rounded sprite. Plate and Bar divide by it to scale the corners down
// on thin shapes, so it must stay in step with the sprite.
constexpr float RoundedCorner = 44.0f;

/// Turns the object slowly round its middle: the rays behind a reward.
class SlowSpin final : public Engine::Component {
public:
    // At 18 degrees a second a full turn takes 20 seconds.
    float degreesPerSecond = 18.0f;
    void Update() override {
        // Unscaled time keeps the rays turning even when game time is slowed or stopped. The
        // remainder keeps the angle below 360, so it doesn't grow without end and lose float
        // precision while a popup stays open.
        angle = std::fmod(angle + degreesPerSecond * Engine::Time::UnscaledDeltaTime(), 360.0f);
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    }

private:
    float angle = 0.0f;
};

/// The standard frame, its close controls named as the popup's fields are, so that scripts and
/// the autopilot tap them by name.
PopupFrame Frame(GameObject& root, UI::Common::BasePopup& popup, PopupStyle style) {
    // The popup component must already be on the root, because the frame is built round it. Both
    // close controls are used right after without a null check, so every style passed here has to
    // produce them.
    PopupFrame frame = PopupTemplate::Build(root, popup, style);
    frame.CloseButton->GetGameObject().SetName("closeButton");
    frame.CloseArea->GetGameObject().SetName("closeAreaButton");
    return frame;
}

/// A picture that takes no taps, `size` canvas units, placed by its `anchor` (the pivot too).
Image& Icon(GameObject& parent, std::string name, const char* sprite, vec2 anchor, vec2 offset, vec2 size) {
    Image& image = UiBuilder::Picture(parent, std::move(name), sprite);
    // Icons lie on top of buttons and switches, where they must not catch the tap meant for the
    // control beneath.
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    UiBuilder::Place(image, anchor, offset, size);
    return image;
}

/// A text block placed like Icon.
Text& Words(GameObject& parent, std::string name, std::string_view words, float fontSize, const Color& color,
            vec2 anchor, vec2 offset, vec2 size, TextAlignment alignment = TextAlignment::Center) {
    Text& text = UiBuilder::Label(parent, std::move(name), words, fontSize, color, alignment);
    UiBuilder::Place(text, anchor, offset, size);
    return text;
}

/// A rounded plate of `color`, placed like Icon; it takes no taps.
Image& Plate(GameObject& parent, std::string name, const Color& color, vec2 anchor, vec2 offset, vec2 size) {
    Image& image = UiBuilder::Picture(parent, std::move(name), Rounded, glm::vec4(RoundedCorner));
    image.SetColor(color);
    // Corners may take at most half of the shorter side, or opposite ones would overlap. A plate
    // 176 high gives 88 / 44 = 2, held at 1, so the corners keep their full 44; a bar 46 high
    // gives 23 / 44, about 0.52, so they shrink to 23 and the ends become half circles.
    image.SetBorderScale(std::min(1.0f, std::min(size.x, size.y) * 0.5f / RoundedCorner));
    image.SetRaycastTarget(false);
    UiBuilder::Place(image, anchor, offset, size);
    return image;
}

/// A bar: a rounded track and, inside it, a plain fill that grows from the left.
Image& Bar(GameObject& parent, std::string name, const Color& fill, vec2 anchor, vec2 offset, vec2 size) {
    // The name is copied here, not moved, because the next line still needs it for the fill. The
    // caller gets the fill back and reaches the track as the fill's parent.
    Image& track = Plate(parent, name, Track, anchor, offset, size);
    Image& bar = UiBuilder::Picture(track.GetGameObject(), name + " fill", Rounded, glm::vec4(RoundedCorner));
    // The 12 is twice the inset of 6 given to Span below, so the two numbers must change together.
    // A bar 46 high holds a fill 34 high: 17 / 44, about 0.39.
    bar.SetBorderScale(std::min(1.0f, (size.y - 12.0f) * 0.5f / RoundedCorner));
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillOrigin(Image::FillOrigin::Left);
    // Bars start empty; the popup that owns one moves it through the fill amount.
    bar.SetFillAmount(0.0f);
    bar.SetColor(fill);
    bar.SetRaycastTarget(false);
    // Stretches the fill over the whole track less 6 units on each side, so a rim of the track
    // shows round it even when full.
    UiBuilder::Span(*bar.GetRectTransform(), {0, 0}, {1, 1}, glm::vec4(6.0f));
    return bar;
}

/// The game's chunky pill button with a white caption, at `anchor` of the parent (the bottom
/// middle unless given).
ScreenKit::ChunkyButton Chunky(GameObject& parent, std::string name, std::string_view label, vec2 offset, vec2 size,
                               const Color& face, const Color& base, vec2 anchor = {0.5f, 0.0f}) {
    // Callers should keep the struct's parts apart: Button takes the taps and the focus, while
    // Face carries the caption and any icons laid over it.
    ScreenKit::ChunkyButton button =
        ScreenKit::MakeButton(parent, std::move(name), ScreenKit::Shape::Pill, face, base, anchor, offset, size);
    // The caption size follows the button's height: 156 gives about 72. The margins of 30 keep it
    // off the round ends, and with wrapping off a long label shrinks on its single line instead of
    // breaking in two.
    Text& caption = ScreenKit::Caption(*button.Face, "Text", label, size.y * 0.46f, glm::vec4(30.0f, 0.0f, 30.0f, 0.0f));
    caption.SetWrap(false);
    caption.SetShrinkToFit(true);
    return button;
}

ScreenKit::ChunkyButton GreenButton(GameObject& parent, std::string name, std::string_view label, vec2 offset, vec2 size) {
    return Chunky(parent, std::move(name), label, offset, size, ScreenKit::Palette::Green, ScreenKit::Palette::GreenBase);
}

ScreenKit::ChunkyButton BlueButton(GameObject& parent, std::string name, std::string_view label, vec2 offset, vec2 size,
                                   vec2 anchor = {0.5f, 0.0f}) {
    return Chunky(parent, std::move(name), label, offset, size, ScreenKit::Palette::Blue, ScreenKit::Palette::BlueBase,
                  anchor);
}

// ---- The booster offers ----

template <typename Popup>
void BuildRewardPopup(GameObject& root, const char* title, const char* icon, std::string_view pitch) {
    // One body serves both boosters, so the popup type has to offer getRewardedButton and
    // adVideoIcon under exactly these names.
    auto& popup = root.AddComponent<Popup>();
    PopupFrame frame = Frame(root, popup, {.Title = title, .PanelSize = {880.0f, 1080.0f}});
    GameObject& content = frame.Content->GetGameObject();

    Image& rays = Icon(content, "Rays", "PopupRays", {0.5f, 1.0f}, {0.0f, 40.0f}, {560.0f, 560.0f});
    // Icon made the top edge the pivot, and spinning about that would swing the rays like a
    // pendulum. The pivot therefore moves to the middle, and the position is set again because it
    // is measured from the pivot.
    rays.GetRectTransform()->SetPivot({0.5f, 0.5f});
    // This puts the middle of the rays 230 below the top. The booster starts 60 down and is 320
    // high, so its middle is at 220 and the rays spread out from behind it. They are made first so
    // that the booster lies over them.
    rays.GetRectTransform()->SetAnchoredPosition({0.0f, -230.0f});
    rays.GetGameObject().AddComponent<SlowSpin>();
    Icon(content, "Booster", icon, {0.5f, 1.0f}, {0.0f, -60.0f}, {320.0f, 320.0f});
    Words(content, "Pitch", pitch, 46.0f, BodyInk, {0.5f, 0.0f}, {0.0f, 280.0f}, {740.0f, 140.0f});

    ScreenKit::ChunkyButton get = GreenButton(content, "GetRewardedButton", "GET", {0.0f, 90.0f}, {540.0f, 156.0f});
    // The icon hangs on the face, not on the content, so that it belongs to the button. It takes
    // the space from 44 to 148 on the left, clear of the short caption in the middle.
    Image& video = Icon(*get.Face, "AdVideoIcon", "VideoIcon", {0.0f, 0.5f}, {44.0f, 0.0f}, {104.0f, 104.0f});
    popup.getRewardedButton = get.Button;
    get.Button->StartsFocus = true;  // the keys start on the offer, not on its close button
    popup.adVideoIcon = &video.GetGameObject();
}

// ---- The daily missions ----

UI::MissionPlate& BuildMissionPlate(GameObject& parent, int index, float top) {
    // The index counts from 0 but the object's name from 1, so the first plate is "Mission plate
    // 1". The top is measured down from the content's upper edge and is therefore negative.
    Image& back = Plate(parent, "Mission plate " + std::to_string(index + 1), Warm, {0.5f, 1.0f}, {0.0f, top},
                        {804.0f, 176.0f});
    GameObject& object = back.GetGameObject();
    UI::MissionPlate& plate = object.AddComponent<UI::MissionPlate>();

    // The text is empty until a mission is shown. Missions differ in length, hence the shrinking
    // to fit 600 units.
    Text& description = Words(object, "Description", "", 44.0f, Ink, {0.0f, 1.0f}, {36.0f, -22.0f}, {600.0f, 64.0f},
                              TextAlignment::Left);
    description.SetBold(true);
    description.SetShrinkToFit(true);

    // The bar and the count share one parent, so that progressGO can show or hide both at once.
    GameObject& progress = UiBuilder::Fill(object, "Progress").GetGameObject();
    Image& bar = Bar(progress, "Progress bar", Blue, {0.0f, 0.0f}, {36.0f, 30.0f}, {560.0f, 46.0f});
    Text& count = Words(progress, "Progress text", "0/0", 42.0f, BodyInk, {1.0f, 0.0f}, {-36.0f, 22.0f},
                        {150.0f, 62.0f}, TextAlignment::Right);
    count.SetBold(true);

    // A done mission: the plate darkens under a tick.
    Image& blackout = UiBuilder::Picture(object, "Blackout", Rounded, glm::vec4(RoundedCorner));
    // The shade is made after the texts and the bar so that it covers them, and the tick after the
    // shade so that it stays bright. At an alpha of 0.28 the mission can still be read through it.
    blackout.SetColor(Color(0.05f, 0.06f, 0.12f, 0.28f));
    blackout.SetRaycastTarget(false);
    Image& tick = Icon(object, "Done", "TickIcon", {1.0f, 0.5f}, {-28.0f, 0.0f}, {112.0f, 112.0f});

    plate.description = &description;
    plate.progressText = &count;
    // This is the fill that Bar returned, not its track, so setting its fill amount moves the bar.
    plate.progressImage = &bar;
    plate.progressGO = &progress;
    plate.doneGO = &tick.GetGameObject();
    plate.blackoutGO = &blackout.GetGameObject();
    // Hidden until the panel sets it up with a stored mission.
    object.SetActive(false);
    return plate;
}

void BuildDailyMissionsPanel(GameObject& root) {
    auto& panel = root.AddComponent<UI::DailyMissionsPanel>();
    PopupFrame frame = Frame(root, panel, {.Title = "DAILY MISSIONS", .PanelSize = {900.0f, 1440.0f}});
    GameObject& content = frame.Content->GetGameObject();

    // The day's time left, under the title.
    Icon(content, "Clock", "ClockIcon", {0.5f, 1.0f}, {-170.0f, 0.0f}, {76.0f, 76.0f});
    // The zeros are a placeholder that shows until the panel writes the real time.
    Text& timer = Words(content, "Timer", "00:00:00", 58.0f, Blue, {0.5f, 1.0f}, {40.0f, 2.0f}, {300.0f, 80.0f});
    timer.SetBold(true);

    // Where the first plate goes: seen only while no mission is stored (a plate covers it).
    Words(content, "No missions", "New missions are on their way. Play on!", 46.0f, BodyInk, {0.5f, 1.0f},
          {0.0f, -140.0f}, {760.0f, 120.0f});
    // Plates are 176 high and 196 apart, which leaves gaps of 20: their tops lie at -110, -306 and
    // -502. They go into the list from top to bottom, so the list index is also the row.
    for (int i = 0; i < MissionPlateCount; ++i)
        panel.missions.push_back(&BuildMissionPlate(content, i, -110.0f - 196.0f * static_cast<float>(i)));

    // The set: how much of it is complete, and what it pays.
    Icon(content, "Gift", "GiftIcon", {0.0f, 0.0f}, {0.0f, 300.0f}, {140.0f, 140.0f});
    // Bar returns the fill, which is inset within the track. The count below is therefore hung on
    // the fill's parent, the track, where it is centred on the whole bar and lies over the fill.
    Image& setBar = Bar(content, "Set progress", Hex(0xffb020), {0.0f, 0.0f}, {150.0f, 340.0f}, {420.0f, 64.0f});
    // Dark on the pale track and on the amber fill alike: white would vanish on an empty bar.
    Text& setCount = Words(setBar.GetTransform().Parent()->GetGameObject(), "Set progress text", "0/0",
                           42.0f, Ink, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 64.0f});
    setCount.SetBold(true);
    Icon(content, "Coin", "CoinIcon", {1.0f, 0.0f}, {-150.0f, 330.0f}, {84.0f, 84.0f});
    // The coin's right edge is 150 from the side and this text starts at 146, just 4 units on.
    // Aligned left, the amount stays next to the coin however many digits it has.
    Text& coins = Words(content, "Coins", "0", 58.0f, Ink, {1.0f, 0.0f}, {0.0f, 334.0f}, {146.0f, 80.0f},
                        TextAlignment::Left);
    coins.SetBold(true);

    // What comes at the bottom: the reward button, the hint, or the reward taken.
    ScreenKit::ChunkyButton reward = GreenButton(content, "GetRewardButton", "GET REWARD", {0.0f, 96.0f}, {580.0f, 156.0f});
    reward.Button->StartsFocus = true;  // once it can be pressed
    // The hint, the reward button and the received line share the same strip: measured from the
    // bottom they reach from 30 to 230, 96 to 252 and 50 to 170. Two of them visible together
    // would overlap.
    Text& description = Words(content, "Description", "Complete every mission of the day to win the reward", 44.0f,
                              BodyInk, {0.5f, 0.0f}, {0.0f, 30.0f}, {760.0f, 200.0f});
    GameObject& received = UiBuilder::Child(content, "Reward received").GetGameObject();
    // The bare child needs a size of its own, since the tick and the text are placed from its left
    // edge: tick from 110 to 210, text from 230.
    UiBuilder::Place(*received.GetComponent<Engine::RectTransform>(), {0.5f, 0.0f}, {0.0f, 50.0f}, {760.0f, 120.0f});
    Icon(received, "Tick", "TickIcon", {0.0f, 0.5f}, {110.0f, 0.0f}, {100.0f, 100.0f});
    Words(received, "Text", "Reward received!", 54.0f, ScreenKit::Palette::GreenBase, {0.0f, 0.5f}, {230.0f, 0.0f}, {500.0f, 100.0f},
          TextAlignment::Left)
        .SetBold(true);
    // The received line starts hidden; which of the three shows after that is for the panel to
    // decide through the pointers below.
    received.SetActive(false);

    panel.timerText = &timer;
    panel.getRewardButton = reward.Button;
    // The panel takes the hint and the received line as whole objects, to switch on and off, but
    // the timer, coins and count as texts, to rewrite.
    panel.description = &description.GetGameObject();
    panel.coinsAmountText = &coins;
    panel.rewardReceived = &received;
    panel.progressImage = &setBar;
    panel.progressText = &setCount;
}

// ---- Settings ----

/// An on/off switch: a grey track with the knob on the left, covered while on by a green track
/// with the knob on the right.
Engine::Toggle& Switch(GameObject& parent, std::string name, vec2 anchor, vec2 offset, vec2 size) {
    Image& track = Plate(parent, std::move(name), Hex(0xc3cad5), anchor, offset, size);
    // Plate turned taps off, and the track needs them back: it is the part of the switch that gets
    // tapped, since the knobs and the green plate let taps through.
    track.SetRaycastTarget(true);
    GameObject& object = track.GetGameObject();
    // Leaves 8 units round the knob, matching the offsets of 8 and -8 below: a switch 104 high has
    // a knob of 88.
    const float knob = size.y - 16.0f;
    Icon(object, "Knob", "UiCircle", {0.0f, 0.5f}, {8.0f, 0.0f}, {knob, knob});
    // Same size and place as the grey track and made after its knob, so it hides both. Its own
    // knob is a child and comes and goes with it, which makes the knob seem to jump from left to
    // right without any code to move it.
    Image& on = Plate(object, "On", ScreenKit::Palette::Green, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Icon(on.GetGameObject(), "Knob", "UiCircle", {1.0f, 0.5f}, {-8.0f, 0.0f}, {knob, knob});
    Engine::Toggle& toggle = object.AddComponent<Engine::Toggle>();
    toggle.TintTarget = false;
    toggle.Checkmark = &on.GetGameObject();
    auto& press = object.AddComponent<UI::Common::ButtonClickAnimation>();
    // The animation needs both the curve and the control it follows. The toggle serves as that
    // control here, as a plain button does for the stars of the rating prompt.
    press.animationCurve = PopupTemplate::PressCurve();
    press.button = &toggle;
    return toggle;
}

void BuildSettingsPopup(GameObject& root) {
    auto& popup = root.AddComponent<UI::SettingsPopup>();
    PopupFrame frame = Frame(root, popup, {.Title = "SETTINGS", .PanelSize = {880.0f, 950.0f}});
    GameObject& content = frame.Content->GetGameObject();

    // The rows are 170 high and start at -20 and -210, so 20 units lie between the sound row and
    // the tiles row further down.
    Image& row = Plate(content, "Sound row", Warm, {0.5f, 1.0f}, {0.0f, -20.0f}, {784.0f, 170.0f});
    Icon(row.GetGameObject(), "Icon", "SoundOnIcon", {0.0f, 0.5f}, {30.0f, 0.0f}, {110.0f, 110.0f}).SetColor(Ink);
    Words(row.GetGameObject(), "Label", "Sound", 54.0f, Ink, {0.0f, 0.5f}, {160.0f, 0.0f}, {320.0f, 90.0f},
          TextAlignment::Left)
        .SetBold(true);
    Engine::Toggle& sound = Switch(row.GetGameObject(), "SoundToggle", {1.0f, 0.5f}, {-32.0f, 0.0f}, {200.0f, 104.0f});

    ScreenKit::ChunkyButton terms = BlueButton(content, "TermsAndPrivacyButton", "Terms & Privacy", {0.0f, 110.0f},
                                               {640.0f, 140.0f});
    // The link icon takes up 44 + 64 = 108 units at the right end. Widening the right margin from
    // 30 to 120 keeps the caption 12 clear of it.
    terms.Face->GetComponentInChildren<Text>()->GetRectTransform()->Stretch({30.0f, 0.0f, 120.0f, 0.0f});
    Icon(*terms.Face, "Link", "LinkIcon", {1.0f, 0.5f}, {-44.0f, 0.0f}, {64.0f, 64.0f});

    // The tiles' palette: the button shows the one in use and moves on to the next.
    Image& tiles = Plate(content, "Tiles row", Warm, {0.5f, 1.0f}, {0.0f, -210.0f}, {784.0f, 170.0f});
    Icon(tiles.GetGameObject(), "Icon", "TilesIcon", {0.0f, 0.5f}, {30.0f, 0.0f}, {110.0f, 110.0f}).SetColor(Ink);
    Words(tiles.GetGameObject(), "Label", "Tiles", 54.0f, Ink, {0.0f, 0.5f}, {160.0f, 0.0f}, {200.0f, 90.0f},
          TextAlignment::Left)
        .SetBold(true);
    // The row is 784 wide, so this button starts at 784 - 28 - 380 = 376, while the "Tiles" label
    // may reach 360. A wider button would run into the label.
    ScreenKit::ChunkyButton palette = BlueButton(tiles.GetGameObject(), "TilePaletteButton", "Default", {-28.0f, 0.0f},
                                                 {380.0f, 110.0f}, {1.0f, 0.5f});
    // With the pivot on its right edge, the offset of -28 is the gap to the row's end. Measured
    // from the middle, half of the 380 would reach past the row.
    palette.Button->GetGameObject().GetComponent<Engine::RectTransform>()->SetPivot({1.0f, 0.5f});

    popup.soundToggle = &sound;
    popup.termsAndPrivacyButton = terms.Button;
    popup.tilePaletteButton = palette.Button;
    // Chunky makes the caption under the face, so this search finds it. The popup rewrites it when
    // the palette changes.
    popup.tilePaletteText = palette.Face->GetComponentInChildren<Text>();
}

// ---- The rating prompt ----

void BuildRateUsPanel(GameObject& root) {
    auto& panel = root.AddComponent<UI::RateUsPanel>();
    PopupFrame frame = Frame(root, panel, {.Title = "RATE US", .PanelSize = {900.0f, 920.0f}});
    GameObject& content = frame.Content->GetGameObject();

    Words(content, "Question", "Enjoying the game? Tell us with the stars!", 48.0f, BodyInk, {0.5f, 1.0f},
          {0.0f, -10.0f}, {780.0f, 150.0f});

    constexpr int StarCount = 5;
    constexpr float StarStep = 156.0f;
    for (int i = 0; i < StarCount; ++i) {
        // Centres the row on the panel: the places run -312, -156, 0, 156 and 312. Stars are 146
        // wide, so neighbours are 10 apart.
        const float x = (static_cast<float>(i) - (StarCount - 1) * 0.5f) * StarStep;
        // Made with Picture and not with Icon, because Icon turns taps off and a star has to take
        // them.
        Image& star = UiBuilder::Picture(content, "StarButton" + std::to_string(i + 1), "StarEmpty");
        star.SetPreserveAspect(true);
        UiBuilder::Place(star, {0.5f, 1.0f}, {x, -190.0f}, {146.0f, 146.0f});
        Engine::Button& button = star.GetGameObject().AddComponent<Engine::Button>();
        button.TintTarget = false;
        auto& press = star.GetGameObject().AddComponent<UI::Common::ButtonClickAnimation>();
        press.animationCurve = PopupTemplate::PressCurve();
        press.button = &button;
        // Pushed from left to right, so index 0 is the star named "StarButton1"; the order of this
        // list is what ties a button to its rating.
        panel.starsButtons.push_back(&button);
    }

    // Between the stars and the rate button, clear of both (the button would cover it).
    Text& hint = Words(content, "SelectStarsText", "Tap a star first", 42.0f, Hex(0xf0564a), {0.5f, 0.0f},
                       {0.0f, 272.0f}, {700.0f, 70.0f});
    // The hint starts 272 above the bottom and the rate button ends at 90 + 156 = 246, so 26 units
    // remain between them.
    hint.SetBold(true);

    // The panel colours the face itself, grey until a star is chosen: no tint on top, and a base
    // that suits both.
    ScreenKit::ChunkyButton rate = Chunky(content, "RateButton", "RATE", {0.0f, 90.0f}, {540.0f, 156.0f},
                                          ScreenKit::Palette::Green, Hex(0x6f7a8a));
    rate.Button->TintTarget = false;

    panel.rateButton = rate.Button;
    // The sprites are looked up by name when the panel is built, so they must have been registered
    // by then. The empty star is the same sprite the buttons start with.
    panel.baseStar = Engine::SpriteLibrary::Find("StarEmpty");
    panel.goldStar = Engine::SpriteLibrary::Find("StarGold");
    panel.selectStarsTextObject = &hint.GetGameObject();
    panel.rateButtonBaseText = rate.Face->GetComponentInChildren<Text>();
    // The same green that the face was built with, so going back from the disabled colour restores
    // the first look.
    panel.rateButtonBaseColor = ScreenKit::Palette::Green;
    panel.rateButtonDisabledColor = Hex(0xbcc3ce);
    panel.rateButtonBaseTexColor = Color::White();
    panel.rateButtonDisabledTextColor = Hex(0xf2f4f7);
}

// ---- Consent ----

void BuildGDPRPopup(GameObject& root) {
    auto& popup = root.AddComponent<UI::GDPRPopup>();
    PopupFrame frame = Frame(root, popup, {.Title = "YOUR PRIVACY", .PanelSize = {900.0f, 1280.0f}});
    GameObject& content = frame.Content->GetGameObject();

    Icon(content, "Shield", "ShieldIcon", {0.5f, 1.0f}, {0.0f, -4.0f}, {210.0f, 210.0f});
    Words(content, "Text",
          "We and our partners use your device's advertising identifier to show you ads that suit you and to see "
          "how the game is played. Tap ACCEPT to agree. The Privacy Policy and the Terms of Service tell you more.",
          42.0f, BodyInk, {0.5f, 1.0f}, {0.0f, -240.0f}, {780.0f, 380.0f});

    // The links are 376 wide and centred 198 to either side, so each starts 10 units from the
    // middle and the gap between them is 20. They stand from 300 to 416, above the accept button,
    // which ends at 252.
    ScreenKit::ChunkyButton privacy = BlueButton(content, "PrivacyButton", "Privacy Policy", {-198.0f, 300.0f}, {376.0f, 116.0f});
    ScreenKit::ChunkyButton terms = BlueButton(content, "TermsButton", "Terms of Service", {198.0f, 300.0f}, {376.0f, 116.0f});
    ScreenKit::ChunkyButton accept = GreenButton(content, "AcceptButton", "ACCEPT", {0.0f, 96.0f}, {580.0f, 156.0f});
    accept.Button->StartsFocus = true;
    // The two links side by side read alike: one size that holds the longer caption, rather than
    // each shrunk on its own.
    for (ScreenKit::ChunkyButton* link : {&privacy, &terms}) {
        Text* caption = link->Face->GetComponentInChildren<Text>();
        // Chunky would set these captions at 116 * 0.46, about 53, and shrink them separately.
        // Margins of 16 in place of 30 give the words more room at the shared size of 42.
        caption->GetRectTransform()->Stretch({16.0f, 0.0f, 16.0f, 0.0f});
        caption->SetFontSize(42.0f);
    }

    popup.privacyButton = privacy.Button;
    popup.termsButton = terms.Button;
    popup.acceptButton = accept.Button;
}

// ---- No video ----

void BuildNoAdPopup(GameObject& root) {
    auto& popup = root.AddComponent<UI::NoAdPopup>();
    PopupFrame frame = Frame(root, popup, {.Title = "NO VIDEO", .PanelSize = {840.0f, 900.0f}});
    GameObject& content = frame.Content->GetGameObject();
    Icon(content, "Icon", "NoAdsIcon", {0.5f, 1.0f}, {0.0f, -10.0f}, {230.0f, 230.0f});
    Words(content, "Text", "There is no video to watch right now. Please try again a little later.", 46.0f, BodyInk,
          {0.5f, 1.0f}, {0.0f, -270.0f}, {740.0f, 200.0f});
    // The returned struct is a temporary, but the button itself belongs to the scene, so the
    // pointer taken out of it stays good.
    popup.okButton = BlueButton(content, "OkButton", "OK", {0.0f, 90.0f}, {440.0f, 150.0f}).Button;
    popup.okButton->StartsFocus = true;
}

// The builder is a plain function pointer, so a lambda used here must not capture anything.
struct Recipe {
    const char* name;
    void (*build)(GameObject&);
};

// The array size must match the entries: one too many won't compile, but one too few leaves a last
// recipe with a null name and builder, which the registering loop would then use. The names are
// also the keys that AddPopupTemplates looks up.
const std::array<Recipe, 7> Recipes{{
    {"GlovesRewardPopup",
     [](GameObject& root) {
         BuildRewardPopup<UI::GlovesRewardPopup>(root, "GLOVES", "GlovesIcon",
                                                 "A ring of spinning gloves: every rival you touch bounces away");
     }},
    {"RocketRewardPopup",
     [](GameObject& root) {
         BuildRewardPopup<UI::RocketRewardPopup>(root, "ROCKETS", "RocketIcon",
                                                 "Two homing rockets for the rivals ahead of you");
     }},
    {"DailyMissionsPanel", BuildDailyMissionsPanel},
    {"SettingsPopup", BuildSettingsPopup},
    {"RateUsPanel", BuildRateUsPanel},
    {"GDPRPopup", BuildGDPRPopup},
    {"NoAdPopup", BuildNoAdPopup},
}};

// Registering first means that a name from Recipes can be found even when nobody has registered
// the templates yet. Repeating it for each popup makes no second template.
Engine::TemplatePtr Registered(const char* name) {
    RegisterPopupTemplates();
    return Engine::TemplateLibrary::Find(name);
}

}  // namespace

void RegisterPopupTemplates() {
    // Sprites come before templates because the builders name sprites, and BuildRateUsPanel looks
    // two of them up directly.
    RegisterPopupSprites();
    PopupTemplate::RegisterSprites();
    // A name that is already in the library is left as it is, which is what lets Registered call
    // this again and again.
    for (const Recipe& recipe : Recipes)
        if (!Engine::TemplateLibrary::Find(recipe.name)) Engine::TemplateLibrary::Make(recipe.name, recipe.build);
}

void AddPopupTemplates(UI::Common::ScreenController& controller) {
    // The class and the name are paired by hand. A wrong name still compiles and would give the
    // controller another popup's template or none, so check both when adding a line, and add the
    // recipe as well.
    controller.AddPopupPrefab<UI::GlovesRewardPopup>(Registered("GlovesRewardPopup"));
    controller.AddPopupPrefab<UI::RocketRewardPopup>(Registered("RocketRewardPopup"));
    controller.AddPopupPrefab<UI::DailyMissionsPanel>(Registered("DailyMissionsPanel"));
    controller.AddPopupPrefab<UI::SettingsPopup>(Registered("SettingsPopup"));
    controller.AddPopupPrefab<UI::RateUsPanel>(Registered("RateUsPanel"));
    controller.AddPopupPrefab<UI::GDPRPopup>(Registered("GDPRPopup"));
    controller.AddPopupPrefab<UI::NoAdPopup>(Registered("NoAdPopup"));
}

}  // namespace Quorvane::Content
