#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/widgets/RectTransform.h"
#include "ui/framework/light/BaseView.h"

namespace newframework {

/// A light view that makes its own view model, of the class `TViewModel`.
template <class TViewModel> class View : public BaseView {
public:
    Ptr<TViewModel> ViewModel() const { return BaseView::ViewModel().template Cast<TViewModel>(); }

protected:
    Ptr<BaseViewModel> CreateViewModel() override { return New<TViewModel>(); }
};

}

/// The base of light views: `class AlertView : public UIView<AlertViewModel>`, described with
/// `Base<newframework::BaseView>()`. The template is content/prefabs/UI/View/<class name>.xml.
template <class TViewModel> class UIView : public newframework::View<TViewModel> {
public:
    Handle<Ui::RectTransform> RectTransform() const { return Ui::RectTransform::Of(*this->GetObject()); }
};
