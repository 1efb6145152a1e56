#pragma once
// Callbacks of the interface widgets and dialogs: a target object with a member function, kept as
// a bound callable. An empty callable means no callback.
#include "core/Types.h"

#include <functional>

class ListItem;

using UiCallback = std::function<void()>;
using UiByteCallback = std::function<void(u8)>;
using UiRowCallback = std::function<void(ListItem*)>;

// Binds target->fn; a null target or function gives no callback.
template <class T>
UiCallback BindCallback(T* target, void (T::*fn)())
{
    if (!target || !fn)
        return {};
    return [target, fn] { (target->*fn)(); };
}

template <class T>
UiByteCallback BindByteCallback(T* target, void (T::*fn)(u8))
{
    if (!target || !fn)
        return {};
    return [target, fn](u8 value) { (target->*fn)(value); };
}

template <class T>
UiRowCallback BindRowCallback(T* target, void (T::*fn)(ListItem*))
{
    if (!target || !fn)
        return {};
    return [target, fn](ListItem* row) { (target->*fn)(row); };
}
