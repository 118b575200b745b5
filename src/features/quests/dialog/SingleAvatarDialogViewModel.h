#pragma once

#include "data/quests/Slide.h"
#include "runtime/Handle.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class DressupCameraImpl;
class OrthographicCameraSetup;
class RenderTexture;

namespace Korrin::Services {
class AssetVornService;
}

/// A choice that the player may answer with.
class DialogLineElementViewModel : public BaseViewModel {
public:
    DialogLineElementViewModel(Ptr<DB::Slide> prompt, Ptr<DB::Slide> target,
                               std::function<void(const Ptr<DialogLineElementViewModel>&)> clicked, float delay);

    const Ptr<DB::Slide> PromptSlide;
    const Ptr<DB::Slide> TargetSlide;
    /// The short form of the answer.
    std::string Text;
    Property<bool> Disabled{this, "Disabled"};
    /// The line that the player tapped, marked while its answer is on its way.
    Property<bool> Chosen{this, "Chosen"};
    /// Seconds before it fades in.
    float Delay = 0;
    /// What a tap on the line does, unless it is disabled.
    std::function<void(const Ptr<DialogLineElementViewModel>&)> OnClicked;
    Command ClickCommand{this, &DialogLineElementViewModel::Click};

private:
    void Click();
};

/// A short scripted conversation: a character speaks the slides of a slideshow one step at a time, and some steps ask
/// the player to choose an answer.
class SingleAvatarDialogViewModel : public BaseViewModel {
public:
    struct Parameters {
        /// Negative ids name the slides that the cross promotion registers.
        int SlideShowId = 0;
        /// Shows the status bar again at the end.
        bool AutoSwitchStatusBar = true;
    };
    enum class TalkingState { None, Prepare, ShowText, FinishTextWaitInput };
    enum class LineFormatEnum { SHORT, LONG };
    using SlideType = DB::Slide::SlideType;

    explicit SingleAvatarDialogViewModel(Ptr<::UserDataService> userDataService);
    ~SingleAvatarDialogViewModel() override;

    void Init(Parameters parameters);
    bool DoClose() override;
    /// A dialog shows no close: the back key leaves the talk to its arrow and its choices, and skips none of it.
    bool DoBack() override { return false; }
    void Dispose() override;

    ObservableList<Ptr<DialogLineElementViewModel>> LineList;
    Property<std::string> CharacterName{this, "CharacterName"};
    Property<std::string> DialogContent{this, "DialogContent"};
    /// What the rig draws of the speaker; empty while nobody speaks.
    Property<Handle<RenderTexture>> CharacterPicture{this, "CharacterPicture"};
    Property<std::string> SlideBGTexture{this, "SlideBGTexture"};
    Property<SlideType> SelectedType{this, "SelectedType", SlideType::NORMAL};
    float GradientValue = 0;
    bool FadeIn = false;
    int SlideIndex() const { return _slideIndex; }
    Command NextMessageCommand{this, &SingleAvatarDialogViewModel::NextMessage};

    /// The player's own character, who speaks the answers she chooses.
    static constexpr int PlayerCharacterId = 1;

    /// "short>long" gives either part; a text without ">" is both.
    static std::string GetLineText(const std::string& line, LineFormatEnum format);

private:
    void ChangeState(TalkingState state);
    void OnEnterTalkPrepare();
    /// A slide that is the player's own answer is spoken by her own character, whoever the sheet names.
    void CreateSingleDialog(const Ptr<DB::Slide>& slide, SlideType type, bool fadeIn, bool isAnswer = false);
    void SetCharacter(const DB::Slide& slide, int speakerId);
    void RemoveCharacter();
    void OnLineClick(const Ptr<DialogLineElementViewModel>& line);
    void NextMessage();
    void NextSlide();
    void FinishDialog();
    /// Runs `step` later, unless the dialog has moved past the present step or ended by then.
    void Later(float seconds, std::function<void()> step);

    Parameters _parameters;
    int _slideIndex = 0;
    int _slideshowId = 0;
    std::vector<Ptr<DB::Slide>> _slides;
    int _totalSlideCount = 0;
    TalkingState _state = TalkingState::None;
    int _targetSubOrder = 1;
    bool _canClick = false;
    bool _finished = false;
    bool _released = false;
    /// Changes with every step, so that what a step left waiting can tell it is stale.
    int _stepStamp = 0;
    Handle<OrthographicCameraSetup> _rig;
    Handle<Korrin::Services::AssetVornService> _packages;
    /// The speaker, drawn by the dress-up rig.
    Ptr<DressupCameraImpl> _character;
};
