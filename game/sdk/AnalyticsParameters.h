#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvane::Sdk {

/// One event parameter's value: a 32-bit integer, a boolean, a double or a text.
using AnalyticsValue = std::variant<std::int32_t, bool, double, std::string>;

/// The parameters of one analytics event: names to values, each name once, kept in the order
/// they were first set (the order the event's JSON line shows them in).
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    /// Sets `name`; a name already present keeps its place and takes the new value.
    void Set(std::string_view name, AnalyticsValue value) {
        for (Entry& entry : entries) {
            if (entry.first == name) {
                entry.second = std::move(value);
                return;
            }
        }
        entries.emplace_back(std::string(name), std::move(value));
    }
    /// The value of `name`, or nullptr.
    const AnalyticsValue* Find(std::string_view name) const {
        for (const Entry& entry : entries)
            if (entry.first == name) return &entry.second;
        return nullptr;
    }
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }
    const std::vector<Entry>& Entries() const { return entries; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

private:
    std::vector<Entry> entries;
};

}  // namespace Quorvane::Sdk
