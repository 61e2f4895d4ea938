#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}
namespace Quorvane::UI {
class StoreView;
}

namespace Quorvane::Content {

inline constexpr std::string_view StoreTemplate = "Store";
/// Cells on one page of a store section: three columns of two rows. The tuning asset's
/// `carSkinsPerPage` and `trailsPerPage` name the same number (a test keeps them in step).
inline constexpr int StoreCellsPerPage = 6;
inline constexpr int StoreColumns = 3;

/// Registers the store overlay's template and its pictures.
void RegisterStoreTemplates();

/// Builds the store overlay as the last child of `parent` (a full-screen rect of the menu's
/// canvas; the store's controls draw over what the parent holds already) and returns its view.
/// Also works while the parent's own template is being built.
UI::StoreView& BuildStoreView(Engine::GameObject& parent);

/// Pages a section of `items` items gets: a cell for every item, `StoreCellsPerPage` to a page.
int StorePageCount(int items);

}  // namespace Quorvane::Content
