/*
 * Builds one tall screen that shows the interface toolkit's widgets side by side, then photographs
 * it. BuildWidgetGallery fills a canvas with a title bar, four cards, a button and a layer for
 * popups. WriteWidgetGallery steps the running app frame by frame, taking one picture with the
 * button held down and a second sheet with a popup opening, open and closing. The two functions
 * meet through object names in the scene: the gallery has to be built first, and "PressMe" and
 * "ScreenController" must keep their names for the writer to find them.
 */
#include "tools/preview/WidgetGallery.h"

#include <string>

#include <algorithm>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/RgbaImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/PopupTemplate.h"
#include "game/content/ScreenTemplates.h"
#include "game/content/UiSprites.h"
#include "game/ui/common/BasePopup.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::Preview {
namespace {

using Engine::Color;
using Engine::Image;
using Engine::Rect2D;
using Engine::RectTransform;
using Engine::Text;
using Engine::TextAlignment;
using Engine::UiBuilder;

const Color Ink = Color::FromHex(0x1f2340);
const Color Card = Color::FromHex(0xf4f6ff);
const Color Accent = Color::FromHex(0x4a5bd1);
const Color Gold = Color::FromHex(0xffc93c);

// The 24-unit border keeps the rounded corners unstretched at whatever size the card has. Cards
// are stacked by hand: the top pair starts 170 below the top edge and is 620 tall, so it ends at
// 790, the next card starts at 820 and the last at 1270. Making a card taller means moving those
// below it.
Image& Panel(Engine::GameObject& parent, std::string name, const Color& color, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Image& image = UiBuilder::Picture(parent, std::move(name), "UiPanel", glm::vec4(24));
    image.SetColor(color);
    UiBuilder::Place(image, anchor, offset, size);
    return image;
}

// The text is stretched over the whole card and aligned to its top left, so it needs no size of
// its own. Insets run left, bottom, right, top.
Text& Caption(Engine::GameObject& parent, const std::string& text) {
    Text& t = UiBuilder::Label(parent, "Caption", text, 30, Color::FromHex(0x7a7f9e), TextAlignment::TopLeft);
    t.SetBold(true);
    t.GetRectTransform()->Stretch({24, 0, 24, 14});
    return t;
}

void Pictures(Engine::GameObject& root) {
    Image& card = Panel(root, "Pictures", Card, {0, 1}, {40, -170}, {480, 620});
    Caption(card.GetGameObject(), "IMAGE");
    Engine::GameObject& c = card.GetGameObject();
    Image& icon = UiBuilder::Picture(c, "Simple", "LevelIconMeadow");
    // The box is square; this keeps the picture's own proportions inside it.
    icon.SetPreserveAspect(true);
    UiBuilder::Place(icon, {0, 1}, {24, -70}, {190, 190});
    Image& sliced = UiBuilder::Picture(c, "Sliced", "UiPanel", glm::vec4(24));
    sliced.SetColor(Accent);
    UiBuilder::Place(sliced, {1, 1}, {-24, -70}, {220, 190});
    UiBuilder::Label(sliced.GetGameObject(), "Label", "nine-slice", 34).SetBold(true);
    // A bar: its track and the filled part.
    Image& track = UiBuilder::Picture(c, "Track", "UiPill", glm::vec4(32));
    track.SetColor(Color::FromHex(0xd5d9ee));
    UiBuilder::Place(track, {0.5f, 0}, {0, 250}, {432, 56});
    // The bar's fill: a nine-sliced pill 65% of the track long (its round ends stay round).
    Image& fill = UiBuilder::Picture(track.GetGameObject(), "Fill", "UiPill", glm::vec4(32));
    // The fill is a child of the track and is anchored to its left 65%, which makes it 280.8 of
    // the 432 units and lets it follow a resized track. The "65%" label is separate text and has
    // to be changed together with this number.
    UiBuilder::Span(*fill.GetRectTransform(), {0, 0}, {0.65f, 1});
    fill.SetColor(Color::FromHex(0x35c46a));
    UiBuilder::Label(track.GetGameObject(), "Percent", "65%", 32, Ink).SetBold(true);
    // A countdown ring with its seconds, and a plain colour square.
    Image& ringTrack = UiBuilder::Picture(c, "RingTrack", "UiRing");
    ringTrack.SetColor(Color::FromHex(0xd5d9ee));
    UiBuilder::Place(ringTrack, {0, 0}, {24, 40}, {170, 170});
    // The same ring sprite lies twice on one spot: the grey one whole, this one cut to its fill
    // amount. Clearing 0.7 of the circle from the top gives an arc of 252 degrees.
    Image& ring = UiBuilder::Picture(ringTrack.GetGameObject(), "Ring", "UiRing");
    ring.SetType(Image::Type::Filled);
    ring.SetFillMethod(Image::FillMethod::Radial360);
    ring.SetFillOrigin(Image::FillOrigin::Top);
    ring.SetFillAmount(0.7f);
    ring.SetColor(Gold);
    UiBuilder::Label(ringTrack.GetGameObject(), "Seconds", "7", 64, Ink).SetBold(true);
    Image& plain = UiBuilder::Panel(c, "Plain", Color::FromHex(0xff4d6d));
    UiBuilder::Place(plain, {1, 0}, {-24, 40}, {220, 170});
    UiBuilder::Label(plain.GetGameObject(), "Label", "plain colour", 32).SetBold(true);
}

void Texts(Engine::GameObject& root) {
    Image& card = Panel(root, "Texts", Card, {1, 1}, {-40, -170}, {480, 620});
    Caption(card.GetGameObject(), "TEXT");
    Engine::GameObject& c = card.GetGameObject();
    Text& wrap = UiBuilder::Label(c, "Wrapped", "Left aligned text wraps at spaces within its rect.", 34, Ink, TextAlignment::TopLeft);
    UiBuilder::Place(wrap, {0, 1}, {24, -70}, {432, 100});
    Text& right = UiBuilder::Label(c, "Right", "right aligned", 34, Accent, TextAlignment::Right);
    UiBuilder::Place(right, {0, 1}, {24, -180}, {432, 44});
    Image& box = UiBuilder::Picture(c, "ShrinkBox", "UiPanel", glm::vec4(24));
    box.SetColor(Color::FromHex(0xd5d9ee));
    UiBuilder::Place(box, {0, 1}, {24, -240}, {432, 70});
    Text& shrink = UiBuilder::Label(box.GetGameObject(), "Shrunk", "This long line shrinks to fit its box", 48, Ink);
    // Shrinking goes with wrapping switched off: a line that may not break can only fit by getting
    // smaller. The insets leave it 400 by 58 of the 432 by 70 box.
    shrink.SetShrinkToFit(true);
    shrink.SetWrap(false);
    shrink.GetRectTransform()->Stretch({16, 6, 16, 6});
    Text& outline = UiBuilder::Label(c, "Outline", "OUTLINE", 64, Color::White());
    outline.SetBold(true);
    outline.SetOutline(Accent, 4);
    UiBuilder::Place(outline, {0, 1}, {24, -330}, {432, 80});
    Text& shadow = UiBuilder::Label(c, "Shadow", "DROP SHADOW", 56, Gold);
    shadow.SetBold(true);
    // The y axis points up, so a negative second offset drops the shadow below the letters.
    shadow.SetShadow(Color(0, 0, 0, 0.45f), {3, -4});
    UiBuilder::Place(shadow, {0, 1}, {24, -420}, {432, 72});
    // Hangul, Chinese characters and kana in one line, so that glyphs beyond the Latin ones are on
    // the sheet too.
    Text& cjk = UiBuilder::Label(c, "Cjk", "김 민준 · 王小明 · さくら", 40, Ink);
    UiBuilder::Place(cjk, {0, 1}, {24, -510}, {432, 64});
}

void Layouts(Engine::GameObject& root) {
    Image& card = Panel(root, "Layouts", Card, {0.5f, 1}, {0, -820}, {1000, 420});
    Caption(card.GetGameObject(), "LAYOUT GROUPS AND FITTERS");
    Engine::GameObject& c = card.GetGameObject();
    // Level dots in a row.
    RectTransform& dots = UiBuilder::Child(c, "Row");
    UiBuilder::Place(dots, {0, 1}, {24, -70}, {420, 44});
    auto& row = dots.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetSpacing(16);
    // The group sets the size of its children, which is why the dots are added without a Place
    // call. Four gaps of 16 leave 356 of the 420 units, or 71.2 for each of the five dots when
    // shared equally.
    row.SetChildControlWidth(true);
    row.SetChildControlHeight(true);
    for (int i = 0; i < 5; ++i) {
        Image& dot = UiBuilder::Picture(dots.GetGameObject(), "Dot", "UiPill", glm::vec4(22));
        dot.SetColor(i < 2 ? Color::FromHex(0x35c46a) : i == 2 ? Gold : Color::FromHex(0xd5d9ee));
    }
    // A column of rows.
    RectTransform& list = UiBuilder::Child(c, "Column");
    UiBuilder::Place(list, {0, 1}, {24, -134}, {420, 250});
    auto& column = list.GetGameObject().AddComponent<Engine::VerticalLayoutGroup>();
    // Stacked the same way downwards: two gaps of 12 leave 226 of the 250 units for three rows,
    // about 75 each.
    column.SetSpacing(12);
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    const char* rows[3] = {"1   Maja", "2   김 민준", "3   You"};
    for (int i = 0; i < 3; ++i) {
        Image& r = UiBuilder::Picture(list.GetGameObject(), "Result", "UiPill", glm::vec4(32));
        r.SetColor(i == 2 ? Accent : Color::FromHex(0x8a93d8));
        UiBuilder::Label(r.GetGameObject(), "Name", rows[i], 34, Color::White(), TextAlignment::Left).GetRectTransform()->Stretch({30, 0, 30, 0});
    }
    // A grid of cells.
    RectTransform& cells = UiBuilder::Child(c, "Grid");
    UiBuilder::Place(cells, {1, 1}, {-24, -70}, {500, 200});
    auto& grid = cells.GetGameObject().AddComponent<Engine::GridLayoutGroup>();
    // The numbers are chosen to wrap after three cells: 3 x 150 plus two gaps of 20 is 490 of the
    // 500 units, and a fourth would need 660. Two rows of 90 with their gap fill the height of 200
    // exactly.
    grid.SetCellSize({150, 90});
    grid.SetSpacing({20, 20});
    grid.SetChildAlignment(TextAlignment::Top);
    for (int i = 0; i < 6; ++i) {
        Image& cell = UiBuilder::Picture(cells.GetGameObject(), "Cell", "UiPanel", glm::vec4(24));
        cell.SetColor(i == 4 ? Gold : Color::FromHex(0x9be7ff));
        UiBuilder::Label(cell.GetGameObject(), "N", std::to_string(i + 1), 40, Ink).SetBold(true);
    }
    // A chip as wide as its text, and a picture kept square.
    Image& chip = UiBuilder::Picture(c, "Chip", "UiPill", glm::vec4(32));
    chip.SetColor(Color::FromHex(0xff4d6d));
    // The width of 10 is just a starting value. The fitter below replaces it with the row's
    // preferred width, which is the text plus 28 of padding on either side; the height stays 60.
    UiBuilder::Place(chip, {1, 0}, {-24, 30}, {10, 60});
    auto& chipRow = chip.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    chipRow.SetPadding({28, 28, 0, 0});
    chipRow.SetChildControlWidth(true);
    chipRow.SetChildControlHeight(true);
    chip.GetGameObject().AddComponent<Engine::ContentSizeFitter>().SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    Text& chipText = UiBuilder::Label(chip.GetGameObject(), "Text", "fits its text", 32);
    chipText.SetBold(true);
    Image& square = UiBuilder::Picture(c, "Square", "UiCircle");
    square.SetColor(Gold);
    // Placed 200 wide on purpose: the fitter takes the height of 80 and, at a ratio of 1, makes
    // the width 80 as well.
    UiBuilder::Place(square, {1, 0}, {-330, 20}, {200, 80});
    auto& aspect = square.GetGameObject().AddComponent<Engine::AspectRatioFitter>();
    aspect.SetMode(Engine::AspectRatioFitter::AspectMode::HeightControlsWidth);
    aspect.SetAspectRatio(1.0f);
}

void Strip(Engine::GameObject& root) {
    Image& card = Panel(root, "Strip", Card, {0.5f, 1}, {0, -1270}, {1000, 420});
    Caption(card.GetGameObject(), "MASKED STRIP WITH 3D MODELS, FADED GROUP");
    Engine::GameObject& c = card.GetGameObject();
    Image& window = UiBuilder::Picture(c, "Window", "UiPanel", glm::vec4(24));
    window.SetColor(Color::FromHex(0x2d3561));
    UiBuilder::Place(window, {0, 0}, {24, 24}, {640, 320});
    window.GetGameObject().AddComponent<Engine::Mask>();
    // The cells run past both edges of the window: as a strip half-way through a swipe.
    RectTransform& content = UiBuilder::Child(window.GetGameObject(), "Content");
    // Four cells of 210 and three gaps of 20 make exactly 900. Starting at -110, they run to 790
    // while the window covers 0 to 640, so the first cell is cut on the left and the last on the
    // right.
    UiBuilder::Place(content, {0, 0.5f}, {-110, 0}, {900, 280});
    auto& row = content.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetSpacing(20);
    row.SetChildAlignment(TextAlignment::Left);
    // Unlike the groups in Layouts, this one is not told to control child sizes, so the 210 by 280
    // given to each cell below is what counts.
    row.SetChildForceExpandWidth(false);
    const char* skins[4] = {"SkinTaxi", "SkinRacer", "SkinPolice", "SkinJeep"};
    for (int i = 0; i < 4; ++i) {
        Image& cell = UiBuilder::Picture(content.GetGameObject(), skins[i], "UiPanel", glm::vec4(24));
        cell.SetColor(i == 1 ? Gold : Color::FromHex(0x4a5bd1));
        UiBuilder::Place(cell, {0, 0.5f}, {0, 0}, {210, 280});
        auto& view = cell.GetGameObject().AddComponent<Engine::ModelView>();
        view.SetDistance(5.0f);
        view.SetPitch(24.0f);
        view.SetTarget({0, 0.45f, 0});
        // A skin that is not in the template library leaves its cell without a car, and the
        // gallery is still built.
        if (Engine::TemplatePtr t = Engine::TemplateLibrary::Find(skins[i])) {
            Engine::GameObject& car = c.GetScene().Instantiate(*t, &cell.GetTransform());
            car.GetTransform().SetLocalRotation(Engine::Rotation::Euler(0.0f, 145.0f, 0.0f));
            // Set once the car is instantiated and over its whole hierarchy, so that its parts
            // change layer along with the root.
            car.SetLayerRecursively(Engine::Layers::UI);
        }
        Text& price = UiBuilder::Label(cell.GetGameObject(), "Price", i == 1 ? "SELECTED" : "500", 30, i == 1 ? Ink : Color::White(), TextAlignment::Bottom);
        price.SetBold(true);
        price.GetRectTransform()->Stretch({0, 14, 0, 0});
    }
    // A group at half alpha.
    Image& faded = UiBuilder::Picture(c, "Faded", "UiPanel", glm::vec4(24));
    faded.SetColor(Accent);
    UiBuilder::Place(faded, {1, 0}, {-24, 24}, {288, 320});
    // One alpha on the group fades the panel and its label together, while their own colours stay
    // as set.
    faded.GetGameObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0.45f);
    UiBuilder::Label(faded.GetGameObject(), "Label", "CanvasGroup alpha 0.45", 36).SetBold(true);
}

}  // namespace

