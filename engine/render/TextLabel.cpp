/*
 * Keeps a label's appearance and its place in the scene's RenderWorld list; setters skip equal
 * values, so the version moves only on a real change.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void TextLabel::SetText(std::string value) {
    if (text == value) return;
    text = std::move(value);
    ++version;
}

void TextLabel::SetColor(const Engine::Color& value) {
    if (color == value) return;
    color = value;
    ++version;
}

void TextLabel::SetSize(float worldUnits) {
    if (sizeWorldUnits == worldUnits) return;
    sizeWorldUnits = worldUnits;
    ++version;
}

void TextLabel::SetAnchor(TextAnchor value) {
    if (anchor == value) return;
    anchor = value;
    ++version;
}

void TextLabel::OnEnable() {
    world = &GetScene().System<RenderWorld>();
    world->Join(world->labels, *this, worldSlot);
}

void TextLabel::OnDisable() {
    // The world pointer is null before the first enable and after the world has detached its
    // labels.
    if (world) world->Leave(world->labels, worldSlot);
}

} // namespace Engine
