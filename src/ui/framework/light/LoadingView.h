/*
 * Gives the spinner its own classes, so it is closed by type.
 */
#pragma once

#include "ui/framework/light/UIView.h"

class LoadingViewModel : public newframework::BaseViewModel {};

/// The spinner of `newframework::BaseViewModel::ShowLoadingIcon`.
class LoadingView : public UIView<LoadingViewModel> {};
