#pragma once

#include "kits/binding/ViewDispatcher.h"

namespace Vessa::Bindwell::Vantor::Views {

/// A view dispatcher that opens no screen over an alert: while the player's interaction shows one, a show is refused
/// with a warning and answers false. Changes of presentation go through as ever. The game's own set-up registers the
/// plain dispatcher, which lets screens open under an alert that is up.
class BaseViewDispatcher : public ViewDispatcher {
public:
    BaseViewDispatcher(HandOff handOff, Ptr<IViewPresenter> presenter);

    bool ShowViewModel(Ptr<ViewModelRequest> request) override;
};

}
