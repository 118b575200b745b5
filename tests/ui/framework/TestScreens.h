#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// What the test screens did, in order: "A init", "A shown", "A hidden", "A disposed".
std::vector<std::string> TakeEvents();

struct PageParameters {
    std::string Title = "Page";
    /// Runs inside `Init`.
    std::function<void(BaseViewModel&)> OnInit = nullptr;
};

class RowViewModel : public BaseViewModel {
public:
    explicit RowViewModel(std::string name) : Name(this, "Name", std::move(name)) {}

    Property<std::string> Name;
    int Taps = 0;
    Command TapCommand{this, [this] { ++Taps; }};
};

/// An ordinary screen with a title, a list and one of each two-way widget.
class PageViewModel : public BaseViewModel {
public:
    Property<std::string> Title{this, "Title"};
    Property<std::string> Typed{this, "Typed"};
    Property<bool> IsChecked{this, "IsChecked"};
    Property<float> Volume{this, "Volume"};
    ObservableList<Ptr<RowViewModel>> Rows;
    int Count = 0;
    Command CountCommand{this, [this](int step) { Count += step; }};

    void Init(PageParameters parameters);
    void OnVisible(bool isVisible) override;
    void Dispose() override;
};

class DialogViewModel : public PageViewModel {};

/// A tab bar whose two tabs, "One" and "Two", are navigation controllers.
class TabsViewModel : public BaseViewModel {};

/// On the layer of the world.
class SceneryViewModel : public BaseViewModel {};
