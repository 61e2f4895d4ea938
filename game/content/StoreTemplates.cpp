/*
 * Builds the store overlay as one object tree and registers it as a template that is instantiated
 * under the menu. BuildStore lays out a frame with two branches, the controls and, drawn over
 * them, the grids; SectionContent makes a grid's pages, cells and dots from the number of skins or
 * trails. The helpers hand back the parts they make, and BuildStore stores these in the sections
 * and the view, so a part has to exist before the component that points to it is wired.
 * BuildStoreView registers the template if it is not there yet and returns the view on the new
 * copy's root.
 */
#include "game/content/StoreTemplates.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Rotation.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/CarTemplates.h"
#include "game/content/StoreSprites.h"
#include "game/content/TrailTemplates.h"
#include "game/ui/CellTurntable.h"
#include "game/ui/ShopSkinCell.h"
#include "game/ui/ShopTrailCell.h"
#include "game/ui/StoreFrame.h"
#include "game/ui/StoreSection.h"
#include "game/ui/StoreView.h"
#include "game/ui/SwipeView.h"

namespace Quorvane::Content {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::UiBuilder;

Color Hex(std::uint32_t rgb) { return Color::FromHex(rgb); }

// The layout, in canvas units of a 1080 x 1920 portrait reference, from the screen's bottom edge.
constexpr float BannerRoom = 164.0f;  // the ad banner's strip under everything
// From here the heights build on one another, so changing one moves everything above it: buttons
// from 186 to 326, dots at 362, grid from 394 to 896, panel top at 910, tabs from 904.
constexpr float ButtonsBottom = BannerRoom + 22.0f;
constexpr float ButtonHeight = 140.0f;
constexpr float ButtonWidth = 312.0f;
// Measured from centre to centre. Buttons 312 wide leave gaps of 28, and the outer edges lie 340 +
// 156 = 496 from the middle, inside the reference's half width of 540.
constexpr float ButtonSpacing = 340.0f;
constexpr float DotsY = ButtonsBottom + ButtonHeight + 36.0f;
constexpr float DotSize = 26.0f;
constexpr float DotSpacing = 48.0f;
constexpr float GridBottom = DotsY + 32.0f;
constexpr float CellSize = 224.0f;
constexpr float CellPitchX = 262.0f;
constexpr float CellPitchY = 248.0f;
// Two rows take 248 + 224 = 472, and the other 30 leaves 15 above and below. The highlight reaches
// 12 past its cell, so the viewport's mask clears it by 3; a wider highlight needs more room here.
constexpr float GridHeight = CellPitchY + CellSize + 30.0f;
constexpr float PanelTop = GridBottom + GridHeight + 14.0f;
// Six units below the panel's top edge, so the tabs and the close button overlap the panel and no
// gap opens between them.
constexpr float TabY = PanelTop - 6.0f;
constexpr float CloseSize = 112.0f;
constexpr float PanelWidth = 1240.0f;

const Color PanelColor = Color::FromHex(0x1c2244).WithAlpha(0.92f);
const Color CardColor = Color::FromHex(0xf1f3ff);
const Color LockColor = Color::FromHex(0xa6aed0);
const Color HighlightColor = Color::FromHex(0xffc22e);
// BuildStore uses this pair both for the tabs' first colours and for the sections' colours, which
// keeps the two in step.
const Color TabActive = Color::FromHex(0xffb11f);
const Color TabInactive = Color::FromHex(0x4b5486);

constexpr glm::vec4 RoundedBorder{StoreRoundedBorder, StoreRoundedBorder, StoreRoundedBorder, StoreRoundedBorder};
// In the order left, bottom, right, top. The bottom entry is the larger one because it holds the
// rounded corner and the strip of darker base.
constexpr glm::vec4 ButtonBorder{StoreRoundedBorder, StoreButtonBorderBottom, StoreRoundedBorder, StoreRoundedBorder};

/// A rect spanning the parent's width, `height` tall, its bottom edge `bottom` above the parent's.
RectTransform& Band(RectTransform& rect, float bottom, float height) {
    // The anchors span the parent in x, so a size delta of 0 gives its full width; in y they
    // coincide, so the delta is the height itself. The pivot on the lower edge makes the position
    // measure from that edge.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, bottom});
    rect.SetSizeDelta({0.0f, height});
    return rect;
}

// The text style shared by the tabs and the buy buttons: a single line that shrinks when it is too
// long for its rect instead of wrapping.
Text& Caption(Engine::GameObject& parent, std::string name, std::string_view text, float size) {
    Text& label = UiBuilder::Label(parent, std::move(name), text, size);
    label.SetBold(true);
    label.SetWrap(false);
    label.SetShrinkToFit(true);
    label.SetOutline(Color(0.0f, 0.0f, 0.0f, 0.35f), 3.0f);
    label.SetShadow(Color(0.0f, 0.0f, 0.0f, 0.3f), {0.0f, -4.0f});
    return label;
}

/// A raised, rounded button of colour `face`, anchored at the bottom centre of `parent`.
Engine::Button& RaisedButton(Engine::GameObject& parent, std::string name, const Color& face, const glm::vec2& anchor,
                             const glm::vec2& pivot, const glm::vec2& offset, const glm::vec2& size) {
    Image& image = UiBuilder::Picture(parent, std::move(name), "StoreButton", ButtonBorder);
    image.SetColor(face);
    RectTransform& rect = UiBuilder::RectOf(image.GetGameObject());
    // Both anchors are the same point, so the size delta is the button's full size whatever the
    // parent measures. The offset runs from that point to the button's pivot, and both are the
    // caller's choice.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(offset);
    rect.SetSizeDelta(size);
    auto& button = image.GetGameObject().AddComponent<Engine::Button>();
    button.TargetGraphic = &image;
    return button;
}

/// An icon and a text side by side in a buy button; returns the text.
Text& IconAndText(Engine::GameObject& button, std::string_view icon, std::string_view text, bool coin) {
    Image& picture = UiBuilder::Picture(button, "Icon", icon);
    picture.SetRaycastTarget(false);
    picture.SetPreserveAspect(true);
    // The lift of 6 centres the icon on the button's face and not on the whole picture: in the 112
    // texel high texture the face's middle is at 50 from the top, the picture's at 56.
    UiBuilder::Place(picture, {0.0f, 0.5f}, {18.0f, 6.0f}, {84.0f, 84.0f});
    if (coin) {
        Image& coinImage = UiBuilder::Picture(button, "Coin", "StoreCoin");
        coinImage.SetRaycastTarget(false);
        UiBuilder::Place(coinImage, {0.0f, 0.5f}, {104.0f, 6.0f}, {46.0f, 46.0f});
    }
    Text& label = Caption(button, "Label", text, 54.0f);
    label.SetAlignment(Engine::TextAlignment::Left);
    RectTransform& rect = UiBuilder::RectOf(label.GetGameObject());
    // The left inset keeps the text clear of what stands before it: 112 for the icon alone, 156
    // when the coin follows. Change it together with the offsets and sizes above.
    rect.Stretch({coin ? 156.0f : 112.0f, 12.0f, 12.0f, 0.0f});
    return label;
}

/// The parts every cell has: the gold frame behind, the card, and the cell's button on the cell.
struct CellParts {
    // The pointers refer to parts of the object tree and own nothing; they serve to wire the cell
    // component right after CellBase returns.
    RectTransform* rect;
    Engine::GameObject* highlight;
    Engine::Button* button;
    Image* card;
};

CellParts CellBase(Engine::GameObject& page, std::string name, int indexOnPage) {
    // Cells fill a page row by row. Index 5 gives column 2 and row 1, so it is placed at x = 262 *
    // (2 - 1) = 262 and y = -124, at the lower right.
    const int column = indexOnPage % StoreColumns;
    const int row = indexOnPage / StoreColumns;
    RectTransform& rect = UiBuilder::Child(page, std::move(name));
    // The integer division yields column steps of -1, 0 and 1, centred only for an odd
    // StoreColumns. Every row but the first gets the lower position, so this placing holds for two
    // rows at most.
    UiBuilder::Place(rect, {0.5f, 0.5f},
                     {CellPitchX * static_cast<float>(column - (StoreColumns - 1) / 2), row == 0 ? CellPitchY * 0.5f
                                                                                                 : -CellPitchY * 0.5f},
                     {CellSize, CellSize});
    Image& frame = UiBuilder::Picture(rect.GetGameObject(), "Highlight", "StoreRounded", RoundedBorder);
    frame.SetColor(HighlightColor);
    frame.SetRaycastTarget(false);
    // Negative insets push the frame 12 units past the cell on each side. It is made before the
    // card, which covers its middle and leaves a gold rim.
    UiBuilder::RectOf(frame.GetGameObject()).Stretch({-12.0f, -12.0f, -12.0f, -12.0f});
    // Cells start unselected; the object is handed to the cell component as `highlighting`.
    frame.GetGameObject().SetActive(false);
    Image& card = UiBuilder::Picture(rect.GetGameObject(), "Card", "StoreRounded", RoundedBorder);
    card.SetColor(CardColor);
    auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
    // The button sits on the cell object itself, which has no picture of its own, so it takes the
    // card as its graphic.
    button.TargetGraphic = &card;
    return {&rect, &frame.GetGameObject(), &button, &card};
}

// Used by both kinds of cell. A skin cell holds on to the lock's object, a trail cell to the image
// itself.
Image& LockPicture(Engine::GameObject& cell) {
    Image& lock = UiBuilder::Picture(cell, "Lock", "StoreLock");
    lock.SetColor(LockColor);
    lock.SetRaycastTarget(false);
    UiBuilder::Place(lock, {0.5f, 0.5f}, {0.0f, 0.0f}, {104.0f, 104.0f});
    return lock;
}

// The index counts over the whole section and only goes into the name, from 1; the place comes
// from indexOnPage. Cells are appended in item order, so a cell's position in the list is its
// item's index.
void SkinCell(Engine::GameObject& page, int index, int indexOnPage, std::vector<Engine::Ref<UI::Cell>>& cells) {
    CellParts parts = CellBase(page, "Skin cell " + std::to_string(index + 1), indexOnPage);
    Engine::GameObject& cellObject = parts.rect->GetGameObject();
    // The car is drawn by a model view inside the card, seen from the front three-quarters.
    RectTransform& view = UiBuilder::Fill(cellObject, "Model", {6.0f, 6.0f, 6.0f, 6.0f});
    auto& modelView = view.GetGameObject().AddComponent<Engine::ModelView>();
    modelView.SetFieldOfView(30.0f);
    modelView.SetDistance(4.4f);
    modelView.SetPitch(24.0f);
    modelView.SetTarget({0.0f, 0.3f, 0.0f});
    // The holder is an empty child of the view, and no car is put in it here. The turn of 145
    // degrees is on the holder, so whatever is placed under it takes on that angle.
    Engine::GameObject& holder = cellObject.GetScene().CreateObject("Skin holder", &view.GetTransform());
    holder.SetLayer(Engine::Layers::UI);
    holder.GetTransform().SetLocalRotation(Engine::Rotation::Euler(0.0f, 145.0f, 0.0f));
    auto& turntable = holder.AddComponent<UI::CellTurntable>();
    // Starts switched off, so a freshly built cell stands still until its turntable is enabled.
    turntable.SetEnabled(false);
    // Made after the model view, so the padlock is drawn over it.
    Image& lock = LockPicture(cellObject);

    auto& cell = cellObject.AddComponent<UI::ShopSkinCell>();
    cell.highlighting = parts.highlight;
    cell.button = parts.button;
    cell.lockedImage = &lock.GetGameObject();
    cell.skinHolder = &holder.GetTransform();
    cell.turntable = &turntable;
    cells.emplace_back(&cell);
}

void TrailCell(Engine::GameObject& page, int index, int indexOnPage, std::vector<Engine::Ref<UI::Cell>>& cells) {
    CellParts parts = CellBase(page, "Trail cell " + std::to_string(index + 1), indexOnPage);
    Engine::GameObject& cellObject = parts.rect->GetGameObject();
    // A trail cell has one picture, which starts as the padlock. The cell component receives the
    // image, its fitter and a size, where a skin cell has a separate holder for its model.
    Image& picture = LockPicture(cellObject);
    auto& fitter = picture.GetGameObject().AddComponent<Engine::AspectRatioFitter>();
    // The width leads and the height follows from the ratio, which is 1 to suit the square
    // padlock. A picture of another shape needs its own ratio set, or it is stretched to a square.
    fitter.SetMode(Engine::AspectRatioFitter::AspectMode::WidthControlsHeight);
    fitter.SetAspectRatio(1.0f);

    auto& cell = cellObject.AddComponent<UI::ShopTrailCell>();
    cell.highlighting = parts.highlight;
    cell.button = parts.button;
    cell.lockedImage = &picture;
    cell.aspectRatioFitter = &fitter;
    // 224 - 28 = 196 each way, which leaves 14 units of card on every side.
    cell.imageWidthHeight = {CellSize - 28.0f, CellSize - 28.0f};
    cells.emplace_back(&cell);
}

/// One section's content: the masked strip of pages with its cells, and the dots.
UI::SwipeView& SectionContent(Engine::GameObject& parent, const std::string& name, int items, bool skins) {
    RectTransform& content = UiBuilder::Fill(parent, name + " content");
    // The swipe view is added first because the loops below fill its lists of pages, cells and
    // dots as they go.
    auto& swipeView = content.GetGameObject().AddComponent<UI::SwipeView>();

    // The mask is on the viewport and the pages hang from a strip inside it, so the strip can move
    // while the window that clips it stays in place.
    RectTransform& viewport = Band(UiBuilder::Child(content.GetGameObject(), name + " viewport"), GridBottom, GridHeight);
    viewport.GetGameObject().AddComponent<Engine::Mask>();
    RectTransform& strip = UiBuilder::Fill(viewport.GetGameObject(), name + " strip");
    swipeView.shopSectionRoot = &strip;

    const int pages = StorePageCount(items);
    for (int p = 0; p < pages; ++p) {
        // Every page fills the strip, so as built they all lie on top of one another; nothing here
        // sets them side by side.
        RectTransform& page = UiBuilder::Fill(strip.GetGameObject(), name + " page " + std::to_string(p + 1));
        swipeView.shopPages.emplace_back(&page);
        for (int k = 0; k < StoreCellsPerPage; ++k) {
            const int index = p * StoreCellsPerPage + k;
            // Reached only on the last page, when it is not full. With 14 items there are 3 pages,
            // and the third stops at k = 2 after indices 12 and 13. With no items the single page
            // stays empty.
            if (index >= items) break;
            if (skins)
                SkinCell(page.GetGameObject(), index, k, swipeView.cells);
            else
                TrailCell(page.GetGameObject(), index, k, swipeView.cells);
        }
    }

    // One dot for each page, in page order. The dots are children of the content and not of the
    // viewport, since they lie below the grid, where the mask would cut them off.
    for (int p = 0; p < pages; ++p) {
        Image& dot = UiBuilder::Picture(content.GetGameObject(), name + " dot " + std::to_string(p + 1), "StoreDot");
        dot.SetRaycastTarget(false);
        dot.SetColor(Color(1.0f, 1.0f, 1.0f, p == 0 ? 1.0f : 0.35f));
        // The row is centred for any number of pages: two give x = -24 and 24, three give -48, 0
        // and 48. The first dot is the opaque one, matching the first page.
        UiBuilder::Place(dot, {0.5f, 0.0f},
                         {DotSpacing * (static_cast<float>(p) - static_cast<float>(pages - 1) * 0.5f), DotsY},
                         {DotSize, DotSize});
        swipeView.shopPageDots.emplace_back(&dot);
    }
    return swipeView;
}

Engine::Button& Tab(Engine::GameObject& parent, std::string name, std::string_view text, float x, const Color& color,
                    const glm::vec2& size) {
    // Anchor and pivot are both at the bottom centre, so `x` is the tab's middle and tabs of
    // different sizes stand on the same line, TabY.
    Engine::Button& tab = RaisedButton(parent, std::move(name), color, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, TabY}, size);
    Caption(tab.GetGameObject(), "Label", text, 44.0f);
    return tab;
}

