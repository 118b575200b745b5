// TODO: not built yet
#include "simulation/CharacterService.h"

#include "simulation/CharacterChangeEvent.h"
#include "simulation/staff/StaffTask.h"

namespace Korrin::Services {

// Without characters the boutique stays empty: nobody comes, and nobody asks for help.

CharacterService::CharacterService(Ptr<::UserDataService> player, Handle<AssetVornService> packages)
    : _player(std::move(player)), _packages(std::move(packages))
{
}

void CharacterService::Destroy()
{
    CharacterViewList.clear();
}

bool CharacterService::CanSpawnCustomer() const
{
    return false;
}

int CharacterService::GetCustomerCount() const
{
    return 0;
}

void CharacterService::AddCustomer(const Ptr<DB::Character>& /*definition*/, bool /*hasVideoAd*/) {}

void CharacterService::LoadStaffByBoutiqueId(int /*boutiqueId*/) {}

/// Without staff the work is done at once.
void CharacterService::RequestStaffTask(const Ptr<StaffTask>& task)
{
    task->DoStartAction();
}

void CharacterService::AddFeeder(const Ptr<DB::Character>& /*definition*/) {}

void CharacterService::RemoveAllCharacters() {}

void CharacterService::HideCharacters() {}

void CharacterService::ShowCharacters(bool /*canSelectCharacter*/) {}

void CharacterService::RegisterCharacterView(Handle<CharacterView> view)
{
    CharacterViewList.push_back(std::move(view));
}

void CharacterService::UnregisterCharacterView(Handle<CharacterView> view)
{
    std::erase(CharacterViewList, view);
}

void CharacterService::UpdateCharacterViewModelState() {}

bool CharacterService::NeedAssist(int /*assistTaskCount*/)
{
    return false;
}

std::vector<std::string> CharacterService::GetCharacterWearingIds(int /*characterId*/) const
{
    return {};
}

std::vector<std::string> CharacterService::GetCharacterWearingAssetIds(int /*characterId*/) const
{
    return {};
}

bool CharacterService::HasUserUnlockStaff(int /*characterId*/) const
{
    return false;
}

void CharacterService::CreateStaff(int /*characterId*/) {}

Ptr<StaffCharacter> CharacterService::GetStaffByCharacterId(int /*characterId*/) const
{
    return nullptr;
}

}
