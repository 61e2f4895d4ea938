/*
 * Fills a plate from a mission's config and points, then switches between its progress and done
 * looks.
 */
#include "game/ui/MissionPlate.h"

#include <fmt/format.h>

#include "game/configuration/MissionConfig.h"

namespace Quorvane::UI {

void MissionPlate::Setup(const Configuration::MissionConfig& config, std::int32_t donePoints) {
    type = config.Type();
    description->SetText(config.Title());
    // With 3 of 5 points this writes "3/5" and fills 0.6 of the bar. Zero points against a target
    // of 0 count as done, so nothing is divided.
    if (donePoints < config.Target()) {
        progressText->SetText(fmt::format("{}/{}", donePoints, config.Target()));
        progressImage->SetFillAmount(static_cast<float>(donePoints) / static_cast<float>(config.Target()));
    }
    SetMissionDone(donePoints >= config.Target());
    GetGameObject().SetActive(true);
}

void MissionPlate::SetMissionDone(bool done) {
    blackoutGO->SetActive(done);
    doneGO->SetActive(done);
    progressGO->SetActive(!done);
}

}  // namespace Quorvane::UI
