/*
 * Defines the record's virtual destructor out of line, with default behaviour.
 */
#include "Runtime/Foundation/WeakPtrSharedData.h"

WeakPtrSharedData::~WeakPtrSharedData() = default;
