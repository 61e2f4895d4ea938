#pragma once

namespace Quorvane::UI::Common {
class ScreenController;
}

namespace Quorvane::Content {

/// The templates of the reward, missions, settings, rating, consent and no-video popups, each
/// in the standard popup frame (PopupTemplate): "GlovesRewardPopup", "RocketRewardPopup",
/// "DailyMissionsPanel", "SettingsPopup", "RateUsPanel", "GDPRPopup" and "NoAdPopup". Registered
/// once in the TemplateLibrary (a second call does nothing); part of Content::RegisterAll.
void RegisterPopupTemplates();

/// Gives the screen controller the template of each of those popup classes (registering them
/// first when needed), so that `ShowPopup<T>()` finds them.
void AddPopupTemplates(UI::Common::ScreenController& controller);

/// Mission plates on the daily missions panel: one per mission of a set.
inline constexpr int MissionPlateCount = 3;

}  // namespace Quorvane::Content
