/*
 * Keeps one process-wide list of named sprites, each holding either a finished texture or a maker
 * that has yet to run. Both Register overloads turn away an empty argument and then go through
 * Add, which refuses a duplicate name. Find runs a pending maker on the first lookup and keeps the
 * result.
 */
#include "engine/render/SpriteLibrary.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Entry {
    std::string name;
    std::shared_ptr<Texture> sprite;
    SpriteLibrary::Maker make;
};

// Built on the first call, so registering from another file's static initialiser does not depend
// on initialisation order.
std::vector<Entry>& Sprites() {
    static std::vector<Entry> sprites;
    return sprites;
}

// Linear search by exact name. The pointer leads into the vector, so adding or clearing sprites
// can invalidate it.
Entry* Lookup(std::string_view name) {
    for (Entry& entry : Sprites())
        if (entry.name == name) return &entry;
    return nullptr;
}

bool Add(Entry entry) {
    if (Lookup(entry.name)) {
        Log::Error("Sprite \"{}\" is already registered", entry.name);
        return false;
    }
    Sprites().push_back(std::move(entry));
    return true;
}

} // namespace

bool SpriteLibrary::Register(std::string name, std::shared_ptr<Texture> sprite) {
    if (!sprite) {
        Log::Error("Sprite \"{}\" is empty", name);
        return false;
    }
    return Add({std::move(name), std::move(sprite), nullptr});
}

bool SpriteLibrary::Register(std::string name, Maker make) {
    if (!make) {
        Log::Error("Sprite \"{}\" has nothing to paint it", name);
        return false;
    }
    return Add({std::move(name), nullptr, std::move(make)});
}

std::shared_ptr<Texture> SpriteLibrary::Find(std::string_view name) {
    Entry* entry = Lookup(name);
    if (entry == nullptr) return nullptr;
    if (!entry->sprite && entry->make) {
        // Painted once: a maker that gives nothing is not asked again.
        entry->sprite = entry->make();
        entry->make = nullptr;
    }
    return entry->sprite;
}

bool SpriteLibrary::Has(std::string_view name) { return Lookup(name) != nullptr; }

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Sprites()) names.push_back(entry.name);
    return names;
}

void SpriteLibrary::Clear() { Sprites().clear(); }

} // namespace Engine
