#pragma once

#include <glm/glm.hpp>

namespace Engine {

class GameObject;

/// The properties an animation clip can key. Each has up to four channels:
///   LocalScale        x, y, z of the Transform's local scale
///   AnchoredPosition  x, y of the RectTransform's anchored position (canvas units)
///   CanvasGroupAlpha  the CanvasGroup's alpha (channel 0)
///   GraphicColor      r, g, b, a of the first Graphic's colour (Image or Text)
enum class AnimatedProperty { LocalScale = 0, AnchoredPosition = 1, CanvasGroupAlpha = 2, GraphicColor = 3 };

/// Reads and writes one animated property of an object, channels packed into a vec4.
/// Both return false when the object has no component carrying the property.
bool ReadAnimatedProperty(const GameObject& target, AnimatedProperty property, glm::vec4& value);
bool WriteAnimatedProperty(GameObject& target, AnimatedProperty property, const glm::vec4& value);

/// How many channels the property has (3 for the scale, 2 for a position, 1 for an alpha, 4 for a colour).
int AnimatedPropertyChannels(AnimatedProperty property);

/// "LocalScale", "AnchoredPosition", ... for log lines.
const char* AnimatedPropertyName(AnimatedProperty property);

}  // namespace Engine
