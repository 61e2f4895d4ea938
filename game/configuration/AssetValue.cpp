/*
 * Parses JSON asset text under strict limits and hands out its values one at a time, each checked
 * for kind and range before a caller gets it. Text from ReadFile goes through Parse, Root wraps
 * the resulting document, and AsObject, Field and AsArray step down to children that inherit the
 * file name, the path so far and the secret flag. The wrappers only point into the document, so it
 * must outlive them. A failed check throws ConfigError, and Finish belongs after the last Field
 * call on an object.
 */
#include "game/configuration/AssetValue.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "game/configuration/ConfigError.h"

namespace Quorvane::Configuration {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MaxShownValueLength = 60;

std::string Shown(const Json& value) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw from inside the building of an error message.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > MaxShownValueLength) text = text.substr(0, MaxShownValueLength) + "...";
    return text;
}

// JSON pointers use "/" as separator and "~" as escape mark, so a key holding either is rewritten:
// "a/b~c" becomes "a~1b~0c".
std::string EscapePointerToken(std::string_view key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') escaped += "~0";
        else if (c == '/') escaped += "~1";
        else escaped += c;
    }
    return escaped;
}

// A bound equal to the type's own limit counts as not given and is left out of the text. The last
// line assumes that a maximum was given, which holds because callers come here only after a value
// broke a bound.
template <typename T>
std::string RangeText(T min, T max, T lowest, T highest) {
    if (min != lowest && max != highest) return fmt::format("must be from {} to {}", min, max);
    if (min != lowest) return fmt::format("must be at least {}", min);
    return fmt::format("must be at most {}", max);
}

bool IsInteger(const Json& v) { return v.is_number_integer(); }
bool IsNumber(const Json& v) { return v.is_number(); }
bool IsString(const Json& v) { return v.is_string(); }
bool IsArray(const Json& v) { return v.is_array(); }
bool IsObject(const Json& v) { return v.is_object(); }

// The library's message for a syntax error, without its "[json.exception...] " tag and without the
// "last read" text it quotes: that text comes from the file, and a settings file holds values that
// must never be written out.
std::string ParseErrorText(const Json::parse_error& error) {
    std::string text = error.what();
    if (auto end = text.find("] "); text.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        text = text.substr(end + 2);
    if (auto quoted = text.find("; last read:"); quoted != std::string::npos) text = text.substr(0, quoted);
    return text;
}

// Where the parser stands, as a JSON pointer, so that an error found while reading (a number too
// large, a nesting too deep) names the field it is in.
class ParsePosition {
public:
    // A container (object or array) opens inside the current one.
    void Open(bool isArray) { levels.push_back({isArray, {}, 0}); }
    // The container that closes is itself a finished value of its parent, so the parent's index
    // moves on too.
    void Close() {
        levels.pop_back();
        ValueDone();
    }
    void Key(std::string key) { levels.back().key = std::move(key); }
    // Only arrays count. After the first entry of [1, 1e999] the index is 1, so an error in the
    // second is reported at "/1". In an object the next Key call renames the position instead.
    void ValueDone() {
        if (!levels.empty() && levels.back().isArray) ++levels.back().index;
    }
    std::size_t Depth() const { return levels.size(); }
    // The pointer of the value being read now: the open containers and the key or index in each.
    std::string Pointer() const {
        std::string pointer;
        for (const Level& level : levels)
            pointer += "/" + (level.isArray ? std::to_string(level.index) : EscapePointerToken(level.key));
        return pointer.empty() ? "/" : pointer;
    }
    // The pointer of the innermost open container.
    std::string ContainerPointer() const {
        std::string pointer;
        // The innermost level is skipped because its key or index points at something inside the
        // container, not at the container itself.
        for (std::size_t i = 0; i + 1 < levels.size(); ++i)
            pointer += "/" + (levels[i].isArray ? std::to_string(levels[i].index) : EscapePointerToken(levels[i].key));
        return pointer.empty() ? "/" : pointer;
    }

private:
    struct Level {
        bool isArray;
        std::string key;
        std::size_t index;
    };
    std::vector<Level> levels;
};

}  // namespace

AssetValue AssetValue::Root(const Json& document, std::string fileName) {
    return AssetValue(&document, "/", std::make_shared<const std::string>(std::move(fileName)), false);
}

