#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/Curve.h"

namespace Quorvane::Configuration {

class AssetObject;

/// One value of an asset file (tuning or settings) at a JSON path, read with a check. Every
/// `As...` either returns the value or throws ConfigError with the file name, the path and what
/// was expected: `game_config.json: /fieldSize = 0 (must be at least 1)`. A value marked secret
/// never appears in a message (only its path does).
class AssetValue {
public:
    /// Which kinds of web address `AsWebAddress` accepts.
    enum class Scheme { Http, Https, HttpOrHttps };

    /// The whole document of `fileName` (the name that messages carry).
    static AssetValue Root(const nlohmann::ordered_json& document, std::string fileName);
    /// The deepest nesting of objects and arrays an asset file may have.
    static constexpr std::size_t MaxDepth = 64;
    /// The longest asset file read, in bytes.
    static constexpr std::size_t MaxFileBytes = 4u << 20;

    /// Parses `text` as the document of `fileName`, refusing a key given twice in one object, a
    /// nesting deeper than `MaxDepth`, a text longer than `MaxFileBytes` and a number no double
    /// holds. Throws ConfigError naming the file and the JSON path; a message never quotes the
    /// text of the file (a settings file holds secrets).
    static nlohmann::ordered_json Parse(std::string_view text, const std::string& fileName);
    /// The whole content of `file`; throws ConfigError naming it when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& file);

    /// The JSON pointer of the value, "/" for the document itself.
    const std::string& Path() const { return path; }
    bool IsPresent() const { return value != nullptr; }
    /// This value, shown in messages by its path only.
    AssetValue Secret() const;

    std::int32_t AsInt(std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                       std::int32_t max = std::numeric_limits<std::int32_t>::max()) const;
    std::uint32_t AsUInt32() const;
    /// A finite number within [min, max] (integers are accepted too).
    float AsFloat(float min = std::numeric_limits<float>::lowest(), float max = std::numeric_limits<float>::max()) const;
    /// A finite number above 0.
    float AsPositiveFloat() const;
    std::string AsString() const;
    std::string AsNonEmptyString() const;
    /// A text that `accepts` allows; `expected` says what that is ("16 lowercase hexadecimal digits").
    std::string AsString(const std::function<bool(std::string_view)>& accepts, std::string_view expected) const;
    /// An absolute web address with a host, without spaces or control characters.
    std::string AsWebAddress(Scheme scheme = Scheme::HttpOrHttps) const;
    /// [x, y]
    glm::vec2 AsVector2(float min = std::numeric_limits<float>::lowest()) const;
    /// [x, y, z]
    glm::vec3 AsVector3() const;
    /// [r, g, b, a], each from 0 to 1.
    glm::vec4 AsColor() const;
    /// A list of at least one key, each {"time", "value", "inTangent", "outTangent"}.
    Engine::Curve AsCurve() const;
    AssetObject AsObject() const;
    std::vector<AssetValue> AsArray(std::size_t minCount = 0) const;

    /// Throws ConfigError: "file: path = value (reason)" ("file: path (reason)" when secret or
    /// absent).
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    friend class AssetObject;

    AssetValue(const nlohmann::ordered_json* value, std::string path, std::shared_ptr<const std::string> fileName,
               bool secret)
        : value(value), path(std::move(path)), fileName(std::move(fileName)), secret(secret) {}
    AssetValue Child(std::string_view key, const nlohmann::ordered_json* child) const;
    /// Fails unless present and of the kind `isKind` accepts.
    const nlohmann::ordered_json& Require(bool (*isKind)(const nlohmann::ordered_json&), std::string_view expected) const;

    const nlohmann::ordered_json* value;
    std::string path;
    std::shared_ptr<const std::string> fileName;
    bool secret;
};

/// A JSON object of an asset file. Each field is taken with `Field`; `Finish` then refuses any key
/// that was never taken, so a misspelt or stray key stops the load instead of being ignored.
class AssetObject {
public:
    /// The field `key` (which may be absent: the `As...` call reports that).
    AssetValue Field(std::string_view key);
    /// Throws ConfigError for the first key (in file order) that `Field` never asked for.
    void Finish() const;
    const AssetValue& Value() const { return self; }

private:
    friend class AssetValue;
    explicit AssetObject(AssetValue self) : self(std::move(self)) {}

    AssetValue self;
    std::set<std::string, std::less<>> taken;
};

}  // namespace Quorvane::Configuration
