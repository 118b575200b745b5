#pragma once

#include "features/dressup/IDressupViewModel.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One cell of the dress-up grid. The grid recycles cells: `SetObject` gives one another object to show.
class DressupElementViewModel : public BaseViewModel {
public:
    explicit DressupElementViewModel(WeakPtr<Object> screen, IDressupViewModel* dressup)
        : _screen(std::move(screen)), _dressup(dressup)
    {
    }

    /// Notifies after the plain fields below are in place.
    Property<Ptr<IDressupObject>> DressupObject{this, "DressupObject"};
    std::string Name;
    std::string Thumbnail;
    /// The outline of its kind, shown until the thumbnail is there.
    std::string KindSprite;
    bool IsLocked = false;
    std::string LockText;
    Property<bool> IsWearing{this, "IsWearing"};
    Property<bool> IsPreviewing{this, "IsPreviewing"};

    Command SelectCommand{this, &DressupElementViewModel::Select};

    void SetObject(Ptr<IDressupObject> dressupObject);
    /// Asks the screen again whether the object is worn or tried on.
    void Refresh();

private:
    void Select();

    WeakPtr<Object> _screen;
    IDressupViewModel* _dressup;
};
