#pragma once
// A child of an accessible object by its number (CHILDID_SELF: the object
// itself), as the test programs under Wine ask for one.

#include <windows.h>

#include <oleauto.h>

inline VARIANT child(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}
