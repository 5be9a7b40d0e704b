/*
 * Packs a fixed list of names into one block of characters and finds the entry equal to a given
 * text. FindCommonString returns a pointer already in the table unchanged and otherwise searches a
 * set, built on first use, whose keys and values both point into the table, so no text is copied.
 */
#include "Runtime/Serialization/CommonString.h"

#include <string_view>
#include <unordered_map>

// The string literal's own terminator is the final empty string.
const char kCommonStringTable[kCommonStringTableSize] =
    "AABB\0AnimationClip\0AnimationCurve\0AnimationState\0Array\0Base\0BitField\0bitset\0bool\0char\0ColorRGBA\0"
    "Component\0data\0deque\0double\0dynamic_array\0FastPropertyName\0first\0float\0Font\0GameObject\0"
    "Generic Transil\0GradientNEW\0GUID\0GUIStyle\0int\0list\0long long\0map\0Matrix4x4f\0MdFour\0"
    "TransilBehaviour\0TransilScript\0m_ByteSize\0m_Curve\0m_EditorClassIdentifier\0m_EditorHideFlags\0"
    "m_Enabled\0m_ExtensionPtr\0m_GameObject\0m_Index\0m_IsArray\0m_IsStatic\0m_MetaFlag\0m_Name\0"
    "m_ObjectHideFlags\0m_PrefabInternal\0m_PrefabParentObject\0m_Script\0m_StaticEditorFlags\0m_Type\0"
    "m_Version\0Object\0pair\0PPtr<Component>\0PPtr<GameObject>\0PPtr<Material>\0PPtr<TransilBehaviour>\0"
    "PPtr<TransilScript>\0PPtr<Object>\0PPtr<Prefab>\0PPtr<Sprite>\0PPtr<TextAsset>\0PPtr<Texture>\0"
    "PPtr<Texture2D>\0PPtr<Transform>\0Prefab\0Quaternionf\0Rectf\0RectInt\0RectOffset\0second\0set\0short\0"
    "size\0SInt16\0SInt32\0SInt64\0SInt8\0staticvector\0string\0TextAsset\0TextMesh\0Texture\0Texture2D\0"
    "Transform\0TypelessData\0UInt16\0UInt32\0UInt64\0UInt8\0unsigned int\0unsigned long long\0unsigned short\0"
    "vector\0Vector2f\0Vector3f\0Vector4f\0m_ScriptingClassIdentifier\0";

// Stored trees refer to these names by byte offset, so order matters as much as length: inserting,
// removing or moving a name shifts the offsets of others.
static_assert(sizeof(kCommonStringTable) == 1058, "the common-string table is part of the file format");

namespace {
typedef std::unordered_map<std::string_view, const char*> CommonStringSet;

CommonStringSet BuildCommonStringSet()
{
    CommonStringSet set;
    set.reserve(128);
    // Every string of the table, the trailing empty one included.
    for (size_t offset = 0; offset < kCommonStringTableSize;) {
        std::string_view name(kCommonStringTable + offset);
        set.emplace(name, kCommonStringTable + offset);
        // The extra 1 steps over the terminator: "AABB" at offset 0 has length 4, so the next name
        // starts at 5.
        offset += name.size() + 1;
    }
    return set;
}
}  // namespace

// Gives null for a null text and for one not in the table, so callers must handle that result.
const char* FindCommonString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    if (IsCommonStringPointer(text))
        return text;
    static const CommonStringSet set = BuildCommonStringSet();
    auto found = set.find(std::string_view(text));
    return found == set.end() ? nullptr : found->second;
}
