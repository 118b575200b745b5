/*
 * Plays a slideshow as a talk: Init gathers its slides, those that share an Order form one step,
 * and ChangeState(Prepare) turns the step at _slideIndex into properties that the view binds to.
 * Once a step is set up, the state is FinishTextWaitInput, in which NextMessage lets the arrow
 * through to NextSlide, and that prepares the next step or finishes. Delayed work goes through
 * Later and is dropped when _stepStamp has moved on. A chosen answer leaves its NextSubOrder in
 * _targetSubOrder, from which a following RESULT step picks its slide. FinishDialog ends the talk
 * from inside, while Dispose also covers a closing from outside.
 */
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/quests/QuestService.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/VessaCrashReporter.h"
#include "ui/mainmenu/IStatusBar.h"

#include <set>

using SlideType = DB::Slide::SlideType;

using Korrin::Services::QoxaGoogleAnalyticsService;
using Vessa::Vorn::CosmeticPart;

namespace {

Ptr<Korrin::Services::QuestService> Quests()
{
    if (const auto game = GameController::Instance(); game && game->QuestService())
        return game->QuestService();
    return ServiceContainer::TryResolve<Korrin::Services::QuestService>();
}

void SwitchStatusBar(bool isOn)
{
    if (const auto game = GameController::Instance(); game && game->StatusBar())
        game->StatusBar()->SwitchStatusBar(isOn);
}

// The step is taken by value because the coroutine outlives the call: its frame has to own the
// function until the wait is over.
Routine AfterSeconds(float seconds, std::function<void()> step)
{
    co_yield ContinueAfterSeconds{seconds};
    step();
}

void SetDialogPlaying(bool isPlaying)
{
    if (const auto game = GameController::Instance())
        game->IsDialogPlaying = isPlaying;
}

}

DialogLineElementViewModel::DialogLineElementViewModel(
    Ptr<DB::Slide> prompt, Ptr<DB::Slide> target, std::function<void(const Ptr<DialogLineElementViewModel>&)> clicked,
    float delay)
    : PromptSlide(std::move(prompt)), TargetSlide(std::move(target)), Delay(delay), OnClicked(std::move(clicked))
{
    // Read through the member, since `target` has been moved from by now. The slide must not be
    // null.
    Text = SingleAvatarDialogViewModel::GetLineText(UserDataService::ConvertToBoldText(TargetSlide->Content),
                                                    SingleAvatarDialogViewModel::LineFormatEnum::SHORT);
}

void DialogLineElementViewModel::Click()
{
    if (Disabled.Get())
        return;
    Chosen = true;
    if (OnClicked)
        OnClicked(Self(this));
}

SingleAvatarDialogViewModel::SingleAvatarDialogViewModel(Ptr<::UserDataService>) {}

SingleAvatarDialogViewModel::~SingleAvatarDialogViewModel() = default;

// "Sure>Sure, show me" gives "Sure" for SHORT and "Sure, show me" for LONG. Anything after a
// second ">" is dropped.
std::string SingleAvatarDialogViewModel::GetLineText(const std::string& line, LineFormatEnum format)
{
    const auto parts = Strings::Split(line, '>');
    if (parts.size() < 2)
        return line;
    return format == LineFormatEnum::LONG ? parts[1] : parts[0];
}

