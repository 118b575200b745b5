#pragma once

#include "bundles/DownloadProgressViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Label;
class Panel;
class Picture;
class ProgressBar;
}

/// The bar of a `DownloadProgressViewModel`: it follows `TargetGO` on screen, over the target's panels, and finishes
/// the download when the progress reaches 1.
class DownloadProgressView : public BaseView<DownloadProgressViewModel> {
public:
    static constexpr auto TemplatePath = "Views/UI/DownloadProgressView";

    Handle<SceneObject> TargetGO;
    Handle<SceneObject> SelfContainer;
    Handle<Ui::ProgressBar> Progress;
    Handle<Ui::Label> ProgressText;
    /// A stripe whose texture slides while the download runs.
    Handle<Ui::Picture> StreamingTexture;
    Handle<Ui::Panel> SelfPanel;
    /// The stripe's width when the view was made.
    float StreamingTextureWidth = 0;

    void OnIsDownloadingChanged();
    /// Two above the deepest panel on the target and its parents.
    void UpdatePanelDepth();

protected:
    void OnCreate() override;

private:
    void OnFixedStep() override;
    void Bind(BindingSet<DownloadProgressViewModel>& set) override;
    void FollowTarget();

    float _UVx = 0;
};
