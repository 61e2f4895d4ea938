/*
 * Applies changes to a material and counts them in its version. The setters for colour, texture,
 * offset, scale and shading return early on an equal value, so repeating a setting causes no
 * re-read.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {

Material::Material(std::string materialName, const Engine::Color& materialColor, Engine::Shading materialShading)
    : name(std::move(materialName)), color(materialColor), shading(materialShading) {}

void Material::AppendToName(std::string_view suffix) {
    name.append(suffix);
    ++version;
}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    // One past the larger of both versions, so the number is new to holders of either: version 3
    // assigned from version 7 becomes 8. Copying the other's number could match one already seen
    // here.
    const std::uint64_t next = std::max(version, other.version) + 1;
    name = other.name;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    shading = other.shading;
    version = next;
    return *this;
}

void Material::SetName(std::string value) { name = std::move(value); }

void Material::SetColor(const Engine::Color& value) {
    if (color == value) return;
    color = value;
    ++version;
}

void Material::SetMainTexture(std::shared_ptr<Texture> value) {
    // Compares pointers, so another Texture object counts as a change even with the same contents.
    if (mainTexture == value) return;
    mainTexture = std::move(value);
    ++version;
}

void Material::SetMainTextureOffset(const glm::vec2& value) {
    if (mainTextureOffset == value) return;
    mainTextureOffset = value;
    ++version;
}

void Material::SetMainTextureScale(const glm::vec2& value) {
    if (mainTextureScale == value) return;
    mainTextureScale = value;
    ++version;
}

void Material::SetShading(Engine::Shading value) {
    if (shading == value) return;
    shading = value;
    ++version;
}

} // namespace Engine