void SingleAvatarDialogViewModel::Init(Parameters parameters)
{
    static const std::map<std::string, std::string> FirstEvents{
        {"Open-Tutorial NUX enter test", "FirstDialog"},    {"Open-Fashion Starts Here", "SecondDialog"},
        {"Open-Ready, Set, Sell", "ShowSecondQuestDialog"}, {"Close-Ready, Set, Sell", "SecondQuestEndDialog"},
        {"Open-Place The Racks", "ThirdQuestDialog"},       {"Close-Place The Racks", "ThirdQuestEndDialog"}};
    const auto player = UserDataService();
    if (const auto slideshow = player->GetSlideshow(parameters.SlideShowId)) {
        if (const auto event = FirstEvents.find(slideshow->Code); event != FirstEvents.end())
            QoxaGoogleAnalyticsService::Instance()->LogFirstStats(event->second);
    }
    SetDialogPlaying(true);
    _parameters = parameters;
    SwitchStatusBar(false);
    _slideIndex = 0;
    _slideshowId = parameters.SlideShowId;
    const auto slides = player->GetSlideListBySlideshowId(_slideshowId);
    _slides.assign(slides.begin(), slides.end());
    // A question and its choices share an Order: Orders 1, 2, 2, 2, 3 make five slides but three
    // steps. OnEnterTalkPrepare looks for _slideIndex + 1, so the Orders are expected to count up
    // from 1 without gaps.
    std::set<int> orders;
    for (const auto& slide : _slides)
        orders.insert(slide->Order);
    _totalSlideCount = static_cast<int>(orders.size());
    if (_slides.empty())
        return FinishDialog();
    ChangeState(TalkingState::Prepare);
    QoxaGoogleAnalyticsService::Instance()->LogScreen("Dialog");
}

// Entering Prepare runs the whole step inside this call: OnEnterTalkPrepare goes on to ShowText
// and FinishTextWaitInput itself, so _state has already moved on when the call returns. That is
// why _state is stored before the handler runs; stored afterwards, it would overwrite the later
// state with Prepare.
void SingleAvatarDialogViewModel::ChangeState(TalkingState state)
{
    if (_state == TalkingState::FinishTextWaitInput)
        _canClick = false;
    _state = state;
    if (state == TalkingState::FinishTextWaitInput)
        _canClick = true;
    else if (state == TalkingState::Prepare)
        OnEnterTalkPrepare();
}

void SingleAvatarDialogViewModel::Later(float seconds, std::function<void()> step)
{
    // The stamp is copied now and compared when the time is up. If a step began at stamp 4, a tap
    // on the arrow that starts the next one makes it 5, and the work left from 4 does nothing.
    const int stamp = _stepStamp;
    auto guarded = Weak(this, [this, stamp, step = std::move(step)] {
        if (!_finished && stamp == _stepStamp)
            step();
    });
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(AfterSeconds(seconds, std::move(guarded)));
}

void SingleAvatarDialogViewModel::OnEnterTalkPrepare()
{
    ++_stepStamp;
    std::vector<Ptr<DB::Slide>> step;
    for (const auto& slide : _slides) {
        if (slide->Order == _slideIndex + 1)
            step.push_back(slide);
    }
    // An Order without slides is passed over. Returning matters: NextSlide has by then prepared
    // another step or finished the dialog, and going on would make the arrow live again.
    if (step.empty())
        return NextSlide();
    // Taken and cleared before a dialog is created, because CreateSingleDialog writes the next
    // step's value to the same field.
    const int wanted = _targetSubOrder;
    _targetSubOrder = 0;
    const SlideType type = step.front()->Type();
    const auto ofType = [&](SlideType wantedType) {
        std::vector<Ptr<DB::Slide>> found;
        for (const auto& slide : step) {
            if (slide->Type() == wantedType)
                found.push_back(slide);
        }
        return found;
    };
    if (type == SlideType::PROMPT || type == SlideType::CHOICE) {
        const auto prompts = ofType(SlideType::PROMPT);
        const auto choices = ofType(SlideType::CHOICE);
        const Ptr<DB::Slide> prompt = prompts.empty() ? nullptr : prompts.front();
        if (prompt)
            CreateSingleDialog(prompt, SlideType::PROMPT, false);
        // The question stands alone for 0.4 seconds before its answers come. The captures are
        // copies, as these locals are gone by then. Delays grow by 0.25, so three choices wait 0,
        // 0.25 and 0.5 seconds and fade in one after another.
        Later(0.4f, [this, prompt, choices] {
            std::vector<Ptr<DialogLineElementViewModel>> lines;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                lines.push_back(New<DialogLineElementViewModel>(prompt, choices[i],
                                                                Weak(this, &SingleAvatarDialogViewModel::OnLineClick),
                                                                static_cast<float>(i) * 0.25f));
            }
            LineList.Reset(std::move(lines));
        });
    } else if (type == SlideType::RESULT) {
        LineList.Clear();
        const auto results = ofType(SlideType::RESULT);
        // After an answer whose NextSubOrder is 2, the result with SubOrder 2 is shown. Without a
        // match the first result stands in; there is at least one, as the step's first slide is a
        // RESULT.
        const auto match =
            std::ranges::find_if(results, [wanted](const auto& slide) { return slide->SubOrder == wanted; });
        CreateSingleDialog(match != results.end() ? *match : results.front(), SlideType::NORMAL, false);
    } else {
        CreateSingleDialog(step.front(), SlideType::NORMAL, false);
    }
    SelectedType = type;
    ChangeState(TalkingState::ShowText);
    ChangeState(TalkingState::FinishTextWaitInput);
}