Json AssetValue::Parse(std::string_view text, const std::string& fileName) {
    if (text.size() > MaxFileBytes)
        throw ConfigError(fmt::format("{}: / is {} bytes long (must be at most {})", fileName, text.size(), MaxFileBytes));
    // One set of keys for each open object, innermost last. Arrays add none, so {"a": {"a": 1}}
    // passes while {"a": 1, "a": 2} is refused.
    std::vector<std::set<std::string>> openObjects;
    ParsePosition position;
    auto check = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Opened before the depth check, so the new container is counted: the 64th level
            // passes and the 65th throws.
            position.Open(event == Json::parse_event_t::array_start);
            if (event == Json::parse_event_t::object_start) openObjects.emplace_back();
            // Checked while reading: copying, writing out or freeing a deeper tree recurses once
            // per level and would run out of stack long before the parser does.
            if (position.Depth() > MaxDepth)
                throw ConfigError(fmt::format("{}: {} is nested deeper than {} levels", fileName,
                                              position.ContainerPointer(), MaxDepth));
            break;
        case Json::parse_event_t::object_end:
            openObjects.pop_back();
            position.Close();
            break;
        case Json::parse_event_t::array_end:
            position.Close();
            break;
        case Json::parse_event_t::key: {
            std::string key = parsed.get<std::string>();
            if (!openObjects.back().insert(key).second)
                // The library would keep the last of the two silently.
                throw ConfigError(fmt::format("{}: the key \"{}\" appears twice in one object", fileName, key));
            // The key is moved only after the duplicate check, whose message still needs it.
            position.Key(std::move(key));
            break;
        }
        case Json::parse_event_t::value:
            position.ValueDone();
            break;
        }
        // Returning false would make the library drop the value from the document.
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const Json::parse_error& error) {
        throw ConfigError(fmt::format("{}: not valid JSON ({})", fileName, ParseErrorText(error)));
    } catch (const Json::out_of_range&) {
        // A number beyond the range of a double ("1e999"): the field is the one being read.
        throw ConfigError(fmt::format("{}: {} holds a number too large to read", fileName, position.Pointer()));
    } catch (const Json::exception&) {
        throw ConfigError(fmt::format("{}: {} cannot be read", fileName, position.Pointer()));
    }
}

std::string AssetValue::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // errno is copied first, before building the message can overwrite it.
        const std::error_code reason(errno, std::generic_category());
        throw ConfigError(fmt::format("{}: cannot read \"{}\" ({})", file.filename().string(), file.string(),
                                      reason.message()));
    }
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(file, sizeError);
    // Checked before reading so that an oversized file is never loaded into memory. If the size
    // cannot be found out, reading goes ahead and the same limit in Parse applies.
    if (!sizeError && bytes > MaxFileBytes)
        throw ConfigError(fmt::format("{}: / is {} bytes long (must be at most {})", file.filename().string(), bytes,
                                      MaxFileBytes));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ConfigError(fmt::format("{}: cannot read \"{}\"", file.filename().string(), file.string()));
    return text.str();
}

AssetValue AssetValue::Secret() const {
    // Works on a copy, so the original still shows its value. Children taken from the copy are
    // secret as well, since Child passes the flag on.
    AssetValue copy = *this;
    copy.secret = true;
    return copy;
}

AssetValue AssetValue::Child(std::string_view key, const Json* child) const {
    // The root's path is "/", which is replaced by nothing here so that its field reads
    // "/fieldSize" and not "//fieldSize".
    std::string childPath = (path == "/" ? std::string() : path) + "/" + EscapePointerToken(key);
    return AssetValue(child, std::move(childPath), fileName, secret);
}

void AssetValue::Fail(std::string_view reason) const {
    // An absent value has nothing to print, and Shown would dereference the null pointer.
    if (value == nullptr || secret) throw ConfigError(fmt::format("{}: {} ({})", *fileName, path, reason));
    throw ConfigError(fmt::format("{}: {} = {} ({})", *fileName, path, Shown(*value), reason));
}

const Json& AssetValue::Require(bool (*isKind)(const Json&), std::string_view expected) const {
    // Absence is tested first because the kind checks need a value to look at; it also gets a
    // message of its own, apart from the wrong-kind one.
    if (value == nullptr) throw ConfigError(fmt::format("{}: {} is missing (expected {})", *fileName, path, expected));
    if (!isKind(*value)) Fail(fmt::format("expected {}", expected));
    return *value;
}

