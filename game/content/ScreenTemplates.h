#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
namespace Quorvane::UI::Common {
class ScreenController;
}

namespace Quorvane::Content {

/// Names of the templates the session's screens instantiate at run time.
inline constexpr const char* PlayerNamePlateTemplate = "PlayerNamePlate";
inline constexpr const char* RacerPlateTemplate = "RacerPlate";
inline constexpr const char* NoInternetConnectionPopupTemplate = "NoInternetConnectionPopup";

/// Registers the name plate, the results row and the no-connection popup's template. Part of
/// `RegisterAll`.
void RegisterScreenTemplates();

/// The user interface of a main scene: a canvas (1080 x 1920 reference, matched half on width
/// and half on height), its event system, and the screen controller covering it with every
/// session screen built in (`BuildSessionScreens`); the connectivity gate's popup opener is
/// installed. Returns the controller.
UI::Common::ScreenController& BuildScreenRoot(Engine::Scene& scene);

/// Builds the menu, the game screen, the tutorial and the final screen (each inactive, each an
/// object named after its class) as children of the controller's object, adds them to its
/// screens, and adds the no-connection popup to its popup templates. Once, where the main scene
/// makes its screen controller.
void BuildSessionScreens(UI::Common::ScreenController& controller);

/// The notice over every screen while the profile cannot be saved (`UI::SaveNotice`), on the
/// canvas `root`, reading the profile of the scene's session. BuildScreenRoot makes it.
void BuildSaveNotice(Engine::GameObject& root, Engine::Scene& scene);

/// Hands the connectivity gate its popup: offline, a gated action opens the no-connection popup
/// through the screen controller.
void InstallNoInternetPopupOpener();

// The builders of each screen's layout (ScreenTemplates.cpp, FinalScreenTemplates.cpp).
void BuildMenuScreen(Engine::GameObject& root);
void BuildGameScreen(Engine::GameObject& root);
void BuildTutorialScreen(Engine::GameObject& root);
void BuildFinalScreen(Engine::GameObject& root);
void BuildPlayerNamePlate(Engine::GameObject& root);
void BuildRacerPlate(Engine::GameObject& root);
void BuildNoInternetConnectionPopup(Engine::GameObject& root);

}  // namespace Quorvane::Content
