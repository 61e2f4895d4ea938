#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class RenderWorld;

enum class TextAnchor { Center, Bottom, Top };

/// Text in the world at its object's position, turned to face the camera (name plates over cars).
/// The text is UTF-8 and may mix scripts; the backend picks fonts per run of characters.
class TextLabel : public Component {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string value);
    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value);
    /// Height of a line of text in world units.
    float Size() const { return sizeWorldUnits; }
    void SetSize(float worldUnits);
    /// Which part of the text sits on the object's position.
    TextAnchor Anchor() const { return anchor; }
    void SetAnchor(TextAnchor value);
    /// Turned towards the camera every frame (true), or lying in the object's own xy plane.
    bool FaceCamera() const { return faceCamera; }
    void SetFaceCamera(bool value) { faceCamera = value; }

    /// Grows by one with every change of text, colour, size or anchor, so a backend renders the
    /// text image again only after a change.
    std::uint64_t Version() const { return version; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::string text;
    Engine::Color color = Engine::Color::White();
    float sizeWorldUnits = 0.5f;
    TextAnchor anchor = TextAnchor::Center;
    bool faceCamera = true;
    std::uint64_t version = 1;
    RenderWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
