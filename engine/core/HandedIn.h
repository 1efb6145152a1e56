#pragma once
// An interface a lower floor declares and a floor above implements: the upper floor hands in an
// accessor (from a registration in its own source, so that it is there whenever that code is part
// of the program) and the lower floor asks through Get(). Without one, Get() answers with a single
// instance of Fallback, a neutral implementation (by default the interface itself, whose virtual
// functions then carry the neutral answers).
template <class Interface, class Fallback = Interface>
class HandedIn {
public:
    using Accessor = Interface* (*)();

    static Interface* Get()
    {
        if (accessor_)
            return accessor_();
        static Fallback none;
        return &none;
    }
    static void SetAccessor(Accessor accessor) { accessor_ = accessor; }

private:
    static inline Accessor accessor_ = nullptr;
};
