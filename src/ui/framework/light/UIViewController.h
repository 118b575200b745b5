#pragma once

#include "runtime/time/TimeSpan.h"
#include "ui/framework/light/BaseView.h"

#include <typeindex>

namespace newframework {

/// From the back to the front.
enum class UILayer { Bottom, Middle, Avatar, Overlay, Top };

/// Opens and closes light views, and keeps the input of the other screens and of the boutique off while any is open.
class UIViewController : public Object {
public:
    using ViewAction = std::function<void(const Handle<BaseView>&)>;

    static Ptr<UIViewController> Instance();
    /// The next `Instance` is a new, empty one.
    static void Clear();

    /// Does nothing while a view of that class is open; a popup waits for the open popup. `onLoaded` runs before the
    /// view's first frame, and is the place to tell the view model what to show.
    template <class TView, class TViewModel>
    void LoadView(std::function<void(const Handle<TView>&, const Ptr<TViewModel>&)> onLoaded = {},
                  const Handle<BaseView>& parentView = {}, const Handle<Transform>& parentTrans = {})
    {
        const auto loaded = [onLoaded](const Handle<BaseView>& view) {
            if (onLoaded)
                onLoaded(view.As<TView>(), view->ViewModel().Cast<TViewModel>());
        };
        Load({typeid(TView), std::is_base_of_v<IPopupView, TView>, loaded, parentView, parentTrans});
    }
    /// A view on its layer that is not listed as open, and leaves the input alone.
    template <class TView> Handle<TView> SpawnView() { return Spawn(typeid(TView), {}).template As<TView>(); }

    /// For a child view, this closes all the children of its parent. Tells whether it found the view model.
    /// What a view has loaded goes with it, whatever `unloadAsset` says.
    bool CloseView(const Ptr<BaseViewModel>& viewModel, bool unloadAsset = false);
    void RemoveChildView(const Handle<BaseView>& view);
    /// `T` is the class of a view or of a view model.
    template <class T> void CloseAllView()
    {
        CloseAllWhere([](const Handle<BaseView>& view) { return view.Is<T>() || view->ViewModel().Is<T>(); });
    }

    template <class T> std::vector<Handle<T>> GetViewList() const
    {
        std::vector<Handle<T>> views;
        for (const auto& view : _loadedViews) {
            if (view.Is<T>())
                views.push_back(view.As<T>());
        }
        return views;
    }
    template <class T> Handle<T> GetView() const
    {
        const auto views = GetViewList<T>();
        return views.empty() ? nullptr : views.front();
    }

    /// The open view that is drawn over the others: the last opened on the highest layer; none while none is open or
    /// all are closing.
    Handle<BaseView> TopView() const;

    /// For views of exactly that class, while the tokens are held. Either action may be empty.
    template <class T>
    std::pair<Subscription, Subscription> RegisterOnViewOpenCloseAction(ViewAction onOpen, ViewAction onClose)
    {
        return {_openActions[typeid(T)].Subscribe(std::move(onOpen)),
                _closeActions[typeid(T)].Subscribe(std::move(onClose))};
    }
    void DoRegisteredOpenAction(const Handle<BaseView>& view);
    void DoRegisteredCloseAction(const Handle<BaseView>& view);
    /// For a view that has closed, by whatever road. The input comes back with the last one.
    void Forget(const Handle<BaseView>& view);

    /// A class without a layer of its own has that of its first described base with one, or else `Middle`.
    template <class T> void RegisterUILayer(UILayer layer) { RegisterUILayer(typeid(T), layer); }
    void RegisterUILayer(const std::type_info& classType, UILayer layer);
    Handle<Transform> GetParentLayerRoot(const std::type_info& classType) const;
    static Handle<Transform> GetLayer(UILayer layer);
    bool IsUIOverlayLayer(const std::type_info& classType) const;

    /// "1d 2hr ", "5m 9s", "Expiring soon".
    static std::string GetTimeDisplay(TimeSpan span);

    /// Switches the input of the boutique and of the other screens off until it is switched on again; it stays off
    /// while any light view is open either way. Gestures follow at once, and the other screens a frame later.
    void EnableGlintEventSystem(bool enable);
    bool IsUsingCanvas() const { return _usingCanvas; }

    float TopOffset = 0;
    float BottomOffset = 0;
    void SetTopBottomOffSet(float top, float bottom);

private:
    struct Request {
        const std::type_info& ViewClass;
        bool IsPopup;
        ViewAction OnLoaded;
        Handle<BaseView> ParentView;
        Handle<Transform> ParentTransform;
    };
    using ActionTable = std::unordered_map<std::type_index, Signal<Handle<BaseView>>>;

    void Load(const Request& request);
    Handle<BaseView> Spawn(const std::type_info& viewClass, const Handle<Transform>& parent) const;
    void CloseAllWhere(const std::function<bool(const Handle<BaseView>&)>& matches);
    /// The input is on while nobody has switched it off and no light view is shown.
    void ApplyInput();

    std::vector<Handle<BaseView>> _loadedViews;
    /// All that were loaded and have not finished closing, children included.
    std::vector<Handle<BaseView>> _shownViews;
    Handle<BaseView> _singletonView;
    ActionTable _openActions;
    ActionTable _closeActions;
    std::unordered_map<std::type_index, UILayer> _layers;
    bool _usingCanvas = false;
    bool _switchedOff = false;
};

}
