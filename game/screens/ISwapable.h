#pragma once
// An info panel that can stand on either side of the screen, so that it never covers what the
// player is looking at.

class ISwapable {
public:
    virtual void SwapToAlternateSide() = 0;
    virtual void SwapToDefaultSide() = 0;

protected:
    ~ISwapable() = default;
};
