#pragma once
// Sorting layers for tests, given to the tag manager the way the player's data gives them: no test-only way in.
#include "Runtime/Objects/TagManager.h"

#include <vector>

namespace ObjectTest {

// The tag manager's checked read of stored data that holds only "m_SortingLayers", in the order given: the tags
// and layers are what ResetToDefaults makes them, and "Default" (ID 0) goes in front when the list lacks it.
void ReadStoredSortingLayers(TagManager& tags, const std::vector<SortingLayerEntry>& layers);

}  // namespace ObjectTest
