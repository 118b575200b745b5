/*
 * Shows the loading cover while the player moves between boutiques, and runs the move itself. The
 * bindings carry the model's flags, name and percentage to the widgets. Loading the view makes one
 * texture from the model's splash image and spreads it over the middle and both side strips, so
 * the model must have been given its parameters before then. The first appearance starts the
 * model's routine, and the view destroys the texture when it goes.
 */
#include "app/boot/LoadingPicture.h"
#include "app/travel/FullScreenLoadingPanelViewModel.h"
#include "controller/GameController.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/FileRequestManager.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "ui/framework/views/BaseViewController.h"

class FullScreenLoadingPanelView : public BaseViewController<FullScreenLoadingPanelViewModel>,
                                   public IBnxModalVantorView {
public:
    Handle<SceneObject> LoadingScreen;
    Handle<SceneObject> LoadingBar;
    Handle<Ui::ProgressBar> ImageLoadingBar;
    Handle<Ui::Picture> SplashImage, SplashLeftEdge, SplashRightEdge;
    Handle<Ui::Label> BoutiqueLabel;

private:
    using Model = FullScreenLoadingPanelViewModel;

    void Bind(BindingSet<Model>& set) override
    {
        set.Active(LoadingScreen, &Model::IsLoading);
        set.Active(LoadingBar, &Model::ShowLoadingBar);
        set.Text(BoutiqueLabel, &Model::BoutiqueName);
        set.Call(this, &FullScreenLoadingPanelView::SetLoadingProcess, &Model::LoadingProcess);
    }

    // The bar takes a fraction, so 70 becomes 0.7. Without the cast the division would be one of
    // integers, and the bar would stay at 0 until 100.
    void SetLoadingProcess(int percent) { ImageLoadingBar->SetValue(static_cast<float>(percent) / 100); }

    void ViewDidLoad() override
    {
        BaseViewController<Model>::ViewDidLoad();
        const std::string& name = ViewModel()->SplashImageName;
        _picture = LoadingPicture::FromFile(Vessa::IO::FileRequestManager::Instance()->FilePath(name));
        // The name is set only when a picture was made; the widgets below are given the handle
        // either way.
        if (_picture)
            _picture->SetName(fmt::format("{}[{}]", name, 0));
        SplashImage->SetMainTexture(_picture);
        // A column of texels from each side, a little within the picture's edge, stretched over what the picture
        // leaves of a wider screen.
        constexpr float column = 1.0f / 256;
        SplashLeftEdge->SetMainTexture(_picture);
        // The rectangle is x, y, width and height. The left strip samples from 1/256 to 2/256 of
        // the picture, the right one from 254/256 to 255/256.
        SplashLeftEdge->SetUvRect({column, 0, column, 1});
        SplashRightEdge->SetMainTexture(_picture);
        SplashRightEdge->SetUvRect({1 - 2 * column, 0, column, 1});
    }

    /// The old boutique stays until the cover hides it.
    void ViewDidAppear(bool animated) override
    {
        BaseViewController<Model>::ViewDidAppear(animated);
        GameController::BringToFront(View()->GetObject());
        // A second appearance finds the id set and starts nothing; otherwise a second journey
        // would unload the shop while the first was still building it.
        if (!_travel)
            _travel = StartRoutine(ViewModel()->LoadBoutiqueEnumerator());
    }

    void OnDestroy() override
    {
        // The three pictures share this one texture, so it is destroyed once.
        Destroy(_picture);
        BaseViewController<Model>::OnDestroy();
    }

    Handle<Texture2D> _picture;
    RoutineId _travel;
};

DESCRIBE(FullScreenLoadingPanelView)
{
    Base<BaseViewController<FullScreenLoadingPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/FullScreenLoadingPanelView"));
    FIELDS(LoadingScreen, LoadingBar, ImageLoadingBar, SplashImage, SplashLeftEdge, SplashRightEdge, BoutiqueLabel);
}