void BuildWidgetGallery(Engine::GameObject& root) {
    // Comes before the first widget, since the pictures below ask for these sprites by name.
    Content::RegisterUiSprites();
    UiBuilder::MakeCanvas(root, {1080, 1920}, 0.5f);
    UiBuilder::Panel(root, "Background", Color::FromHex(0xdfe4f7));
    Image& bar = UiBuilder::Panel(root, "TitleBar", Ink);
    // Both anchors lie on the top edge, so the bar spans the full width and the -130 pulls its
    // lower side down to make it 130 tall.
    UiBuilder::Span(*bar.GetRectTransform(), {0, 1}, {1, 1}, {0, -130, 0, 0});
    Text& title = UiBuilder::Label(bar.GetGameObject(), "Title", "INTERFACE TOOLKIT", 60);
    title.SetBold(true);
    title.SetShadow(Color(0, 0, 0, 0.5f), {0, -4});
    Pictures(root);
    Texts(root);
    Layouts(root);
    Strip(root);
    Content::PopupTemplate::LabelButton(root, "PressMe", "PRESSED", {0.5f, 0}, {0, 115}, {460, 130}, Color::FromHex(0x35c46a));
    root.AddComponent<Engine::EventSystem>();
    // Added after the cards, as a full-size layer: WriteWidgetGallery puts its popup under this
    // object so that it appears over the gallery.
    UiBuilder::Fill(root, "ScreenController").GetGameObject().AddComponent<UI::Common::ScreenController>();
}

