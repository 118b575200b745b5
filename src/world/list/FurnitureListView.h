#pragma once

#include "ui/framework/views/BaseCollectionViewController.h"
#include "world/list/FurnitureListViewModel.h"

/// The furniture standing in the boutique, as one collection whose cells are the pieces in the scene. Shown once, at
/// start-up, and kept.
class FurnitureListView : public BaseCollectionViewController<FurnitureListViewModel> {};
