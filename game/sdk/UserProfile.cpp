/*
 * Keeps attributes in a vector searched by name, so order is kept and names stay unique.
 */
#include "game/sdk/UserProfile.h"

#include <utility>

namespace Quorvane::Sdk {

void UserProfile::ApplyNumber(std::string name, double value) { Apply(std::move(name), value); }

void UserProfile::ApplyBoolean(std::string name, bool value) { Apply(std::move(name), value); }

// The pointer goes into the vector: applying a new name may move the elements and leave it
// dangling.
const UserProfile::Attribute* UserProfile::Find(const std::string& name) const {
    for (const Attribute& attribute : attributes)
        if (attribute.Name == name) return &attribute;
    return nullptr;
}

void UserProfile::Apply(std::string name, std::variant<double, bool> value) {
    for (Attribute& attribute : attributes) {
        if (attribute.Name == name) {
            // Replaces the type too: a number can become a boolean.
            attribute.Value = value;
            return;
        }
    }
    attributes.push_back({std::move(name), value});
}

}  // namespace Quorvane::Sdk