void BuildStore(Engine::GameObject& root) {
    root.SetLayer(Engine::Layers::UI);
    UiBuilder::RectOf(root).Stretch();
    Engine::Scene& scene = root.GetScene();

    // The section components get objects of their own beside the frame, so these stay active when
    // the controls and the content are switched off below.
    Engine::GameObject& skinsSectionObject = scene.CreateObject("Skins section", &root.GetTransform());
    Engine::GameObject& trailsSectionObject = scene.CreateObject("Trails section", &root.GetTransform());

    // Everything that shows sits in a frame that shrinks the layout on a screen too low for it.
    RectTransform& frame = UiBuilder::Fill(root, "Store frame");
    auto& fit = frame.GetGameObject().AddComponent<UI::StoreFrame>();
    // The tallest thing above TabY is the close button at 112, so 130 leaves 18 units over it: 904
    // + 130 = 1034. Raise this if anything is placed higher.
    fit.DesignHeight = TabY + 130.0f;
    fit.BottomRoom = BannerRoom;

    // The controls: the panel behind the grid, the tabs, the close button and the buy buttons.
    RectTransform& controls = UiBuilder::Fill(frame.GetGameObject(), "Store controls");
    // Made first among the controls, so the tabs and buttons that follow are drawn over it.
    Image& panel = UiBuilder::Picture(controls.GetGameObject(), "Store panel", "StoreRounded", RoundedBorder);
    panel.SetColor(PanelColor);
    panel.SetBorderScale(1.6f);
    // Wider than a portrait screen, so its sides are off screen there; a card on a wide screen.
    UiBuilder::Place(panel, {0.5f, 0.0f}, {0.0f, -60.0f}, {PanelWidth, PanelTop + 60.0f});

    // The skins tab starts as the active one, in the active colour and larger. With their centres
    // at -370 and -130 the tabs span -480 to -260 and -220 to -40, which leaves 40 between them.
    Engine::Button& skinsTab =
        Tab(controls.GetGameObject(), "openSkinsSection", "SKINS", -370.0f, TabActive, {220.0f, 110.0f});
    Engine::Button& trailsTab =
        Tab(controls.GetGameObject(), "openTrailsSection", "TRAILS", -130.0f, TabInactive, {180.0f, 90.0f});

    // The pivot is the lower right corner, so 500 places the button's right edge, 40 inside the
    // reference's edge at 540, and a change of CloseSize grows it to the left.
    Engine::Button& close = RaisedButton(controls.GetGameObject(), "closeStoreButton", Hex(0xff5a5f), {0.5f, 0.0f},
                                         {1.0f, 0.0f}, {500.0f, TabY}, {CloseSize, CloseSize});
    Image& cross = UiBuilder::Picture(close.GetGameObject(), "Cross", "StoreClose");
    cross.SetRaycastTarget(false);
    UiBuilder::Place(cross, {0.5f, 0.5f}, {0.0f, 6.0f}, {60.0f, 60.0f});

    Engine::Button& video = RaisedButton(controls.GetGameObject(), "adButton", Hex(0x2fbf62), {0.5f, 0.0f},
                                         {0.5f, 0.0f}, {-ButtonSpacing, ButtonsBottom}, {ButtonWidth, ButtonHeight});
    // The labels are kept for the view, which gets them below. The prize starts as a bare plus
    // sign and the two prices start empty, to be filled in later.
    Text& prize = IconAndText(video.GetGameObject(), "StoreVideo", "+", true);
    Engine::Button& ordinary = RaisedButton(controls.GetGameObject(), "openSkinButton", Hex(0x2f86ff),
                                            {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, ButtonsBottom},
                                            {ButtonWidth, ButtonHeight});
    Text& ordinaryPrice = IconAndText(ordinary.GetGameObject(), "StoreDice", "", true);
    Engine::Button& special = RaisedButton(controls.GetGameObject(), "specialOfferButton", Hex(0xff4d7a),
                                           {0.5f, 0.0f}, {0.5f, 0.0f}, {ButtonSpacing, ButtonsBottom},
                                           {ButtonWidth, ButtonHeight});
    Text& specialPrice = IconAndText(special.GetGameObject(), "StoreGift", "", true);

    // The sections' grids, over the panel.
    RectTransform& content = UiBuilder::Fill(frame.GetGameObject(), "Store content");
    // The number of cells is fixed here, one for each name known when the template is built. Names
    // added afterwards get no cell in it.
    UI::SwipeView& skinsGrid =
        SectionContent(content.GetGameObject(), "Skins", static_cast<int>(SkinNames().size()), true);
    UI::SwipeView& trailsGrid =
        SectionContent(content.GetGameObject(), "Trails", static_cast<int>(TrailNames().size()), false);

    // The return type is spelled out because a lambda would otherwise return the section by value,
    // and the view would be given the address of a copy.
    const auto section = [](Engine::GameObject& object, UI::SwipeView& grid, ShopType type) -> UI::StoreSection& {
        auto& s = object.AddComponent<UI::StoreSection>();
        s.root = &grid.GetGameObject();
        s.swipeView = &grid;
        s.shopType = type;
        s.activeSectionColor = TabActive;
        s.inactiveSectionColor = TabInactive;
        s.buttonAnimationTime = 0.18f;
        return s;
    };
    UI::StoreSection& skins = section(skinsSectionObject, skinsGrid, ShopType::CAR_SKINS);
    UI::StoreSection& trails = section(trailsSectionObject, trailsGrid, ShopType::CAR_TRAILS);

    // The view has to sit on the root, since BuildStoreView looks for it on the root of the
    // instantiated copy. By now every part it points to exists.
    auto& view = root.AddComponent<UI::StoreView>();
    view.rootObject = &content.GetGameObject();
    view.generalElements = &controls.GetGameObject();
    view.closeStoreButton = &close;
    view.openSkinsSection = &skinsTab;
    view.openTrailsSection = &trailsTab;
    view.carSkinSection = &skins;
    view.trailsSection = &trails;
    view.adButton = &video;
    view.openSkinButton = &ordinary;
    view.specialOfferButton = &special;
    view.adPrizeLabel = &prize;
    view.ordinaryPriceLabel = &ordinaryPrice;
    view.specialPriceLabel = &specialPrice;

    // Closed until the menu opens it: the controls hidden, the grids shown once the camera arrives.
    controls.GetGameObject().SetActive(false);
    // Only the common parent is switched off; the two grids below it keep their own active state.
    content.GetGameObject().SetActive(false);
}

}  // namespace