// The order of assignments counts, because the view's handlers read other values when a property
// changes: FadeIn and the speaker's name have to be in place before DialogContent, and
// GradientValue before SlideBGTexture.
void SingleAvatarDialogViewModel::CreateSingleDialog(const Ptr<DB::Slide>& slide, SlideType type, bool fadeIn,
                                                     bool isAnswer)
{
    const auto player = UserDataService();
    FadeIn = fadeIn;
    // The sheet gives a choice the speaker of its question; the answer chosen is the player's own words.
    const int speakerId = isAnswer ? PlayerCharacterId : slide->TargetCharacterId;
    SetCharacter(*slide, speakerId);
    const auto quests = Quests();
    std::string path = quests ? quests->GetSlidePath(slide->SlideBGId) : std::string();
    GradientValue = 0;
    // A picture that is already up is left alone. A new one counts only if its record and its file
    // both exist; otherwise the path is emptied and the slide goes without a background.
    if (path != SlideBGTexture.Get()) {
        if (!path.empty()) {
            const auto background = player->GetSlideBG(slide->SlideBGId);
            if (background && Vessa::IO::FileRequestManager::Instance()->FileExists(path))
                GradientValue = background->GradientValue();
            else
                path.clear();
        }
        SlideBGTexture = path;
    }
    const auto character = player->GetCharacter(speakerId);
    CharacterName = character ? character->DisplayName : std::string();
    // The speech bubble is light, so spoken text keeps the theme's ink in place of white.
    DialogContent = GetLineText(UserDataService::ConvertToBoldText(slide->Content), LineFormatEnum::LONG);
    _targetSubOrder = slide->NextSubOrder;
    QoxaGoogleAnalyticsService::Instance()->LogEvent("show_slide", "slide_id", slide->SlideId);
    if (slide->SlideshowId == 3563 && slide->Order == 3)
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("ShowGameGoalImage");
}

