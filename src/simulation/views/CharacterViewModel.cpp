// TODO: not built yet
#include "simulation/views/CharacterViewModel.h"

// Without characters on the floor no cell is made.
