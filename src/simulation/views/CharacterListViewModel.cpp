/*
 * Builds a view model for each character the service holds, and decides whether the bubbles may be
 * used. Init copies the characters already there and then follows the service's changes, adding,
 * removing or clearing view models to match. The answer for the bubbles is worked out from the
 * mode, the furniture service and the character service, so changes in those are passed on as
 * CanDoNormalAction. A mode message also picks the character the mode is about.
 */
#include "simulation/views/CharacterListViewModel.h"

#include "controller/GameController.h"
#include "simulation/CharacterService.h"
#include "simulation/views/CharacterViewModel.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "world/FurnitureService.h"

using Korrin::Services::QoxaCharacter;

CharacterListViewModel::CharacterListViewModel() = default;

bool CharacterListViewModel::IsNormal() const
{
    const Handle<GameController> game = GameController::Instance();
    if (Mode.Get() != CharacterCollectionViewMode::Normal)
        return false;
    if (!game)
        return true;
    if (game->FurnitureService) {
        // Stock passes as well as Normal; any other furniture mode turns the bubbles off, whatever
        // the character service says.
        const auto mode = game->FurnitureService->FurnitureCollectionViewMode.Get();
        if (mode != FurnitureCollectionViewMode::Normal && mode != FurnitureCollectionViewMode::Stock)
            return false;
    }
    return !game->CharacterService || game->CharacterService->CanDoNormalAction();
}

void CharacterListViewModel::Init()
{
    Mode = CharacterCollectionViewMode::Normal;
    // Decorating drops the selection, and with it the info view.
    Subscribe<Korrin::Services::ChangeStateMessage>(this, [this](const Korrin::Services::ChangeStateMessage& message) {
        if (message.Param && message.Param->State == Korrin::Services::MainState::Decorate)
            SelectedItem = nullptr;
    });
    const Handle<GameController> game = GameController::Instance();
    if (!game || !game->CharacterService)
        return;
    const auto& service = game->CharacterService;
    // Init may meet a list that is already filled: without emptying it, the loop below would add
    // the same characters a second time.
    while (List.Count() > 0)
        List.RemoveAt(List.Count() - 1);
    for (const auto& character : service->CharacterList)
        List.Add(New<CharacterViewModel>(character, WeakPtr<CharacterListViewModel>(Self(this))));
    _characters = service->CharacterList.Changed.Subscribe(this, &CharacterListViewModel::OnCharactersChanged);
    _service = service->PropertyChanged.Subscribe(this, &CharacterListViewModel::OnSourceChanged);
    if (game->FurnitureService)
        _furniture = game->FurnitureService->PropertyChanged.Subscribe(this, &CharacterListViewModel::OnSourceChanged);
}

void CharacterListViewModel::OnSourceChanged(const PropertyChange& change)
{
    if (change.Name == "CanDoNormalAction" || change.Name == "FurnitureCollectionViewMode")
        RaisePropertyChanged("CanDoNormalAction");
}

void CharacterListViewModel::OnCharactersChanged(const ListChange& change)
{
    switch (change.Action) {
    case ListChange::Kind::Add:
        for (const Value& item : change.Items)
            List.Add(
                New<CharacterViewModel>(item.To<Ptr<QoxaCharacter>>(), WeakPtr<CharacterListViewModel>(Self(this))));
        break;
    case ListChange::Kind::Remove:
        // A character without a view model is passed over, so IndexOf is asked only about a model
        // that Find took from this list.
        for (const Value& item : change.Items)
            if (const auto model = Find(item.To<Ptr<QoxaCharacter>>()))
                List.RemoveAt(List.IndexOf(model));
        break;
    case ListChange::Kind::Reset:
        while (List.Count() > 0)
            List.RemoveAt(List.Count() - 1);
        break;
    }
}

void CharacterListViewModel::OnChangeMode(const CharacterCollectionViewChangeModeMessage& message)
{
    // Cleared before the mode changes, so that nobody hearing of the new mode finds the former
    // character; Normal and None leave it cleared, and a character not on the list gives null too.
    SelectedCharacter = nullptr;
    Mode = message.ChangeTo;
    RaisePropertyChanged("CanDoNormalAction");
    if (message.ChangeTo != CharacterCollectionViewMode::Normal &&
        message.ChangeTo != CharacterCollectionViewMode::None)
        SelectedCharacter = Find(message.Character);
}

Ptr<CharacterViewModel> CharacterListViewModel::Find(const Ptr<QoxaCharacter>& character) const
{
    for (int index = 0; index < List.Count(); ++index)
        if (List[index]->Character == character)
            return List[index];
    return nullptr;
}
