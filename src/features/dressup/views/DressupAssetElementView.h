#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "features/dressup/DressupElementViewModel.h"
#include "kits/tween/Tween.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
class Widget;
}

/// The card of one object in the dress-up grid.
class DressupAssetElementView : public BaseView<DressupElementViewModel> {
public:
    Handle<Ui::Button> AssetButton;
    Handle<Ui::Picture> ItemTexture, ImageCollection;
    Handle<Ui::Sprite> ItemTextureContainer;
    Handle<Ui::Label> AssetNameLabel, LockedLabel, UnlockCost, CollectionNameLabel;
    Handle<Ui::Button> DesignButton, CountdownTimerButton, VideoUnlockButton;
    Handle<Ui::Sprite> UnlockCostCurrencySprite;
    Handle<Ui::Sprite> LoadingIcon, ImageHidden;
    /// The line under the loading icon: white on a card of what the boutique has never sold, grey on any other.
    Handle<Ui::Label> LoadingText;
    Handle<SceneObject> WornSprite, TryingTag, LockedContainer, DownloadingContainer;
    /// The header of a product still to design.
    Handle<SceneObject> ImageDesignHeader;
    /// The new and time-limited marks, of the object itself or of its design offer.
    Handle<Ui::Widget> NewItemSprite;
    Handle<SceneObject> DesignNewItemGroup, TimeLimitedGroup, DesignTimeLimitedGroup;
    /// The time-limited mark's clock, shown in the place of its word once the object is within her reach.
    Handle<SceneObject> TimeLimitedClock;
    Handle<Ui::Label> TimeLimitedLabel, DesignTimeLimitedLabel;
    /// The offer of a price cut for a watched video.
    Handle<Ui::Button> DiscountVideoButton;
    Handle<Ui::Label> DiscountVideoText;
    /// Today's on-sale badge, and the mark of what the boutique has never had to sell.
    Handle<SceneObject> DiscountContainer, NeverOrderedContainer;
    Handle<Ui::Label> DiscountLabel;
    /// The object's tags, shown while the pointer rests on the information button; a tap on that button opens the
    /// contest countdown of an item that may not be entered again yet.
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    Handle<Ui::Label> InfoName, InfoText;
    /// Where the countdown panel points: the card itself, and its right and left edges.
    Handle<SceneObject> DressupAssetElementViewObject, ForRightArrowObject, ForLeftArrowObject;

    /// The mark of a quest event's object, with the time left of the event.
    Handle<SceneObject> QuestEventLimitedGroup;
    Handle<Ui::Label> QuestEventTimer;
    /// The group of a tattoo look, and the developer's line of level, name and asset ids in cheat mode.
    Handle<Ui::Label> TagText, CheatNameLevelLabel;
    /// The tint under the name of a look, pose or expression that is tried on.
    Handle<SceneObject> NameBgSprite;
    /// The lines under the name, which give way to the row of the buttons of a tapped card.
    Handle<SceneObject> FootLines, OfferRow;
    /// The unlock button's currency and price, beside its text, or under it while the video cut stands beside it.
    Handle<SceneObject> UnlockPrice;
    /// The text of the unlock button, and the button that unlocks through VIP.
    Handle<Ui::Label> UnlockButtonLabel;
    Handle<Ui::Button> VipUnlockButton;
    /// The unlock button's colour, and that of a daily on-sale object.
    Color NormalColor = Color::White;
    Color DailySpecialColor = Color::White;

    /// Names the card's countdown on the game tick.
    std::string ID;
    /// "2d5h", "3h4m", "12m30s" or "1d45s": days and hours, hours and minutes, or minutes and seconds, each only
    /// when there is one of it; seconds beside days too while the hour is 0.
    static std::string QuestEventTimeText(double secondsLeft);

    /// The catalogue item of the object last drawn.
    int ItemId = 0;
    /// The information texts have been prepared at least once.
    bool IsUpdatedInfo = false;
    /// The object is worn in a contest that allows no reuse and was entered lately: the information button opens its
    /// countdown. Worked out afresh on every redraw.
    bool itemUsed = false;

    /// The information overlay: the first call only prepares the texts.
    void EnableInfo();
    void DisableInfo();
    void OnUpdateInfoChanged();
    void UpdateInfoText(const Ptr<DB::Item>& item);

private:
    void Bind(BindingSet<DressupElementViewModel>& set) override;
    void ShowObject();
    void ShowState();
    void ShowDesignOffer();
    /// What each refresh decides beyond the object itself: marks, the discount and the information button.
    void ShowRefreshed();
    void ShowInfoButton();
    /// The object was entered in a contest lately, its wait is running, and this contest takes nothing twice.
    bool IsWaitingToReenter() const;
    void ShowDiscountVideoPrice(bool cut);
    void OpenCountdown();
    void OnInfoTapped();
    void ShowQuestEventMark(bool limited);
    void UpdateQuestEventTimer(float gameTime);
    std::string TickKey() const { return "DressupAssetElementView:" + ID; }
    /// The thumbnail comes in later, when at all.
    void OnLateFrame() override;
    void OnDestroy() override;

    Tween _fade;
    /// The corners of the unlock button while it writes its price under its text; its own pill's, the other time.
    static constexpr float TwoLineRadius = 18;
    std::optional<float> _pillRadius;
};
