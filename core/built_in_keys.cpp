#include "core/built_in_keys.h"

BuiltInKeys& BuiltInKeys::get()
{
    static BuiltInKeys keys;
    return keys;
}

void BuiltInKeys::reset() { get() = BuiltInKeys{}; }
