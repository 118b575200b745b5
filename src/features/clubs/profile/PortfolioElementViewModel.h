#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One contest entry on a page of the portfolio.
class PortfolioElementViewModel : public BaseViewModel {
public:
    Property<Ptr<DB::Contest>> Contest{this, "Contest"};
    /// Of the entry's picture.
    Property<std::string> URL{this, "URL"};
    /// Boutique pictures are landscape, the others portrait.
    Property<bool> IsLandscape{this, "IsLandscape"};
    /// "0" or less while the contest has no result.
    std::string Rank;
    std::string Score;
    std::string Title;
    /// The score is above 94.
    bool HasCup = false;
    std::function<void(const Ptr<PortfolioElementViewModel>&)> OnClickEvent;

    Command ShowURLClickedCommand{this, [this] {
                                      if (OnClickEvent)
                                          OnClickEvent(Self(this));
                                  }};

    /// Whether `Rank` reads as a rank at all.
    bool IsRanked() const;
};
