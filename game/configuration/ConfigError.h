#pragma once

#include <stdexcept>

namespace Quorvane::Configuration {

/// A tuning or settings file that cannot be used: missing, not JSON, lacking a field, holding a
/// wrong value or naming a template that does not exist. The message names the file, the JSON
/// path of the field and what was expected, for example
/// `game_config.json: /fieldSize = 0 (must be at least 1)`. Start-up prints it and exits.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quorvane::Configuration
