#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class PreferenceStore;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::Common {

/// Turns the profile into one compact JSON text and back, and keeps it in the preference store
/// under "PlayerData".
class Prefs {
public:
    static constexpr std::string_view PlayerDataKey = "PlayerData";
    /// A stored profile that cannot be read is moved to this key with ".1", ".2" ... appended
    /// (the first that is free), so that starting afresh never destroys it.
    static constexpr std::string_view UnreadablePlayerDataKey = "PlayerData.unreadable";
    /// Stored texts longer than this, or nested deeper than `MaxStoredDepth`, count as unreadable.
    static constexpr std::size_t MaxStoredBytes = 1024 * 1024;
    static constexpr int MaxStoredDepth = 32;

    /// The stored profile, or nullptr when nothing (or an empty text) is stored. A stored text
    /// that is not a readable JSON object, or that holds a number its field cannot hold, is kept
    /// aside (see `UnreadablePlayerDataKey`), logged, and also gives nullptr. Keys the record
    /// lacks are ignored; keys that are absent keep the constructor's value. A field of the wrong
    /// kind (or a list entry of the wrong kind) keeps the constructor's value (the entry is left
    /// out), the whole stored text is kept aside as well and the rest of the record is used. The
    /// record comes back tied to `store`. Throws Engine::PreferenceStoreError when the store fails.
    static std::unique_ptr<Model::Player> LoadPlayer(Engine::PreferenceStore& store);

    /// Stores `ToJson(player)` under "PlayerData", replacing the previous text. Throws
    /// Engine::PreferenceStoreError when the store cannot write it.
    static void SavePlayer(Engine::PreferenceStore& store, const Model::Player& player);

    /// The stored form: one compact JSON object, the stored fields in declaration order.
    static std::string ToJson(const Model::Player& player);
    /// Reads a stored text into a new record; nullptr (with `error` set) when it is not a readable
    /// JSON object or a number does not fit its field. Each field or list entry of the wrong kind
    /// is left at the new-record value and described in `wrongKinds`.
    static std::unique_ptr<Model::Player> FromJson(std::string_view text, std::string* error = nullptr,
                                                   std::vector<std::string>* wrongKinds = nullptr);
};

}  // namespace Quorvane::Common
