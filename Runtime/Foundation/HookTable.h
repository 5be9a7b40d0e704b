#pragma once
// The seams between subsystems are tables of function pointers whose owners install theirs at start-up: an
// entry given as null keeps the table's default, so a caller never finds a null entry to call.

template <class Function>
inline void PickHook(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}
