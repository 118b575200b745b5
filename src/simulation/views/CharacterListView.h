#pragma once

#include "simulation/views/CharacterListViewModel.h"
#include "ui/framework/views/BaseCollectionViewController.h"

/// The characters on the floor, as one collection whose cells are the figures in the scene. Shown once, at start-up,
/// and kept.
class CharacterListView : public BaseCollectionViewController<CharacterListViewModel> {};
