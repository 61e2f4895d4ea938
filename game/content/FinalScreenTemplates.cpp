// The final screen, its results row, and the no-connection popup.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/PopupTemplate.h"
#include "game/content/ScreenKit.h"
#include "game/content/ScreenSprites.h"
#include "game/content/ScreenTemplates.h"
#include "game/ui/FinalScreen.h"
#include "game/ui/NoInternetConnectionPopup.h"
#include "game/ui/Spinner.h"
#include "game/ui/OrientationLayout.h"
#include "game/ui/RacersTable.h"
#include "game/ui/TotalCoins.h"
#include "game/ui/common/RacerPlateView.h"

namespace Quorvane::Content {

using Engine::Color;
using Engine::UiBuilder;
using UI::RectPlacement;
namespace Palette = ScreenKit::Palette;

namespace {

/// Bold dark text on a light surface (the results rows).
Engine::Text& RowText(Engine::GameObject& parent, std::string name, float size, const Color& color,
                      Engine::TextAlignment alignment, const glm::vec4& insets = glm::vec4(0.0f)) {
    // The label starts out empty, so callers fill it later, either through a pointer they keep or
    // with SetText. The name is moved into the label here and must not be read afterwards.
    Engine::Text& text = UiBuilder::Label(parent, std::move(name), "", size, color, alignment);
    // Anchors at the two opposite corners make the text follow its parent's size, less the insets,
    // where x is the left margin and z the right one.
    UiBuilder::Span(UiBuilder::RectOf(text.GetGameObject()), {0, 0}, {1, 1}, insets);
    text.SetBold(true);
    text.SetWrap(false);
    text.SetShrinkToFit(true);
    // With wrapping off, a long text stays on one line and shrinks instead. The floor follows the
    // asked size: a 44 point label may go down to 24.2.
    text.SetMinFontSize(size * 0.55f);
    return text;
}

// A pill-shaped backing for a short text or number, returned so that the caller can move its pivot
// and hang children on it.
Engine::Image& Chip(Engine::GameObject& parent, std::string name, const Color& color, glm::vec2 anchor, glm::vec2 offset,
                    glm::vec2 size) {
    Engine::Image& chip = UiBuilder::Picture(parent, std::move(name), "UiPill", glm::vec4(UiPillBorder));
    UiBuilder::Place(chip, anchor, offset, size);
    // Scales the sliced border to half the chip's height, so that the two round ends keep their
    // shape whatever the size: a chip 70 high gets a border of 35.
    chip.SetBorderScale(size.y * 0.5f / UiPillBorder);
    chip.SetColor(color);
    chip.SetRaycastTarget(false);
    return chip;
}

}  // namespace

// Builds one results row and hands its parts to the RacerPlateView on the root. The texts stay
// empty here, and the pointers lead to the plate's own children, so they are good only as long as
// those children exist.
void BuildRacerPlate(Engine::GameObject& root) {
    Engine::RectTransform& rect = UiBuilder::RectOf(root);
    // The width equals that of the racersTable in BuildFinalScreen, and the height decides how
    // many rows fit there, so change these numbers together.
    rect.SetSizeDelta({900.0f, 96.0f});
    auto& plate = root.AddComponent<UI::Common::RacerPlateView>();

    Engine::Image& back = UiBuilder::Picture(root, "Background", "UiRounded", glm::vec4(UiRoundedBorder));
    back.SetBorderScale(1.0f);
    back.SetColor(Color::White().WithAlpha(0.94f));
    back.SetRaycastTarget(false);
    plate.backgroundImage = &back;

    Engine::Image& placeChip = Chip(root, "PlaceChip", Color::FromHex(0xe6ecf5), {0.0f, 0.5f}, {14.0f, 0.0f}, {116.0f, 70.0f});
    // The pivot on the left edge makes the offset of 14 the gap to the plate's edge, so the chip
    // covers 14 to 130 across the plate.
    placeChip.GetGameObject().GetComponent<Engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    plate.placeText = &RowText(placeChip.GetGameObject(), "placeText", 42.0f, Palette::Ink, Engine::TextAlignment::Center,
                               glm::vec4(8.0f, 0.0f, 8.0f, 0.0f));
    // The name gets what the two chips leave: it starts at 150, 20 after the place chip, and stops
    // 236 from the right, 16 before the coin chip, which takes 14 + 206 = 220. On a plate 900 wide
    // that is 514 for the name. Widening a chip means changing these insets too.
    plate.nickText = &RowText(root, "nickText", 44.0f, Palette::Ink, Engine::TextAlignment::Left,
                              glm::vec4(150.0f, 0.0f, 236.0f, 0.0f));
    Engine::Image& coinChip = Chip(root, "CoinsChip", Color::FromHex(0xfff1c2), {1.0f, 0.5f}, {-14.0f, 0.0f}, {206.0f, 70.0f});
    coinChip.GetGameObject().GetComponent<Engine::RectTransform>()->SetPivot({1.0f, 0.5f});
    // Right-aligned, so that amounts line up from row to row; the wide right inset keeps the
    // digits off the coin drawn at that end.
    plate.coinsText = &RowText(coinChip.GetGameObject(), "coinsText", 42.0f, Color::FromHex(0xb86e00),
                               Engine::TextAlignment::Right, glm::vec4(12.0f, 0.0f, 80.0f, 0.0f));
    ScreenKit::Icon(coinChip.GetGameObject(), "Coin", "CoinIcon", {1.0f, 0.5f}, {-12.0f, 0.0f}, {58.0f, 58.0f});

    // A crown over the winner's place.
    Engine::Image& crown = ScreenKit::Icon(root, "Crown", "CrownIcon", {0.0f, 1.0f}, {-14.0f, 30.0f}, {72.0f, 72.0f});
    crown.GetGameObject().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
    plate.winnerBadge = &crown.GetGameObject();
    // Starts hidden, so a plate shows no crown until its winnerBadge is activated.
    crown.GetGameObject().SetActive(false);

    // These two colours are only stored in the view. The plate itself is built with a near-white
    // back and dark ink text.
    plate.playerBackgroundColor = Palette::Blue;
    plate.playerTextColor = Color::White();
    // The curve starts and ends at 1, so one bounce joins the next without a jump.
    plate.bounceCurve = Engine::Curve({{0.0f, 1.0f}, {0.12f, 1.05f}, {0.26f, 1.0f}});
    plate.bouncePeriod = 1.5f;
}

// Adds the FinalScreen component first, then stores each part in it as the part is made. The
// offer, skip and continue holders are all left active here, and only the watch-again holder is
// switched off; which of them shows at a given moment is up to the code that uses the stored
// objects.
void BuildFinalScreen(Engine::GameObject& root) {
    UiBuilder::RectOf(root).Stretch();
    auto& screen = root.AddComponent<UI::FinalScreen>();
    ScreenKit::Veil(root, Palette::Sky.WithAlpha(0.6f));

    Engine::GameObject& safe = ScreenKit::SafeArea(root).GetGameObject();
    // Each Add gives a rect two placements, upright first and wide second. A placement lists the
    // lower anchor, the upper anchor, the pivot, the offset and the size. Parts not added here,
    // such as the coin counter and the watch-again pill, keep one placement in both.
    auto& columns = safe.AddComponent<UI::OrientationLayout>();
    screen.totalCoins = &ScreenKit::MakeCoinCounter(safe, {1.0f, 1.0f}, {-40.0f, -58.0f});

    // Upright: the congratulation on top, the table under it, the buttons at the bottom. Wide:
    // the congratulation and the buttons on the left, the table on the right; the words end well
    // above the video button, four lines of them included.
    // A word a line, as the tuning asset's texts come: compact lines, so that the table below
    // keeps the eye.
    Engine::Text& congrats = ScreenKit::Caption(safe, "congratsText", "", 76.0f);
    congrats.SetColor(Palette::Gold);
    congrats.SetLineSpacing(0.86f);
    congrats.SetMinFontSize(44.0f);
    // Upright, the text box hangs 190 below the top and is 300 high, so it ends at 490, which
    // leaves 40 before the table at 530.
    columns.Add(*congrats.GetGameObject().GetComponent<Engine::RectTransform>(),
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -190.0f}, {960.0f, 300.0f}},
                {{0.27f, 1.0f}, {0.27f, 1.0f}, {0.5f, 1.0f}, {0.0f, -170.0f}, {860.0f, 320.0f}});
    screen.congratsText = &congrats;

    // Wide, the table's seven rows at most (six bots) end above the ad banner and start under the
    // coin counter.
    Engine::RectTransform& table = UiBuilder::Child(safe, "racersTable");
    columns.Add(table, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -530.0f}, {900.0f, 760.0f}},
                {{0.72f, 0.5f}, {0.72f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {900.0f, 760.0f}});
    auto& racers = table.GetGameObject().AddComponent<UI::RacersTable>();
    // Looked up by name while the screen is being built, so the plate template has to be
    // registered by then.
    racers.platePrefab = Engine::TemplateLibrary::Find(RacerPlateTemplate);
    Engine::RectTransform& rows = UiBuilder::Fill(table.GetGameObject(), "platesLayout");
    // With gaps of 12, seven plates of 96 need 7 * 96 + 6 * 12 = 744 of the table's 760. An eighth
    // would need 852 and run over.
    ScreenKit::StackRows(rows, 12.0f);
    racers.platesLayout = &rows;
    screen.racersTable = &racers;

    Engine::RectTransform& buttons = UiBuilder::Child(safe, "Buttons");
    columns.Add(buttons, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f}, {900.0f, 360.0f}},
                {{0.27f, 0.0f}, {0.27f, 0.0f}, {0.5f, 0.0f}, {0.0f, 165.0f}, {860.0f, 360.0f}});
    Engine::GameObject& area = buttons.GetGameObject();

    // The video offer: a big orange button with the video glyph and the coins it adds.
    Engine::RectTransform& offer = UiBuilder::Child(area, "showAd");
    UiBuilder::Span(offer, {0.0f, 0.0f}, {1.0f, 1.0f});
    // The holder is stored beside the button, so that switching it off takes the button, its
    // glyphs and its prize away together.
    screen.showAd = &offer.GetGameObject();
    ScreenKit::ChunkyButton video = ScreenKit::MakeButton(offer.GetGameObject(), "showAdButton", ScreenKit::Shape::Pill,
                                                          Palette::Orange, Palette::OrangeBase, {0.5f, 1.0f}, {0.0f, -20.0f},
                                                          {660.0f, 176.0f});
    screen.showAdButton = video.Button;
    // The keys start on the screen's main action (the video, then skip or continue), never on
    // watch again in the corner.
    video.Button->StartsFocus = true;
    ScreenKit::Icon(*video.Face, "Video", "VideoIcon", {0.0f, 0.5f}, {110.0f, 0.0f}, {110.0f, 110.0f});
    // The insets keep the amount between the video glyph and the coin. The text given here stands
    // until something writes to videoPrizeText.
    Engine::Text& prize = ScreenKit::Caption(*video.Face, "Prize", "+75", 84.0f, glm::vec4(190.0f, 0.0f, 150.0f, 0.0f));
    screen.videoPrizeText = &prize;
    ScreenKit::Icon(*video.Face, "Coin", "CoinIcon", {1.0f, 0.5f}, {-100.0f, 0.0f}, {104.0f, 104.0f});

    // Revealed after a moment: leave without the video.
    Engine::RectTransform& skipHolder = UiBuilder::Child(area, "skipAd");
    // The holder has the same size as the button inside it, and sits at the bottom middle of the
    // area whose top the main button takes.
    UiBuilder::Place(skipHolder, {0.5f, 0.0f}, {0.0f, 0.0f}, {400.0f, 110.0f});
    screen.skipAd = &skipHolder.GetGameObject();
    ScreenKit::ChunkyButton skip = ScreenKit::MakeButton(skipHolder.GetGameObject(), "skipAdButton", ScreenKit::Shape::Pill,
                                                         Color::FromHex(0x8a98b3), Color::FromHex(0x5f6d88), {0.5f, 0.5f},
                                                         {0.0f, 0.0f}, {400.0f, 110.0f});
    ScreenKit::Caption(*skip.Face, "Text", "SKIP", 56.0f, glm::vec4(30.0f, 0.0f, 30.0f, 0.0f));
    screen.skipAdButton = skip.Button;
    skip.Button->StartsFocus = true;

    // After the video: continue, where the offer was.
    Engine::RectTransform& continueHolder = UiBuilder::Child(area, "continueButtonGO");
    // Same span, anchor, offset and size as the video offer, so swapping the holders leaves the
    // main button in place. The two cover each other when both are active, and a change to one
    // layout belongs in the other as well.
    UiBuilder::Span(continueHolder, {0.0f, 0.0f}, {1.0f, 1.0f});
    screen.continueButtonGO = &continueHolder.GetGameObject();
    ScreenKit::ChunkyButton next = ScreenKit::MakeButton(continueHolder.GetGameObject(), "continueButton",
                                                         ScreenKit::Shape::Pill, Palette::Green, Palette::GreenBase,
                                                         {0.5f, 1.0f}, {0.0f, -20.0f}, {660.0f, 176.0f});
    ScreenKit::Caption(*next.Face, "Text", "CONTINUE", 76.0f, glm::vec4(40.0f, 0.0f, 40.0f, 0.0f));
    screen.continueButton = next.Button;
    next.Button->StartsFocus = true;

    // Watch the match again: a small pill in the top-left corner, across from the coins.
    Engine::RectTransform& watchHolder = UiBuilder::Child(safe, "watchAgainGO");
    UiBuilder::Place(watchHolder, {0.0f, 1.0f}, {230.0f, -70.0f}, {380.0f, 104.0f});
    screen.watchAgainGO = &watchHolder.GetGameObject();
    ScreenKit::ChunkyButton watch = ScreenKit::MakeButton(watchHolder.GetGameObject(), "watchAgainButton",
                                                          ScreenKit::Shape::Pill, Palette::Blue, Color::FromHex(0x2a5db0),
                                                          {0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 104.0f});
    ScreenKit::Caption(*watch.Face, "Text", "WATCH AGAIN", 46.0f, glm::vec4(26.0f, 0.0f, 26.0f, 0.0f));
    screen.watchAgainButton = watch.Button;
    watchHolder.GetGameObject().SetActive(false);
}

