#pragma once

#include "runtime/Routine.h"
#include "ui/framework/light/UIView.h"

class Texture2D;

namespace Ui {
class Button;
class Label;
class Picture;
}

class RewardedVideoViewModel : public newframework::BaseViewModel {
public:
    static constexpr float Length = 15;

    /// Told once whether the clip was watched to its end.
    std::function<void(bool watched)> Done;
    float Played = 0;

    int SecondsLeft() const;
    /// Reports the end, once; the rest is the view's to close.
    void Finish(bool watched);
};

/// The rewarded video of this desktop: a clip of the game's own that fills the screen, with its countdown and a
/// close button. Only a clip seen to its end rewards; closing it early says that it gave nothing.
class RewardedVideoView : public UIView<RewardedVideoViewModel> {
public:
    static constexpr int Columns = 8, Rows = 4, FramesPerSecond = 12;

    Handle<Ui::Picture> Clip;
    Handle<Ui::Label> CountdownLabel;
    Handle<Ui::Label> Caption;
    Handle<Ui::Button> CloseButton;

    /// Makes the videos of this machine the clip.
    static void Install();

private:
    void FinishInit() override;
    void OnDestroy() override;
    Routine Play();
    void ShowFrame();
    void End(bool watched);

    /// The clip's frames, the size of the screen several times over: read for each showing and let go with it.
    Handle<Texture2D> _frames;
};
