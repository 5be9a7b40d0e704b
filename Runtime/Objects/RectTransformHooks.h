#pragma once
// The points where RectTransform (class 224, a Transform with a rectangle) takes part in the hierarchy
// operations of Transform and GameObject. RectTransform fills the table when its class starts up; until
// then every entry is null and nothing happens there.
#include "Runtime/Serialization/SerializationTypes.h"

class Transform;

struct RectTransformHooks {
    // Re-parenting that keeps the world pose: record the rectangle and world position before the link
    // changes, and restore them after the new local values are set.
    void (*beforeParentChange)(Transform& rectTransform);
    void (*afterParentChange)(Transform& rectTransform);
    // Merging a transform into a RectTransform with values copied: its anchored position.
    void (*setAnchoredPosition)(Transform& rectTransform, float x, float y);
};

void SetRectTransformHooks(const RectTransformHooks& hooks);
const RectTransformHooks& GetRectTransformHooks();