// Rounds up: 6 items give 11 / 6 = 1 page, 7 give 12 / 6 = 2. Zero or fewer still give one page,
// so a section has at least one page and one dot.
int StorePageCount(int items) { return items <= 0 ? 1 : (items + StoreCellsPerPage - 1) / StoreCellsPerPage; }

void RegisterStoreTemplates() {
    // The pictures come first because the template refers to them by name. Both steps skip what is
    // registered already, so repeated calls change nothing.
    RegisterStoreSprites();
    if (!Engine::TemplateLibrary::Find(StoreTemplate))
        Engine::TemplateLibrary::Make(std::string(StoreTemplate), BuildStore);
}

UI::StoreView& BuildStoreView(Engine::GameObject& parent) {
    Engine::TemplatePtr store = Engine::TemplateLibrary::Find(StoreTemplate);
    // Covers a caller that comes before the store was registered. The second lookup is needed
    // because RegisterStoreTemplates returns nothing, and its result is used below without another
    // check.
    if (!store) {
        RegisterStoreTemplates();
        store = Engine::TemplateLibrary::Find(StoreTemplate);
    }
    Engine::GameObject& made = parent.GetScene().Instantiate(*store, &parent.GetTransform());
    // Relies on BuildStore having put a StoreView on the root. The reference belongs to the new
    // object and must not be used once that object is destroyed.
    return *made.GetComponent<UI::StoreView>();
}

}  // namespace Quorvane::Content