std::int32_t AssetValue::AsInt(std::int32_t min, std::int32_t max) const {
    const Json& v = Require(IsInteger, "an integer");
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type against the one limit it can break. Converting first would wrap
    // 3000000000 to -1294967296, which could then pass the range check.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min();
    if (!fits) Fail("expected a 32-bit integer");
    const auto result = v.get<std::int32_t>();
    if (result < min || result > max)
        Fail(RangeText(min, max, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return result;
}

std::uint32_t AssetValue::AsUInt32() const {
    const Json& v = Require(IsInteger, "an integer");
    // A negative number is stored as signed and fails the first test, so it is never converted to
    // a large positive one.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        Fail(fmt::format("must be from 0 to {}", std::numeric_limits<std::uint32_t>::max()));
    return v.get<std::uint32_t>();
}

float AssetValue::AsFloat(float min, float max) const {
    const double number = Require(IsNumber, "a number").get<double>();
    // The test is made on the double because converting one beyond float's range, such as 1e39, is
    // undefined behaviour.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        Fail("expected a number that fits a float");
    const auto result = static_cast<float>(number);
    // The bounds are compared after rounding to float: 0.1 in a file meets a minimum of 0.1f,
    // although the double 0.1 is slightly below it.
    if (result < min || result > max)
        Fail(RangeText(min, max, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()));
    return result;
}

float AssetValue::AsPositiveFloat() const {
    const float result = AsFloat();
    // A tiny number such as 1e-60 is above 0 in the file but rounds to 0 as a float, and is
    // refused here too.
    if (!(result > 0.0f)) Fail("must be greater than 0");
    return result;
}

std::string AssetValue::AsString() const { return Require(IsString, "a text").get<std::string>(); }

std::string AssetValue::AsNonEmptyString() const {
    std::string text = AsString();
    if (text.empty()) Fail("must not be empty");
    return text;
}

std::string AssetValue::AsString(const std::function<bool(std::string_view)>& accepts, std::string_view expected) const {
    std::string text = AsString();
    if (!accepts(text)) Fail(fmt::format("expected {}", expected));
    return text;
}

std::string AssetValue::AsWebAddress(Scheme scheme) const {
    const char* expected = scheme == Scheme::Http    ? "an http:// web address"
                           : scheme == Scheme::Https ? "an https:// web address"
                                                     : "an http:// or https:// web address";
    std::string text = AsString();
    std::string_view rest;
    // The prefix must match in lower case. What follows it, 7 or 8 characters in, goes to `rest`;
    // Fail does not return, so `rest` is set whenever the checks below run.
    if (scheme != Scheme::Https && text.rfind("http://", 0) == 0) rest = std::string_view(text).substr(7);
    else if (scheme != Scheme::Http && text.rfind("https://", 0) == 0) rest = std::string_view(text).substr(8);
    else Fail(fmt::format("expected {}", expected));
    bool clean = !rest.empty() && rest.front() != '/';
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
    // text would be taken for control characters.
    for (char c : text) clean = clean && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
    if (!clean) Fail(fmt::format("expected {} with a host and no spaces", expected));
    return text;
}

glm::vec2 AssetValue::AsVector2(float min) const {
    const Json& v = Require(IsArray, "[x, y]");
    if (v.size() != 2) Fail("expected [x, y]");
    // The size is checked before indexing. Going through Child gives each number its own path, so
    // a bad y is reported at ".../1".
    return {Child("0", &v[0]).AsFloat(min), Child("1", &v[1]).AsFloat(min)};
}

glm::vec3 AssetValue::AsVector3() const {
    const Json& v = Require(IsArray, "[x, y, z]");
    if (v.size() != 3) Fail("expected [x, y, z]");
    return {Child("0", &v[0]).AsFloat(), Child("1", &v[1]).AsFloat(), Child("2", &v[2]).AsFloat()};
}

glm::vec4 AssetValue::AsColor() const {
    const Json& v = Require(IsArray, "[r, g, b, a]");
    if (v.size() != 4) Fail("expected [r, g, b, a]");
    glm::vec4 colour;
    // Components outside 0 to 1 are refused, not clamped, so colours written as 0 to 255 stop the
    // load.
    for (int i = 0; i < 4; ++i) colour[i] = Child(std::to_string(i), &v[static_cast<std::size_t>(i)]).AsFloat(0.0f, 1.0f);
    return colour;
}

Engine::Curve AssetValue::AsCurve() const {
    std::vector<Engine::Keyframe> keys;
    for (const AssetValue& entry : AsArray(1)) {
        AssetObject key = entry.AsObject();
        Engine::Keyframe frame;
        frame.time = key.Field("time").AsFloat();
        frame.value = key.Field("value").AsFloat();
        frame.inTangent = key.Field("inTangent").AsFloat();
        frame.outTangent = key.Field("outTangent").AsFloat();
        // Runs once all four fields are taken; any earlier, the ones still to come would count as
        // unknown.
        key.Finish();
        keys.push_back(frame);
    }
    return Engine::Curve(std::move(keys));
}

AssetObject AssetValue::AsObject() const {
    // AssetObject reads its value without a null check and relies on this call for it.
    Require(IsObject, "an object");
    return AssetObject(*this);
}

std::vector<AssetValue> AssetValue::AsArray(std::size_t minCount) const {
    const Json& v = Require(IsArray, "a list");
    if (v.size() < minCount) Fail(fmt::format("must hold at least {} entr{}", minCount, minCount == 1 ? "y" : "ies"));
    std::vector<AssetValue> entries;
    entries.reserve(v.size());
    // Entries point at the elements inside the document; nothing of the JSON is copied.
    for (std::size_t i = 0; i < v.size(); ++i) entries.push_back(Child(std::to_string(i), &v[i]));
    return entries;
}

AssetValue AssetObject::Field(std::string_view key) {
    // Noted even when the key is absent, so asking for an optional field is enough to make it
    // known to Finish.
    taken.emplace(key);
    const Json& object = *self.value;
    auto it = object.find(key);
    return self.Child(key, it == object.end() ? nullptr : &*it);
}

void AssetObject::Finish() const {
    for (const auto& [key, field] : self.value->items()) {
        if (!taken.contains(key)) {
            // Made only to get the escaped path. It carries no value, so the message names the
            // stray key without showing what it holds.
            const AssetValue stray = self.Child(key, nullptr);
            throw ConfigError(fmt::format("{}: {} is not a known field", *self.fileName, stray.path));
        }
    }
}

}  // namespace Quorvane::Configuration
