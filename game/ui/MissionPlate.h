#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MissionType.h"
#include "game/ui/common/BaseView.h"

namespace Quorvane::Configuration {
class MissionConfig;
}

namespace Quorvane::UI {

/// One mission on the daily missions panel: its title, the points done out of the target (text
/// and bar), and once done a tick over a darkened plate. The panel's template holds the plates
/// hidden; a plate shows itself when it is set up, so the panel shows one per stored mission.
class MissionPlate final : public Common::BaseView {
public:
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Text> progressText;
    /// A filled image: the part of the target done.
    Engine::Ref<Engine::Image> progressImage;
    /// The progress text and bar, shown while the mission is not done.
    Engine::Ref<Engine::GameObject> progressGO;
    Engine::Ref<Engine::GameObject> doneGO;
    Engine::Ref<Engine::GameObject> blackoutGO;

    Model::MissionType Type() const { return type; }

    /// Shows the mission `config` with `donePoints` done. A done plate keeps the progress it had.
    void Setup(const Configuration::MissionConfig& config, std::int32_t donePoints);
    void SetMissionDone(bool done);

private:
    Model::MissionType type = Model::MissionType::CompleteLevels;
};

}  // namespace Quorvane::UI
