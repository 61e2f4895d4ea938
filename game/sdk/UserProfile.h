#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Quorvane::Sdk {

/// A set of user-profile attributes for the analytics SDK stand-in: custom number and boolean
/// attributes by name, kept in the order they were first applied.
class UserProfile {
public:
    struct Attribute {
        std::string Name;
        std::variant<double, bool> Value;

        friend bool operator==(const Attribute&, const Attribute&) = default;
    };

    /// Sets a number attribute (a later value for the same name replaces the earlier one).
    void ApplyNumber(std::string name, double value);
    void ApplyBoolean(std::string name, bool value);

    const std::vector<Attribute>& Attributes() const { return attributes; }
    /// The attribute with this name, or nullptr.
    const Attribute* Find(const std::string& name) const;

private:
    void Apply(std::string name, std::variant<double, bool> value);

    std::vector<Attribute> attributes;
};

}  // namespace Quorvane::Sdk
