#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace Engine {

/// How the backend shades a material.
enum class Shading {
    /// Lit by the scene's directional light and ambient colour, with fog; opaque.
    Lit,
    /// Colour times texture, with fog; opaque.
    Unlit,
    /// Alpha-blended, not lit (particles, fades).
    Transparent,
    /// Added onto what is behind, not lit (glows, sparks).
    Additive,
};

/// What a surface looks like: a colour, a main texture with an offset and scale, a shading mode.
/// A plain value: copying makes an independent material (a renderer's private copy is one).
/// Every change bumps `Version()`, so a backend re-reads it only after a change.
class Material {
public:
    explicit Material(std::string name = "Material", const Engine::Color& color = Engine::Color::White(),
                      Engine::Shading shading = Engine::Shading::Lit);
    Material(const Material& other) = default;
    /// Takes every setting of `other`; the version moves forward, never back.
    Material& operator=(const Material& other);

    const std::string& Name() const { return name; }
    void SetName(std::string value);
    /// Appends to the name in place (no new string when the old one has room).
    void AppendToName(std::string_view suffix);

    /// Multiplies the texture.
    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value);

    /// May be null: then the colour alone is drawn.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> value);
    /// Added to the texture coordinates after scaling (in texture units; the texture wraps).
    glm::vec2 MainTextureOffset() const { return mainTextureOffset; }
    void SetMainTextureOffset(const glm::vec2& value);
    glm::vec2 MainTextureScale() const { return mainTextureScale; }
    void SetMainTextureScale(const glm::vec2& value);

    Engine::Shading Shading() const { return shading; }
    void SetShading(Engine::Shading value);
    /// Drawn after opaque geometry, sorted back to front (Transparent and Additive).
    bool IsTransparent() const { return shading == Engine::Shading::Transparent || shading == Engine::Shading::Additive; }

    /// Grows by one with every change.
    std::uint64_t Version() const { return version; }

private:
    std::string name;
    Engine::Color color;
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    Engine::Shading shading;
    std::uint64_t version = 1;
};

} // namespace Engine
