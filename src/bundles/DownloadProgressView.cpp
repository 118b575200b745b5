/*
 * Shows a progress display while the model's IsDownloading is set and refreshes it on each fixed
 * step. Bind ties the flag to OnIsDownloadingChanged, which switches the container, places it over
 * the target and raises its panel. OnFixedStep then reads the model's progress and runs the finish
 * command once it is complete.
 */
#include "bundles/DownloadProgressView.h"

#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

void DownloadProgressView::OnCreate()
{
    BaseView<DownloadProgressViewModel>::OnCreate();
    // Taken before any step resizes the stripe; each step scales this width, so the changes do not
    // add up.
    if (StreamingTexture)
        StreamingTextureWidth = static_cast<float>(StreamingTexture->Width());
}

void DownloadProgressView::Bind(BindingSet<DownloadProgressViewModel>& set)
{
    set.Call(this, &DownloadProgressView::OnIsDownloadingChanged, &DownloadProgressViewModel::IsDownloading);
}

void DownloadProgressView::OnIsDownloadingChanged()
{
    const auto model = ViewModel();
    const bool isDownloading = model && model->IsDownloading;
    if (StreamingTexture)
        StreamingTexture->GetObject()->SetActive(false);
    if (SelfContainer)
        SelfContainer->SetActive(isDownloading);
    FollowTarget();
    if (isDownloading)
        UpdatePanelDepth();
}

void DownloadProgressView::UpdatePanelDepth()
{
    if (!TargetGO) {
        Log::Error("No Target for DownloadProgressView");
        return;
    }
    // Panels of depth 3 and 7 along the chain put this one at 9. Starting from 0, a chain without
    // panels gives 2.
    int deepest = 0;
    for (auto transform = TargetGO->GetTransform(); transform; transform = transform->Parent())
        for (const auto& panel : transform->GetObject()->GetComponents<Ui::Panel>())
            deepest = std::max(deepest, panel->Depth());
    if (SelfPanel)
        SelfPanel->SetDepth(deepest + 2);
}

void DownloadProgressView::FollowTarget()
{
    if (SelfContainer && TargetGO)
        SelfContainer->GetTransform()->SetPosition(TargetGO->GetTransform()->Position());
}

/// The stripe slides, the bar and its percentage follow the download, and at 1 the download is finished.
void DownloadProgressView::OnFixedStep()
{
    const auto model = ViewModel();
    if (!model || !model->IsDownloading)
        return;
    // At 0.2 a step, the offset starts over after about fifty steps instead of growing without
    // end.
    if (_UVx >= 10)
        _UVx = 0;
    FollowTarget();
    _UVx += 0.2f;
    if (StreamingTexture) {
        StreamingTexture->SetUvRect({_UVx, 0, 1, 1});
        // The bar still holds the previous step's value here, so the stripe trails it by one step.
        // Without a bar the width is 0.
        StreamingTexture->SetWidth(static_cast<int>(StreamingTextureWidth * (Progress ? Progress->GetValue() : 0)));
    }
    const float progress = model->CurrentProgress();
    if (Progress)
        Progress->SetValue(progress);
    // Rounds to two decimals of a percent: 0.45678 becomes 4568, shown as 45.68%.
    if (ProgressText)
        ProgressText->SetText(fmt::format("{0}%", std::round(progress * 10000) / 100));
    // Executed again on each step for as long as the progress stays at 1 and IsDownloading stays
    // set.
    if (progress >= 1)
        model->FinishDownlaodCommand.Execute();
}

DESCRIBE(DownloadProgressView)
{
    Base<BaseView<DownloadProgressViewModel>>();
    // The owner sets TargetGO.
    FIELDS(SelfContainer, Progress, ProgressText, StreamingTexture, SelfPanel);
}
