#include "features/dressup/DressupManager.h"

void DressupManager::PushUndo(ObjectList snapshot, bool removeFirst)
{
    PreviousWornList.push_back(std::move(snapshot));
    RemovePrevious.push_back(removeFirst);
    while (PreviousWornList.size() > MaxUndo) {
        PreviousWornList.erase(PreviousWornList.begin());
        RemovePrevious.erase(RemovePrevious.begin());
    }
}
