/*
 * Fills one link row with its name, page and four flag names, an empty flag name making its
 * HaveSprite property false, and hands the page to the desktop when the row's command runs.
 */
#include "features/settings/StyleGroupElementViewModel.h"

#include "device/Desktop.h"

StyleGroupElementViewModel::StyleGroupElementViewModel(std::string name, std::string url, std::string country1,
                                                       std::string country2, std::string country3, std::string country4,
                                                       bool gameBrowser)
    : GroupName(std::move(name)), Url(std::move(url)), GameBrowser(gameBrowser)
{
    Sprite1 = std::move(country1);
    Sprite2 = std::move(country2);
    Sprite3 = std::move(country3);
    Sprite4 = std::move(country4);
}

void StyleGroupElementViewModel::OpenLink()
{
    Desktop::OpenUrl(Url);
}
