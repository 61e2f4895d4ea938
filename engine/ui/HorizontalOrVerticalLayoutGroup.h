#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Children in a row (`HorizontalLayoutGroup`) or a column (`VerticalLayoutGroup`), `Spacing`
/// canvas units apart. Along the row each child takes its preferred size; room left over goes to
/// children with a flexible size (all of them alike with force-expand), or else shifts the row by
/// the child alignment. With child-control on an axis the group sets the children's sizes on it
/// (across the row: the whole row's height with force-expand, else their preferred size);
/// without it children keep their own sizes and only their places are set.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    bool ChildControlWidth() const { return control[0]; }
    void SetChildControlWidth(bool value) { control[0] = value; }
    bool ChildControlHeight() const { return control[1]; }
    void SetChildControlHeight(bool value) { control[1] = value; }
    bool ChildForceExpandWidth() const { return expand[0]; }
    void SetChildForceExpandWidth(bool value) { expand[0] = value; }
    bool ChildForceExpandHeight() const { return expand[1]; }
    void SetChildForceExpandHeight(bool value) { expand[1] = value; }

    float PreferredSize(int axis) override;
    void LayoutChildren() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : axis(mainAxis) {}

private:
    template <typename F>
    void ForEachChild(F&& f);

    int axis;
    float spacing = 0.0f;
    bool control[2]{false, false};
    bool expand[2]{true, true};
};

/// Children left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

/// Children top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

} // namespace Engine
