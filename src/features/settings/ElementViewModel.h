#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// One entry of a strip of categories, brands or manufacturers.
class ElementViewModel : public BaseViewModel {
public:
    /// A sprite name that contains "images/" is the path of a picture.
    ElementViewModel(int index, std::function<void(int)> onSelectedCallback, const std::string& spriteName,
                     const std::string& displayText = {}, bool isLocked = false);

    /// What a tap reports.
    int Index;
    Property<bool> IsLocked{this, "IsLocked"};
    Property<bool> IsSelected{this, "IsSelected"};
    Property<std::string> SpriteName{this, "SpriteName", "none"};
    Property<std::string> TextureName{this, "TextureName"};
    Property<std::string> DisplayText{this, "DisplayText"};
    Property<std::string> LockText{this, "LockText"};
    Property<::Color> Color{this, "Color"};
    /// Pulses: each is set to true for the sake of its notice.
    Property<bool> OnSelected{this, "OnSelected"};
    Property<bool> ChangedColor{this, "ChangedColor"};
    Property<bool> OnScroll{this, "OnScroll"};
    Command OnSelectCommand{this, &ElementViewModel::OnSelect};

    void OnSelect();
    void ChangeColor(::Color color);
    /// Asks the view to scroll the element into sight.
    void Scroll() { OnScroll = true; }

private:
    std::function<void(int)> _onSelected;
};
