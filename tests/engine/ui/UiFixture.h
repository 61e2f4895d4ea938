#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

/// A scene with one canvas on a screen of the given size; glyphs measured with the atlas's fixed
/// proportions (no fonts), so layouts are exact.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>();
        GlyphAtlas::Shared().Reset();
    }
    void TearDown() override {
        app.reset();
        Input::Reset();
    }
    Scene& GetScene() { return app->GetScene(); }
    Canvas& MakeCanvas(glm::vec2 screen, glm::vec2 reference = {1080, 1920}, float match = 0.5f) {
        Input::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameObject& root = GetScene().CreateObject("Canvas");
        return UiBuilder::MakeCanvas(root, reference, match);
    }
    const UiDrawList& Draw() {
        UiSystem& ui = GetScene().System<UiSystem>();
        ui.PreRender();
        return ui.DrawList();
    }

    std::unique_ptr<Application> app;
};

} // namespace Engine
