#pragma once

// TODO: not built yet

class IDecorationElement {
public:
    virtual ~IDecorationElement() = default;

    virtual int GetUnlockLevel() const = 0;
};
