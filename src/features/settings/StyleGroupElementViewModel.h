#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// One link to a group of players: its name, up to four flags and its page. The contest screen's global groups use
/// the same element.
class StyleGroupElementViewModel : public BaseViewModel {
public:
    StyleGroupElementViewModel(std::string name, std::string url, std::string country1, std::string country2,
                               std::string country3, std::string country4, bool gameBrowser);

    const std::string GroupName;
    const std::string Url;
    const bool GameBrowser;
    DistinctProperty<std::string> Sprite1{this, "Sprite1"};
    DistinctProperty<std::string> Sprite2{this, "Sprite2"};
    DistinctProperty<std::string> Sprite3{this, "Sprite3"};
    DistinctProperty<std::string> Sprite4{this, "Sprite4"};
    ComputedProperty<bool> HaveSprite1{this, "HaveSprite1", [this] { return !Sprite1.Get().empty(); }};
    ComputedProperty<bool> HaveSprite2{this, "HaveSprite2", [this] { return !Sprite2.Get().empty(); }};
    ComputedProperty<bool> HaveSprite3{this, "HaveSprite3", [this] { return !Sprite3.Get().empty(); }};
    ComputedProperty<bool> HaveSprite4{this, "HaveSprite4", [this] { return !Sprite4.Get().empty(); }};
    Command OpenLinkCommand{this, &StyleGroupElementViewModel::OpenLink};

private:
    void OpenLink();
};

using GlobalGroupElementViewModel = StyleGroupElementViewModel;
