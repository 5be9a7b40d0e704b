#pragma once
// A typed walk over the live objects of one class (and the classes derived from it), for the loops that hand
// each object of a kind one call: a module's release of what it made, a canvas's farewell to its renderers.
#include "Runtime/Objects/InstanceID.h"

#include <vector>

// Calls function(T&) for each live object whose class derives from T's. The objects are found first, so the
// function may make objects; one it destroys must not be one still to come.
template <class T, class Function>
void ForEachObjectOfType(Function function)
{
    std::vector<Object*> objects;
    FindObjectsOfType(T::GetClassIDStatic(), &objects, false);
    for (Object* object : objects)
        function(*static_cast<T*>(object));
}