// The figure is rebuilt only when the speaker changes; the same speaker just takes the slide's new
// pose. Where no figure can be drawn the method returns early, and the text still appears because
// the caller goes on.
void SingleAvatarDialogViewModel::SetCharacter(const DB::Slide& slide, int speakerId)
{
    const auto game = GameController::Instance();
    const auto character = UserDataService()->GetCharacter(speakerId);
    if (!character) {
        // Id 0 with no character clears the picture, while another id that finds nobody leaves the
        // present figure standing.
        if (speakerId == 0)
            RemoveCharacter();
        return;
    }
    // Levels below 4 count as present without asking, and so does any level when there is no
    // bundle service: level 3 passes at once, level 4 depends on its bundle.
    const bool downloaded = character->UnlockLevel < 4 || !game || !game->QoxaBundleUpdateService ||
                            game->QoxaBundleUpdateService->IsLevelBundleDownloaded(character->UnlockLevel);
    if (!downloaded) {
        RemoveCharacter();
        return;
    }
    if (!_rig)
        _rig = game && game->OrthographicCameraSetup ? game->OrthographicCameraSetup
                                                     : Scene::FindFirst<OrthographicCameraSetup>();
    if (!_packages)
        _packages = game && game->AssetVornService ? game->AssetVornService
                                                   : Scene::FindFirst<Korrin::Services::AssetVornService>();
    if (!_rig || !_packages)
        return;
    if (!_character || _character->CharacterId() != character->CharacterId) {
        RemoveCharacter();
        _rig->GetObject()->SetActive(true);
        _character = New<DressupCameraImpl>(_rig, _packages, UserDataService(), character->CharacterId);
        if (const auto equipment = _character->FigureEquipment()) {
            auto clothes =
                ICharacterEquipMethod::For(UserDataService(), character->CharacterId)->GetCharacterWornItemList();
            // Somebody who is not one of the player's people wears the outfit of her definition.
            if (clothes.empty()) {
                const auto own = UserDataService()->GetItemListForCharacter(character->CharacterId);
                clothes.assign(own.begin(), own.end());
            }
            equipment->SyncItems(clothes);
            equipment->AdjustHeelHeight();
            equipment->ReloadJsonItems(CosmeticPart::All, true);
            equipment->PlayAssetAnimations(clothes);
        }
        _character->UpdateFaceCentre();
        // From the thighs up, as somebody who talks to you.
        _rig->ChangeToDialogMode();
        // Published last: the view opens the figure's frame when it gets a picture, and by now she
        // is dressed and framed.
        CharacterPicture = _rig->Picture();
    }
    _character->PlayPose(slide.BodyAnimationAssetId, slide.FaceAnimationAssetId);
}

void SingleAvatarDialogViewModel::RemoveCharacter()
{
    if (_character)
        _character->OnClose();
    _character = nullptr;
    CharacterPicture = Handle<RenderTexture>();
}

// Disabling the lines at once keeps a second answer out during the 0.6 seconds that the chosen one
// stays marked. The arrow stays live, and a tap on it in that time starts the next step, so the
// answer's dialog is dropped.
void SingleAvatarDialogViewModel::OnLineClick(const Ptr<DialogLineElementViewModel>& line)
{
    for (const auto& each : LineList)
        each->Disabled = true;
    Later(0.6f, [this, line] {
        CreateSingleDialog(line->TargetSlide, SlideType::NORMAL, true, true);
        LineList.Clear();
        SelectedType = SlideType::NORMAL;
    });
}

void SingleAvatarDialogViewModel::NextMessage()
{
    if (!_canClick) {
        Log::Info("Cannot Click");
        return;
    }
    NextSlide();
}

void SingleAvatarDialogViewModel::NextSlide()
{
    ++_slideIndex;
    Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs("Slide show id: " + std::to_string(_slideshowId));
    if (!_slides.empty() && _slideIndex < _totalSlideCount)
        ChangeState(TalkingState::Prepare);
    else
        FinishDialog();
}

void SingleAvatarDialogViewModel::FinishDialog()
{
    if (_finished)
        return;
    // Set before DoClose, so that a call that comes back here while closing returns at once. The
    // new stamp drops whatever Later still holds.
    _finished = true;
    ++_stepStamp;
    _canClick = false;
    DoClose();
    SlideBGTexture = std::string();
    _slides.clear();
    SetDialogPlaying(false);
}

bool SingleAvatarDialogViewModel::DoClose()
{
    RemoveCharacter();
    return BaseViewModel::DoClose();
}

void SingleAvatarDialogViewModel::Dispose()
{
    // A second call does nothing. The playing flag and the figure are dealt with here too, because
    // the dialog may be disposed without FinishDialog having run; the status bar comes back only
    // here, if the parameters ask for it.
    if (_released)
        return;
    _released = true;
    // Closed from outside, the dialog did not finish: it must still let the popups that wait for it go on.
    _finished = true;
    ++_stepStamp;
    SetDialogPlaying(false);
    RemoveCharacter();
    ReportToOpener();
    if (_parameters.AutoSwitchStatusBar)
        SwitchStatusBar(true);
    BaseViewModel::Dispose();
}
