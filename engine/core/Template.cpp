/*
 * Keeps the registered templates in one list that is searched name by name; registering makes that
 * search first, so a name is listed at most once.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::vector<TemplatePtr>& Registry() {
    // Made on the first call, so static initialisers in other files can already register
    // templates.
    static std::vector<TemplatePtr> all;
    return all;
}

} // namespace

bool TemplateLibrary::Register(TemplatePtr t) {
    if (!t) return false;
    if (Find(t->Name())) {
        Log::Error("Template \"{}\" is registered twice", t->Name());
        return false;
    }
    Registry().push_back(std::move(t));
    return true;
}

TemplatePtr TemplateLibrary::Make(std::string name, Template::Builder build) {
    // A duplicate that Register refuses is still returned here, while Find keeps giving the first
    // one.
    auto t = std::make_shared<const Template>(std::move(name), std::move(build));
    Register(t);
    return t;
}

TemplatePtr TemplateLibrary::Find(std::string_view name) {
    for (auto& t : Registry())
        if (t->Name() == name) return t;
    return nullptr;
}

const std::vector<TemplatePtr>& TemplateLibrary::All() { return Registry(); }

void TemplateLibrary::Clear() { Registry().clear(); }

} // namespace Engine
