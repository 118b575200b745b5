#pragma once

#include "engine/math/Color.h"
#include "features/events/EndlessTreasure.h"
#include "foundation/binding/ICustomBinding.h"
#include "kits/tween/Ease.h"
#include "ui/framework/light/NotifyPropertyBehaviour.h"
#include "ui/framework/light/UIView.h"
#include "ui/framework/light/bindings/ImageBindAction.h"

enum class PurchaseFailure;

namespace Canvas {
class Image;
}
namespace Ui {
class Button;
class Grid;
class Label;
class Picture;
}

class EndlessTreasureView;

/// The treasure on show. The main menu sets it before the panel's first frame.
class EndlessTreasureViewModel : public newframework::BaseViewModel {
public:
    Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure> EndlessTreasure;

    void Init(const Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure>& et) { EndlessTreasure = et; }
    void OnBtnClicked() {}
};

/// A short message over a cell, which goes by itself.
/// The message of the popup below.
class EndlessTreasureAlertViewModel : public newframework::BaseViewModel {
public:
    std::string Msg;

    void Init(std::string msg) { Msg = std::move(msg); }
    /// The popup has no button of its own that answers.
    void OnBtnClicked() {}
};

class EndlessTreasureAlertView : public Component {
public:
    Handle<Ui::Label> Msg;

    void Show(const std::string& message);
    /// At the end of its own animation: its view model closes, and the popup goes.
    void OnTweenFinished();

private:
    Ptr<EndlessTreasureAlertViewModel> _model;
};

/// Says that a step was bought, until its button is pressed.
class EndlessTreasurePurchaseDoneView : public Component {
public:
    Handle<Ui::Label> Msg, ConfirmText;
    Handle<Ui::Button> ConfirmBtn;

    void Show(const std::string& message, const std::string& confirm);
    void OnConfirmBtnClicked();
};

/// One step of the chain: its rewards, and the button that claims it, buys it or says what is missing.
class EndlessTreasureElementView : public NotifyPropertyBehaviour {
public:
    Handle<EndlessTreasureAlertView> Alert;
    Handle<EndlessTreasurePurchaseDoneView> PurchaseDone;
    Handle<SceneObject> SwitchOffBtnAnimation, LockIcon, ItemsListContainer, IAPImage, FreeImage, TickImage;
    Handle<Ui::Label> DebugText, ClaimBtnText;
    Handle<Ui::Button> ClaimBtn;
    /// Seconds from a claim to the chain moving on.
    static constexpr float ClaimedPause = 1.5f;
    Color IAPColor = Color::FromHex(0x9B7FD1), FreeColor = Color::FromHex(0x2FB3A6),
          ClaimColor = Color::FromHex(0xE5517F);

    void Init(const Handle<EndlessTreasureView>& parentView,
              std::vector<Ptr<Taliko::EndlessTreasureEvent::EndlessTreasureContent>> contents,
              std::function<void()> onRewardClaimed);
    void UpdateUI();
    void OnClaimBtnClicked();
    static std::string GetImagePath(const Ptr<Taliko::EndlessTreasureEvent::EndlessTreasureContent>& content);

    int Level() const;
    const std::string& Price() const { return _Price; }

protected:
    void OnDestroy() override;

private:
    void ClaimReward();
    void OnPurchaseSuccess();
    void OnPurchaseFailed(PurchaseFailure reason);
    void FlyUp(int slot);
    Handle<SceneObject> Slot(int number) const;

    std::vector<Ptr<Taliko::EndlessTreasureEvent::EndlessTreasureContent>> _EndlessTreasureContentIE;
    std::function<void()> _OnRewardClaimed;
    Handle<EndlessTreasureView> _ParentView;
    std::vector<Handle<Canvas::Image>> _TextureList;
    std::vector<ImageBindAction> _binds;
    std::string _Price;
};

/// The endless treasure: its steps as a path of two rows of three, the first row left to right and the second back,
/// the next step to claim first. A claimed step flies its rewards up, shrinks away, the others move one place on and
/// the next level comes in at the tail.
class EndlessTreasureView : public UIView<EndlessTreasureViewModel> {
public:
    Handle<Ui::Picture> EndlessTreasureBanner;
    Handle<Ui::Button> BackBtn;
    int MaxCanDisplay = 6;
    Handle<Ui::Grid> ElementGrid;
    Handle<EndlessTreasureElementView> ElementTemplate;
    /// The ease of every move of the chain.
    Ease ElementAnimation = Ease::InOutSine;
    float ElementMovementSpeed = 0.4f;
    Handle<Ui::Label> TimerText, TitleText, DecriptionText;
    Handle<SceneObject> FlyLayer;

    int NextLevelToCreate = 1;

    Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure> Treasure() const { return ViewModel()->EndlessTreasure; }
    void CreateElements();
    Vector2 GetNextGridPosition() const;
    void OnRewardClaimed();
    void OnTick(float gameTime);
    /// The cells in the order of the path.
    std::vector<Handle<EndlessTreasureElementView>> Elements() const;

private:
    void FinishInit() override;
    void OnDestroy() override;

    float _DistanceX() const;
    float _DistanceY() const;

    static constexpr const char* _TickKey = "EndlessTreasureViewTick";
    Handle<SceneObject> _TempELement1, _TempELement2;
};
