// TODO: not built yet
#include "world/FurnitureService.h"

namespace Korrin::Services {

void FurnitureService::UpdateFurnitureViewModelState() {}

}
