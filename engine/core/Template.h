#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

/// A named recipe that builds an object tree: what an editor would save as a prefab. The build
/// function receives the root (already named after the template) and adds components and
/// children to it. The name is the template's identity wherever the game stores names.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder build) : name(std::move(name)), build(std::move(build)) {}

    const std::string& Name() const { return name; }
    void Build(GameObject& root) const { build(root); }

private:
    std::string name;
    Builder build;
};

using TemplatePtr = std::shared_ptr<const Template>;

/// Every template the game's content registers, by name. Registration order is kept.
class TemplateLibrary {
public:
    /// Adds a template; a second template with the same name is refused (returns false and logs).
    static bool Register(TemplatePtr t);
    static TemplatePtr Make(std::string name, Template::Builder build);
    /// The template with this name, or nullptr.
    static TemplatePtr Find(std::string_view name);
    static const std::vector<TemplatePtr>& All();
    /// Forgets every template (for tests).
    static void Clear();
};

} // namespace Engine
