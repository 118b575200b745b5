#pragma once

#include "kits/widgets/RectTransform.h"

namespace Ui {

/// A component that works with the rectangle of its object, which is added when
/// there is none.
class Element : public Component {
public:
    RectTransform& Area() const;
    /// Has the object laid out and drawn afresh. Setters call it.
    void MarkChanged() const;

protected:
    /// Stores a value and marks the change; tells whether there was one.
    template <class T> bool Change(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        MarkChanged();
        return true;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Handle<RectTransform> _area;
};

} // namespace Ui
