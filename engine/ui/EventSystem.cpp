/*
 * Routes touches, keys and the gamepad to the pointer handlers on UI objects. A touch is
 * hit-tested against the canvases, climbs to the nearest object with a handler, and then runs
 * through BeginPress, MovePress and EndPress. Keys move a focus between buttons and press the
 * focused one with the same down, up and click events, so handlers need no separate key path.
 * Press state and focus belong to the event system, while the list of enabled systems and the back
 * handlers are shared by the whole process.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenDensity.h"
#include "engine/ui/SwipeDetector.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Kept in the order of enabling, across scenes; Current relies on that order to find the latest
// one.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

glm::vec2 Centre(const Rect2D& r) { return {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f}; }

GameObject* ParentObject(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    Scene* scene = Scene::Current();
    auto& systems = EnabledSystems();
    // Searched from the back, so the system enabled last in the current scene wins. Without a
    // current scene the latest of all is returned.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        if (!scene || &(*it)->GetScene() == scene) return *it;
    return nullptr;
}

void EventSystem::OnEnable() {
    for (EventSystem* other : EnabledSystems())
        if (other != this && &other->GetScene() == &GetScene())
            Log::Warning("There is more than one event system in the scene ({} and {}); the later one routes the pointer",
                         other->GetGameObject().Name(), GetGameObject().Name());
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // A press in progress ends without a click: its buttons must not stay pressed.
    if (pressing) EndPress(lastPosition, true);
    if (keyPressing) {
        if (GameObject* target = keyPressTarget.Get()) Send(*target, Dispatch::Up, MakeEvent(lastPosition, nullptr));
        keyPressing = false;
    }
    // The focus is cleared before the look is applied, so that ApplyFocusLook sees no focused
    // button, unfocuses the previous one and hides the ring.
    Button* previous = focused.Get();
    focused = nullptr;
    focusVisible = false;
    ApplyFocusLook(previous);
}

void EventSystem::Update() {
    // The pointer goes first: a press that begins in this frame sets `pressing`, and ReadKeys then
    // refuses to start a key press beside it.
    ReadPointer();
    ReadKeys();
}

// ---- Hit testing. ----

Graphic* EventSystem::RaycastTopmost(const glm::vec2& screenPx) const {
    const UiSystem* ui = GetScene().FindSystem<UiSystem>();
    if (!ui) return nullptr;
    const std::vector<Canvas*>& canvases = ui->Canvases();
    // Canvases are listed bottom first: the first canvas from the top with a hit wins, and inside
    // it the last graphic drawn.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* top = nullptr;
        (*it)->ForEachGraphicInDrawOrder([&](Graphic& g) {
            // Each later hit overwrites the earlier one, which leaves the graphic drawn last.
            if (g.IsRaycastHit(screenPx)) top = &g;
        });
        if (top) return top;
    }
    return nullptr;
}

// Climbs from the hit graphic to the nearest object with an active handler, so a label inside a
// button resolves to the button. With `forDrag`, handlers that take no drags are passed over, and
// a drag begun on a button can reach a draggable ancestor.
GameObject* EventSystem::HandlerObjectFrom(Graphic* hit, bool forDrag) {
    if (!hit) return nullptr;
    for (GameObject* o = &hit->GetGameObject(); o; o = ParentObject(*o)) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            if (handler && (!forDrag || handler->HandlesDrag())) return o;
        }
    }
    return nullptr;
}

GameObject* EventSystem::HandlerObjectAt(const glm::vec2& screenPx) const {
    return HandlerObjectFrom(RaycastTopmost(screenPx), false);
}

void EventSystem::Send(GameObject& target, Dispatch what, const PointerEvent& event) {
    // Handlers may add components or switch things off: walk by index and ask again each time.
    const auto& components = target.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (!handler) continue;
        switch (what) {
        case Dispatch::Down: handler->OnPointerDown(event); break;
        case Dispatch::Up: handler->OnPointerUp(event); break;
        case Dispatch::Click: handler->OnPointerClick(event); break;
        case Dispatch::BeginDrag:
            // Asked per component: the object may carry a drag handler beside others that take no
            // drags.
            if (handler->HandlesDrag()) handler->OnBeginDrag(event);
            break;
        case Dispatch::Drag:
            if (handler->HandlesDrag()) handler->OnDrag(event);
            break;
        case Dispatch::EndDrag:
            if (handler->HandlesDrag()) handler->OnEndDrag(event);
            break;
        }
    }
}

PointerEvent EventSystem::MakeEvent(const glm::vec2& position, Graphic* hit) const {
    PointerEvent e;
    e.PointerId = pressPointerId;
    e.Position = position;
    e.PressPosition = pressPosition;
    e.Hit = hit;
    e.PressTarget = pressTarget.Get();
    e.Dragging = dragging;
    return e;
}

// ---- The pointer. ----

void EventSystem::ReadPointer() {
    // One finger is followed at a time, recognised by its id since its index may change; other
    // touches are ignored while it is down.
    const int count = Input::TouchCount();
    if (pressing) {
        bool found = false;
        for (int i = 0; i < count; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.FingerId != pressPointerId) continue;
            found = true;
            if (t.Phase == TouchPhase::Ended)
                EndPress(t.Position, false);
            else if (t.Phase == TouchPhase::Canceled)
                EndPress(t.Position, true);
            else if (t.Phase == TouchPhase::Began)
                // The same finger again (it lifted and landed within a frame): a new press.
                EndPress(lastPosition, true);
            else
                MovePress(t.Position);
            break;
        }
        // A finger that vanished without lifting (input was reset) ends its press quietly.
        if (!found) EndPress(lastPosition, true);
    }
    // Tested again rather than with an else, because the block above may have just ended a press
    // and the same finger's new one must begin in this frame. Only the first touch can start a
    // press, and only in its Began phase.
    if (!pressing && count > 0) {
        const Touch first = Input::GetTouch(0);
        if (first.Phase == TouchPhase::Began) BeginPress(first.FingerId, first.Position);
    }
}

void EventSystem::BeginPress(int fingerId, const glm::vec2& position) {
    // A touch hides the focus but keeps the focused button, so the next key can show it again in
    // the same place.
    if (focusVisible) {
        focusVisible = false;
        ApplyFocusLook(nullptr);
    }
    pressing = true;
    pressPointerId = fingerId;
    pressPosition = lastPosition = position;
    dragging = false;
    Graphic* hit = RaycastTopmost(position);
    // One hit gives two targets that may be different objects: the press goes to the nearest
    // handler, the drag to the nearest one that handles drags.
    pressTarget = HandlerObjectFrom(hit, false);
    dragTarget = HandlerObjectFrom(hit, true);
    if (GameObject* target = pressTarget.Get()) Send(*target, Dispatch::Down, MakeEvent(position, hit));
}

void EventSystem::MovePress(const glm::vec2& position) {
    if (position == lastPosition) return;
    const glm::vec2 delta = position - lastPosition;
    lastPosition = position;
    // Measured from where the press began, not from the last position, so a slow drift adds up to
    // a drag as well. The threshold is a physical distance, converted to pixels for the screen's
    // density.
    if (!dragging && glm::length(position - pressPosition) > ScreenDensity::InchesToPixels(DragThresholdInches)) {
        dragging = true;
        if (GameObject* target = dragTarget.Get()) {
            PointerEvent e = MakeEvent(position, nullptr);
            // The first delta covers the whole way from the press, so the deltas sum to the full
            // movement. With a threshold of 10 pixels, steps of 6 and 5 send nothing and then a
            // BeginDrag of 11. `dragging` is set even without a drag target, which also keeps the
            // release from clicking.
            e.Delta = position - pressPosition;
            Send(*target, Dispatch::BeginDrag, e);
        }
        return;
    }
    if (!dragging) return;
    if (GameObject* target = dragTarget.Get()) {
        PointerEvent e = MakeEvent(position, nullptr);
        e.Delta = delta;
        Send(*target, Dispatch::Drag, e);
    }
}

void EventSystem::EndPress(const glm::vec2& position, bool cancelled) {
    // The last stretch of the move counts: a release far from the press is a drag, not a click.
    if (!cancelled) MovePress(position);
    pressing = false;
    lastPosition = position;
    Graphic* hit = cancelled ? nullptr : RaycastTopmost(position);
    // Built before the fields below are cleared, since MakeEvent reads the press target and the
    // dragging flag from them.
    const PointerEvent e = MakeEvent(position, hit);
    GameObject* target = pressTarget.Get();
    GameObject* drag = dragTarget.Get();
    const bool wasDrag = dragging;
    // The state is reset before any handler runs: a handler that disables this system finds no
    // press in progress, and OnDisable does not end it a second time.
    pressTarget = nullptr;
    dragTarget = nullptr;
    dragging = false;
    if (target) Send(*target, Dispatch::Up, e);
    // A click needs a release that was neither cancelled nor a drag, over a graphic that leads to
    // the same handler object as the press. Releasing on another child of the same button still
    // clicks.
    if (target && !cancelled && !wasDrag && HandlerObjectFrom(hit, false) == target) Send(*target, Dispatch::Click, e);
    if (drag && wasDrag) Send(*drag, Dispatch::EndDrag, e);
}

// ---- Keys and the pad. ----

namespace {

bool PadDown(GamepadButton b) { return Input::GamepadConnected() && Input::GetGamepadButtonDown(b); }
bool PadUp(GamepadButton b) { return Input::GamepadConnected() && Input::GetGamepadButtonUp(b); }

}  // namespace

void EventSystem::ReadKeys() {
    if (!NavigationEnabled) return;
    // The focused button may have been disabled, covered or made non-navigable since the last
    // frame; it loses the focus before any key can act on it. The second branch clears a reference
    // that still holds a handle but no longer resolves to a button.
    if (Button* b = focused.Get(); b && !IsFocusable(*b)) {
        focused = nullptr;
        ApplyFocusLook(b);
    } else if (!b && focused.Handle() != ObjectHandle{}) {
        focused = nullptr;
    }

    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // While a swipe detector claims the left and right arrows they do not move the focus; the
    // D-pad still does.
    const bool horizontalArrows = !SwipeDetector::ClaimsHorizontalArrows();
    if (Input::GetKeyDown(KeyCode::Tab)) MoveFocusInOrder(shift ? -1 : 1);
    if (Input::GetKeyDown(KeyCode::UpArrow) || PadDown(GamepadButton::DpadUp)) MoveFocus({0.0f, 1.0f});
    if (Input::GetKeyDown(KeyCode::DownArrow) || PadDown(GamepadButton::DpadDown)) MoveFocus({0.0f, -1.0f});
    if ((horizontalArrows && Input::GetKeyDown(KeyCode::LeftArrow)) || PadDown(GamepadButton::DpadLeft))
        MoveFocus({-1.0f, 0.0f});
    if ((horizontalArrows && Input::GetKeyDown(KeyCode::RightArrow)) || PadDown(GamepadButton::DpadRight))
        MoveFocus({1.0f, 0.0f});

    const bool submitDown = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                            PadDown(GamepadButton::South);
    const bool submitUp =
        Input::GetKeyUp(KeyCode::Return) || Input::GetKeyUp(KeyCode::Space) || PadUp(GamepadButton::South);
    if (submitDown && InSubmitGrace()) {
        // Pressed as the screen changed: not meant for this screen's buttons. A player still
        // hammering the jump key is held off until the key rests for the grace.
        topmostSince = Time::RealTime();
    } else if (submitDown && !keyPressing && !pressing) {
        Button* b = focused.Get();
        if (b && focusVisible) {
            // Remembers the object that took the key down, so the release goes there even if the
            // focus moves in the meantime.
            keyPressing = true;
            keyPressTarget = &b->GetGameObject();
            PointerEvent e;
            e.PointerId = PointerEvent::KeysPointerId;
            e.PressTarget = &b->GetGameObject();
            if (RectTransform* rect = b->GetRectTransform()) e.Position = e.PressPosition = Centre(rect->ScreenBounds());
            // Kept for the release, which reports the position of the press even if the button has
            // moved.
            lastPosition = e.Position;
            Send(b->GetGameObject(), Dispatch::Down, e);
        } else {
            // The first key shows where the focus is before it presses anything.
            MoveFocusInOrder(0);
        }
    } else if (submitUp && keyPressing) {
        keyPressing = false;
        GameObject* target = keyPressTarget.Get();
        keyPressTarget = nullptr;
        if (target) {
            PointerEvent e;
            e.PointerId = PointerEvent::KeysPointerId;
            e.Position = e.PressPosition = lastPosition;
            e.PressTarget = target;
            Send(*target, Dispatch::Up, e);
            // The focus is read again after the Up event, whose handlers may have changed it.
            // Moving the focus away while the key is held therefore lifts the button without
            // clicking.
            Button* b = focused.Get();
            if (b && &b->GetGameObject() == target) Send(*target, Dispatch::Click, e);
        }
    }

    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back) || PadDown(GamepadButton::East)) Back();
}

void EventSystem::NewTopmost() {
    topmostSince = Time::RealTime();
    if (keyPressing) {
        // The key went down on the screen before: its button lifts, and nothing clicks.
        keyPressing = false;
        if (GameObject* target = keyPressTarget.Get()) {
            PointerEvent e;
            e.PointerId = PointerEvent::KeysPointerId;
            e.Position = e.PressPosition = lastPosition;
            e.PressTarget = target;
            Send(*target, Dispatch::Up, e);
        }
        keyPressTarget = nullptr;
    }
    // The new screen starts without a focus, so its first navigation key goes to the button marked
    // StartsFocus, or else to the first in reading order.
    Button* previous = focused.Get();
    focused = nullptr;
    focusVisible = false;
    ApplyFocusLook(previous);
}

bool EventSystem::InSubmitGrace() const {
    // A negative start time means no grace is running. The window includes its start and excludes
    // its end, and a clock reading before the start counts as outside.
    if (topmostSince < 0.0) return false;
    const double since = Time::RealTime() - topmostSince;
    return since >= 0.0 && since < SubmitGraceSeconds;
}

bool EventSystem::IsFocusable(const Button& button) const {
    if (!button.Navigable || !button.IsInteractable()) return false;
    const RectTransform* rect = button.GetRectTransform();
    if (!rect) return false;
    // Reachable by the pointer somewhere on its face: a few points across it, so that a label or
    // a picture on top of a big button does not hide it.
    const Rect2D bounds = rect->ScreenBounds();
    // The centre is tried first, then points a sixth of the way in from the sides: for a width of
    // 600 these are 300, 100 and 500. Each of the nine points must lead back to this button
    // through the normal hit test, so a button covered by a popup cannot take the focus.
    static constexpr std::array<float, 3> Steps{0.5f, 1.0f / 6.0f, 5.0f / 6.0f};
    for (float fy : Steps)
        for (float fx : Steps) {
            const glm::vec2 p{bounds.X + bounds.Width * fx, bounds.Y + bounds.Height * fy};
            if (rect->ContainsScreenPoint(p) && HandlerObjectAt(p) == &button.GetGameObject()) return true;
        }
    return false;
}

std::vector<Button*> EventSystem::FocusableButtons() const {
    std::vector<Button*> found;
    const UiSystem* ui = GetScene().FindSystem<UiSystem>();
    if (!ui) return found;
    for (Canvas* canvas : ui->Canvases())
        for (Button* b : canvas->GetGameObject().GetComponentsInChildren<Button>())
            if (IsFocusable(*b)) found.push_back(b);

    // Reading order: rows from the top, each row left to right. A button starts a new row when its
    // centre lies below the half-height of the row's first button.
    auto centreOf = [](const Button* b) { return Centre(b->GetRectTransform()->ScreenBounds()); };
    // Screen y grows upwards, so descending order puts the top first. The row search below needs
    // this order: the first centre under the limit ends the row.
    std::stable_sort(found.begin(), found.end(),
                     [&](const Button* a, const Button* b) { return centreOf(a).y > centreOf(b).y; });
    auto rowStart = found.begin();
    while (rowStart != found.end()) {
        const Rect2D first = (*rowStart)->GetRectTransform()->ScreenBounds();
        // A first button centred at 500 with a height of 100 gives a limit of 450: a centre at 460
        // stays in its row, one at 440 starts the next.
        const float limit = Centre(first).y - first.Height * 0.5f;
        auto rowEnd = std::find_if(rowStart, found.end(), [&](const Button* b) { return centreOf(b).y < limit; });
        // Takes at least one button per row, so the loop advances even if the first button fails
        // its own test, as a negative height would make it.
        if (rowEnd == rowStart) ++rowEnd;
        std::stable_sort(rowStart, rowEnd,
                         [&](const Button* a, const Button* b) { return centreOf(a).x < centreOf(b).x; });
        rowStart = rowEnd;
    }
    return found;
}

Button* EventSystem::FocusedButton() const { return focused.Get(); }

void EventSystem::SetFocus(Button* button) {
    Button* previous = focused.Get();
    // Changed before the look is applied, which compares the old button with the new one. Null
    // clears the focus and hides the ring.
    focused = button;
    focusVisible = button != nullptr;
    ApplyFocusLook(previous);
}

// A step of 0 shows the focus without moving it. Other steps go through the reading order and wrap
// at both ends.
void EventSystem::MoveFocusInOrder(int step) {
    const std::vector<Button*> order = FocusableButtons();
    if (order.empty()) return;
    Button* current = focused.Get();
    auto at = std::find(order.begin(), order.end(), current);
    if (!focusVisible || at == order.end()) {
        // The focus shows where it was (or where the screen starts it, or on the first button);
        // the key moves nothing yet.
        if (at == order.end()) {
            const auto start = std::find_if(order.begin(), order.end(), [](const Button* b) { return b->StartsFocus; });
            current = start != order.end() ? *start : order.front();
        }
        SetFocus(current);
        return;
    }
    const int n = static_cast<int>(order.size());
    const int index = static_cast<int>(at - order.begin());
    // The remainder of a negative number is negative in C++, hence the second step: with 4
    // buttons, going back from index 0 gives -1, then 3.
    SetFocus(order[static_cast<std::size_t>(((index + step) % n + n) % n)]);
}

void EventSystem::MoveFocus(const glm::vec2& direction) {
    const std::vector<Button*> candidates = FocusableButtons();
    if (candidates.empty()) return;
    Button* current = focused.Get();
    // With the focus hidden or lost there is no place to move from, so the key just shows it.
    if (!focusVisible || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        MoveFocusInOrder(0);
        return;
    }
    const glm::vec2 from = Centre(current->GetRectTransform()->ScreenBounds());
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : candidates) {
        if (b == current) continue;
        const glm::vec2 offset = Centre(b->GetRectTransform()->ScreenBounds()) - from;
        const float along = glm::dot(offset, direction);
        // Leaves out buttons behind, level with, or within a pixel of the current centre along the
        // direction; the rest are truly ahead.
        if (along <= 1.0f) continue;
        // Straight ahead beats a little closer but off to the side.
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // The lowest score wins, with sideways distance counted double: a button 100 ahead and 40
        // aside scores 180 and loses to one 150 straight ahead.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) SetFocus(best);
}

// The caller passes the button that had the focus before the change. If it is still the focused
// one, it is not switched off first but simply takes the current visibility.
void EventSystem::ApplyFocusLook(Button* previous) {
    Button* now = focused.Get();
    if (previous && previous != now) previous->SetFocused(false);
    if (now) now->SetFocused(focusVisible);
    PlaceFocusRing();
}

namespace {

/// A rounded ring, nine-sliced around whatever it frames, painted once: a white band between two
/// thin dark edges, so that it reads on the white store cells, the dark panels and the coloured
/// buttons alike, and never looks like the gold frame of an equipped cell.
std::shared_ptr<Texture> FocusRingTexture() {
    static const std::shared_ptr<Texture> ring = [] {
        constexpr int Size = 64;
        constexpr float Radius = 22.0f, Thickness = 11.0f, Edge = 2.5f;
        const Color dark = Color::FromHex(0x1b2440);
        auto texture = std::make_shared<Texture>("FocusRing", Size, Size, Color::Clear());
        // How much of a pixel at signed distance `d` lies in the band from `from` to `to`.
        auto band = [](float d, float from, float to) { return std::clamp(std::min(d - from, to - d) + 0.5f, 0.0f, 1.0f); };
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Distance to a rounded square's edge (negative inside), the ring lying just inside it.
                const glm::vec2 p(static_cast<float>(x) + 0.5f - Size * 0.5f, static_cast<float>(y) + 0.5f - Size * 0.5f);
                // Leaves a core reaching 32 - 22 - 2 = 8 pixels from the centre. Adding the radius
                // of 22 puts the straight edges at 30, two pixels inside the texture's border,
                // which leaves room for the soft edge.
                const glm::vec2 q = glm::abs(p) - glm::vec2(Size * 0.5f - Radius - 2.0f);
                const float edge = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - Radius;
                const float cover = band(edge, -Thickness, 0.0f);
                // The white runs from 8.5 to 2.5 pixels inside the edge, 6 of the ring's 11, with
                // 2.5 of dark on either side.
                const float white = band(edge, -Thickness + Edge, -Edge);
                Color c = Color::Lerp(dark, Color::White(), white);
                c.a = cover;
                texture->SetPixel(x, y, c);
            }
        return texture;
    }();
    return ring;
}

}  // namespace

void EventSystem::PlaceFocusRing() {
    Button* button = focused.Get();
    GameObject* ring = focusRing.Get();
    if (!button || !focusVisible) {
        // Hidden rather than destroyed, so the next focused button can reuse it.
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) {
        ring = &GetScene().CreateObject("Focus ring", &button->GetTransform());
        ring->SetLayer(button->GetGameObject().Layer());
        ring->AddComponent<RectTransform>();
        Image& image = ring->AddComponent<Image>();
        image.SetSprite(FocusRingTexture());
        image.SetType(Image::Type::Sliced);
        // The rounded corners end 24 pixels in, the margin of 2 plus the radius of 22, so a border
        // of 30 holds them whole and the stretched parts are straight.
        image.SetBorder(glm::vec4(30.0f));
        image.SetBorderScale(1.5f);
        // The ring reaches beyond the button, and as a raycast target it would take hits meant for
        // its neighbours and make them fail the focus test.
        image.SetRaycastTarget(false);
        focusRing = ring;
    }
    // The last of the button's children, so that it is drawn over its label and picture too.
    Transform& at = button->GetTransform();
    if (ring->GetTransform().Parent() != &at || at.Children().back() != &ring->GetTransform()) {
        // Detaching first makes the ring join again as the last child even when this button is
        // already its parent.
        ring->GetTransform().SetParent(nullptr, false);
        ring->GetTransform().SetParent(&at, false);
    }
    ring->GetTransform().SetLocalScale(glm::vec3(1.0f));
    ring->GetComponent<RectTransform>()->Stretch(glm::vec4(-18.0f));
    // Set on each placement, so a changed FocusRingColor shows the next time the ring is placed.
    ring->GetComponent<Image>()->SetColor(FocusRingColor);
    ring->SetActive(true);
}

// Plays a whole press in one call, without touching the focus or the press state. A button that is
// not interactable raises nothing, because its own handlers check that.
void EventSystem::PressButton(Button& button) {
    GameObject& target = button.GetGameObject();
    PointerEvent e;
    e.PointerId = PointerEvent::KeysPointerId;
    e.PressTarget = &target;
    if (RectTransform* rect = button.GetRectTransform()) e.Position = e.PressPosition = Centre(rect->ScreenBounds());
    Send(target, Dispatch::Down, e);
    Send(target, Dispatch::Up, e);
    Send(target, Dispatch::Click, e);
}

// ---- Back. ----

namespace {

struct BackEntry {
    int Token;
    EventSystem::BackHandler Handler;
};

std::vector<BackEntry>& BackHandlers() {
    static std::vector<BackEntry> handlers;
    return handlers;
}

// Tokens count up from 1 and are not reused after a removal, so a stale token cannot remove
// someone else's handler.
int nextBackToken = 1;

}  // namespace

int EventSystem::AddBackHandler(BackHandler handler) {
    const int token = nextBackToken++;
    BackHandlers().push_back({token, std::move(handler)});
    return token;
}

void EventSystem::RemoveBackHandler(int token) {
    std::erase_if(BackHandlers(), [token](const BackEntry& e) { return e.Token == token; });
}

void EventSystem::Back() {
    // Latest first; a handler may add or remove handlers, so take a copy of the list.
    const std::vector<BackEntry> handlers = BackHandlers();
    // The first handler to return true consumes the back and stops the search; empty handlers are
    // skipped. One added during this pass waits for the next back, and BackUnhandled is raised
    // when none accepts.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->Handler && it->Handler()) return;
    BackUnhandled.Raise();
}

}  // namespace Engine
