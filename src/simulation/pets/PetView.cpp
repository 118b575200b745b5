// TODO: not built yet
#include "simulation/pets/PetView.h"

// Without pets there are none to remove.

void PetView::RemoveAllPets() {}