// Needs a scene already filled by BuildWidgetGallery. Returns 0 on success and 1 when the button,
// the popup template or its parent is not found, or when the popup sheet cannot be saved.
int WriteWidgetGallery(Engine::Application& app, Engine::SdlPlatform& platform, const std::string& out) {
    Engine::Scene& scene = app.GetScene();
    // Gives layout and canvas scaling some frames to run before the button's screen bounds are
    // read for the touch.
    for (int i = 0; i < 3; ++i) app.RunFrame();
    // A finger on the button, and three frames of its press (the scale goes down over a tenth
    // of a second).
    Engine::GameObject* button = scene.Find("PressMe");
    if (!button) return 1;
    const Rect2D box = button->GetComponent<RectTransform>()->ScreenBounds();
    const glm::vec2 middle{box.X + box.Width * 0.5f, box.Y + box.Height * 0.5f};
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Down, middle);
    for (int i = 0; i < 3; ++i) app.RunFrame();
    // The request is served by the frame that follows, so the finger has to stay down until that
    // frame has run.
    platform.RequestScreenshot(out);
    app.RunFrame();
    // The finger is lifted 4000 units away from the button, so the release does not count as a
    // click on it. The 20 frames after it let the button return to its normal scale before the
    // popup is shown.
    Engine::Input::InjectTouch(0, Engine::TouchEvent::Up, middle + glm::vec2(0.0f, 4000.0f));
    for (int i = 0; i < 20; ++i) app.RunFrame();

    // The popup over the gallery: a tenth of a second into its opening, open, and a tenth of a
    // second into its closing.
    Engine::TemplatePtr recipe = Engine::TemplateLibrary::Find(Content::NoInternetConnectionPopupTemplate);
    Engine::GameObject* area = scene.Find("ScreenController");
    if (!recipe || !area) return 1;
    Engine::GameObject& popup = scene.Instantiate(*recipe, &area->GetTransform());
    // Runs the given frames plus the one that is captured, so capture(5) shows the sixth frame, a
    // tenth of a second at 60 frames per second. The picture is returned by value, so a later
    // capture cannot change an earlier one.
    const auto capture = [&](int frames) {
        for (int i = 0; i < frames; ++i) app.RunFrame();
        platform.CaptureNextFrame();
        app.RunFrame();
        return platform.CapturedFrame();
    };
    const Engine::RgbaImage opening = capture(5);
    const Engine::RgbaImage open = capture(24);
    // Closing starts between two captures, so the next one counts its frames from the start of the
    // closing animation. The popup is not touched again afterwards, as it may be gone once it has
    // closed.
    if (auto* base = popup.GetComponent<UI::Common::BasePopup>()) base->CloseButtonOnClick();
    const Engine::RgbaImage closing = capture(5);
    const Engine::RgbaImage* shots[3] = {&opening, &open, &closing};
    // All three shots are copied with the size of the first, so the window must keep its size
    // between captures.
    const int w = opening.Width, h = opening.Height, gap = 24;
    Engine::RgbaImage sheet(w * 3 + gap * 2, h);
    // Every byte at 255 makes the sheet opaque white, which is what remains visible in the two
    // gaps.
    std::fill(sheet.Pixels.begin(), sheet.Pixels.end(), std::uint8_t{255});
    // Copies row by row, since a row of the sheet is longer than a row of a shot. Shot k starts at
    // column k * (w + gap): with shots 1080 wide the sheet is 3288 wide and they begin at 0, 1104
    // and 2208. The factor 4 turns pixels into bytes.
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < h; ++y)
            std::copy_n(&shots[k]->Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4], static_cast<std::size_t>(w) * 4,
                        &sheet.Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.Width) + static_cast<std::size_t>(k * (w + gap))) * 4]);
    std::string stem = out;
    // "gallery.png" becomes "gallery-popup.png". A name without that ending, or one that is
    // nothing but ".png", is kept whole and gets the suffix appended.
    if (stem.size() > 4 && stem.substr(stem.size() - 4) == ".png") stem.resize(stem.size() - 4);
    const std::string popupFile = stem + "-popup.png";
    if (!sheet.SavePng(popupFile)) return 1;
    std::printf("%s and %s written\n", out.c_str(), popupFile.c_str());
    return 0;
}

}  // namespace Quorvane::Preview
