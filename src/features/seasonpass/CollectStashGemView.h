#pragma once

#include "features/seasonpass/StylishStashService.h"
#include "ui/framework/light/UIView.h"

namespace Ui {
class Button;
class Label;
class Sprite;
}

/// What a quest or a contest entry has just put into the stash.
class CollectStashGemViewModel : public newframework::BaseViewModel {
public:
    int AddGem = 0;
    std::string BagImageName;

    void Init(StylishStashService::StylishStashTransactionPlace place);
};

/// The popup of gems that went into the stash, over the main menu.
class CollectStashGemView : public UIView<CollectStashGemViewModel>, public newframework::IPopupView {
public:
    Handle<Ui::Label> AddGemText;
    Handle<Ui::Sprite> BagImage;
    Handle<Ui::Button> CloseBtn;

private:
    void FinishInit() override;
};
