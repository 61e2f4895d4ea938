#pragma once

namespace Engine {

/// A rectangle on the screen in pixels, from its bottom-left corner, y up (as Input reports touches).
struct Rect2D {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    float XMax() const { return X + Width; }
    float YMax() const { return Y + Height; }
    /// Inclusive of the lower edges, exclusive of the upper ones, so that two rectangles side by
    /// side never both hold a point.
    bool Contains(float px, float py) const { return px >= X && py >= Y && px < X + Width && py < Y + Height; }
    friend bool operator==(const Rect2D&, const Rect2D&) = default;
};

} // namespace Engine
