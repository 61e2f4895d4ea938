#include "engine/render/SpriteLibrary.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& Sprites() {
    static std::vector<std::pair<std::string, std::shared_ptr<Texture>>> sprites;
    return sprites;
}

} // namespace

bool SpriteLibrary::Register(std::string name, std::shared_ptr<Texture> sprite) {
    if (!sprite) {
        Log::Error("Sprite \"{}\" is empty", name);
        return false;
    }
    if (Find(name)) {
        Log::Error("Sprite \"{}\" is already registered", name);
        return false;
    }
    Sprites().emplace_back(std::move(name), std::move(sprite));
    return true;
}

std::shared_ptr<Texture> SpriteLibrary::Find(std::string_view name) {
    for (const auto& [key, sprite] : Sprites())
        if (key == name) return sprite;
    return nullptr;
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Sprites()) names.push_back(entry.first);
    return names;
}

void SpriteLibrary::Clear() { Sprites().clear(); }

} // namespace Engine
