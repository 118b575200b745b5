#pragma once

#include "ui/framework/light/UIView.h"

class Texture2D;
namespace Ui {
class Picture;
}

class LaunchCurtainViewModel : public newframework::BaseViewModel {};

/// The start screen's last look, held over the main screen until the boutique under it stands whole: its floor laid
/// and the walls that face away out of sight, a few frames after the main screen's first. It leaves the input alone.
class LaunchCurtainView : public UIView<LaunchCurtainViewModel> {
public:
    Handle<Ui::Picture> SplashImage;

    /// Takes the picture over, and destroys it as it goes.
    static void Show(Handle<Texture2D> splash);

private:
    /// Past these, it goes whatever is under it, so that nothing that stops the boutique from loading leaves it up.
    static constexpr int MostFrames = 90;

    void FinishInit() override;
    void OnLateFrame() override;

    Handle<Texture2D> _splash;
    int _frames = 0;
    bool _gone = false;
};