// PopupTemplate::Build makes the frame from the style and ties it to the popup component, so the
// component has to be added first. The parts below go into the frame's content area.
void BuildNoInternetConnectionPopup(Engine::GameObject& root) {
    auto& popup = root.AddComponent<UI::NoInternetConnectionPopup>();
    PopupStyle style;
    style.Title = "NO CONNECTION";
    style.PanelSize = {860.0f, 820.0f};
    PopupFrame frame = PopupTemplate::Build(root, popup, style);
    Engine::GameObject& content = frame.Content->GetGameObject();

    Engine::Image& offline = ScreenKit::Icon(content, "noInternetIcon", "NoInternetIcon", {0.5f, 1.0f}, {0.0f, -20.0f}, {230.0f, 230.0f});
    popup.noInternetIcon = &offline.GetGameObject();
    // Shares the top middle of the content with the offline icon, so the two are meant to be shown
    // in turn. This one starts hidden.
    Engine::Image& loading = ScreenKit::Icon(content, "loadingIcon", "LoadingIcon", {0.5f, 1.0f}, {0.0f, -50.0f}, {170.0f, 170.0f});
    loading.GetGameObject().AddComponent<UI::Spinner>();
    popup.loadingIcon = &loading.GetGameObject();
    loading.GetGameObject().SetActive(false);
    Engine::Text& body = RowText(content, "Body", 44.0f, Color::FromHex(0x5a6b85), Engine::TextAlignment::Center);
    // RowText turns wrapping off and stretches the label over its parent. This message needs two
    // lines, so wrapping comes back on, and the Place below swaps the stretch for a fixed box of
    // 720 by 120. Both must follow the RowText call, or its settings would win.
    body.SetWrap(true);
    UiBuilder::Place(body, {0.5f, 0.0f}, {0.0f, 190.0f}, {720.0f, 120.0f});
    body.SetText("Check your internet connection and try again.");

    ScreenKit::ChunkyButton retry = ScreenKit::MakeButton(content, "reconnectionButton", ScreenKit::Shape::Pill, Palette::Green,
                                                          Palette::GreenBase, {0.5f, 0.0f}, {0.0f, 20.0f}, {520.0f, 150.0f});
    ScreenKit::Caption(*retry.Face, "Text", "RETRY", 72.0f, glm::vec4(30.0f, 0.0f, 30.0f, 0.0f));
    popup.reconnectionButton = retry.Button;
    retry.Button->StartsFocus = true;
}

}  // namespace Quorvane::Content
