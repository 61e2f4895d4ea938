#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Quorvane::Configuration {

/// The nicknames bots carry: 158 distinct handles of 3 to 16 characters (UTF-8), mostly Latin,
/// a few with accents, one in CJK ideographs and two in Hangul. Each bot of a match gets a
/// different one, and the in-match name plates are keyed by them, so they must stay unique.
class BotNames {
public:
    static constexpr std::size_t Count = 158;

    /// The table, built on first use.
    static const std::vector<std::string>& Values();
};

}  // namespace Quorvane::Configuration
