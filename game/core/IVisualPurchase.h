#pragma once

#include <cstdint>
#include <vector>

namespace Quorvane::UI {

/// The unlock logic of one store section over its item type `TVisual`: buying a random item of a
/// pack (the result of a purchase is a `TResult`), and filling and selecting the section's cells.
template <typename TResult, typename TVisual>
class IVisualPurchase {
public:
    virtual ~IVisualPurchase() = default;

    /// Buys a random item of the ordinary pack that the player does not own yet.
    virtual void OpenOrdinaryVisual() = 0;
    /// Buys a random item of the special pack that the player does not own yet.
    virtual void OpenSpecialVisual() = 0;
    /// Draws one of `availableVisuals` (never empty), records it as owned, refreshes the grid,
    /// equips it, takes `visualPrice` coins and saves the profile.
    virtual TResult OpenRandomVisual(const std::vector<TVisual>& availableVisuals, std::int32_t visualPrice) = 0;
    /// Highlights cell `index` and brings its page into view; `mute` leaves out the page sound.
    virtual void SelectSectionCell(int index, bool mute) = 0;
    /// Shows `visual` in cell `index` (a filled cell keeps what it shows).
    virtual void SetVisual(int index, const TVisual& visual) = 0;

protected:
    IVisualPurchase() = default;
    IVisualPurchase(const IVisualPurchase&) = default;
    IVisualPurchase& operator=(const IVisualPurchase&) = default;
};

}  // namespace Quorvane::UI
