/*
 * Supplies a default front end while no accessor is set.
 */
#include "screens/IFrontEnd.h"

const IFrontEnd* IFrontEnd::Get()
{
    if (accessor_)
        return accessor_();
    static const IFrontEnd none;
    return &none;
}
