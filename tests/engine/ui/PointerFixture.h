#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

namespace Engine {

/// Writes "name:down", "name:up", "name:click", "name:begin-drag", ... into a shared journal.
class PointerJournal : public Component, public PointerHandler {
public:
    std::vector<std::string>* journal = nullptr;
    bool drags = false;

    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begin-drag"); }
    void OnDrag(const PointerEvent&) override {
        if (journal->empty() || journal->back() != GetGameObject().Name() + ":drag") Note("drag");
    }
    void OnEndDrag(const PointerEvent&) override { Note("end-drag"); }
    bool HandlesDrag() const override { return drags; }

private:
    void Note(const char* what) { journal->push_back(GetGameObject().Name() + ":" + what); }
};

/// A 1080 x 1920 screen with one canvas at scale 1 (a canvas unit is a pixel) and an event system;
/// 160 dpi, so the drag threshold of 0.1 inch is 16 pixels. Fingers go down and up through Input,
/// one frame each, as a player's would.
class PointerFixture : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas({1080, 1920}, {1080, 1920});
        Input::SetScreenDpi(160.0f);
        events = &GetScene().CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    /// A plain image of `size` centred at `centre` (pixels) under `parent`, with a journal.
    Image& Widget(GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size, bool journal = true) {
        RectTransform& rect = UiBuilder::Child(parent, name);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition(centre - ParentOrigin(parent));
        rect.SetSizeDelta(size);
        Image& image = rect.GetGameObject().AddComponent<Image>();
        if (journal) rect.GetGameObject().AddComponent<PointerJournal>().journal = &log;
        return image;
    }
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        Image& image = Widget(parent, name, centre, size, false);
        return image.GetGameObject().AddComponent<Button>();
    }

    void Down(glm::vec2 at, int finger = 0) {
        Input::InjectTouch(finger, TouchEvent::Down, at);
        app->RunFrame();
    }
    void Move(glm::vec2 to, int finger = 0) {
        Input::InjectTouch(finger, TouchEvent::Move, to);
        app->RunFrame();
    }
    void Up(glm::vec2 at, int finger = 0) {
        Input::InjectTouch(finger, TouchEvent::Up, at);
        app->RunFrame();
    }
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
    }
    void Key(KeyCode key) {
        Input::InjectKey(key, true);
        app->RunFrame();
        Input::InjectKey(key, false);
        app->RunFrame();
    }

    Scene& TheScene() { return GetScene(); }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    std::vector<std::string> log;

private:
    /// Where the bottom-left corner of `parent`'s rect is on the screen (children are placed from it).
    glm::vec2 ParentOrigin(GameObject& parent) {
        auto* rect = parent.GetComponent<RectTransform>();
        if (!rect || parent.GetComponent<Canvas>()) return {0, 0};
        const Rect2D bounds = rect->ScreenBounds();
        return {bounds.X, bounds.Y};
    }
};

}  // namespace Engine
