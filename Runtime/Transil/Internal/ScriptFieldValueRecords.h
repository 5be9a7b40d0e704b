#pragma once
// The native forms of the engine value types that script fields hold (Vector3, Color32, Bounds, ...): the
// same layout as the script value type, so a field or array element is copied as it lies, and a field walk
// with the stored names, so the read kinds can read them as elements of a buffer or by name.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>
#include <type_traits>

class SwappedBinaryReadTransfer;
class CheckedReadTransfer;

struct ScriptVector2Value {
    float x, y;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

struct ScriptVector3Value {
    float x, y, z;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// Vector4 and Quaternion: x, y, z, w under their own stored type names.
template <const char* (*kTypeString)()>
struct ScriptFourFloatValue {
    float x, y, z, w;
    static const char* GetTypeString() { return kTypeString(); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
inline const char* Vector4TypeString() { return "Vector4f"; }
inline const char* QuaternionTypeString() { return "Quaternionf"; }
typedef ScriptFourFloatValue<Vector4TypeString> ScriptVector4Value;
typedef ScriptFourFloatValue<QuaternionTypeString> ScriptQuaternionValue;

struct ScriptRectValue {
    float x, y, width, height;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

struct ScriptColorValue {
    float r, g, b, a;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// Column-major, as the script value lies; stored row by row: "eRC" is row R, column C.
struct ScriptMatrixValue {
    float m[16];
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int k = 0; k < 16; ++k)
            transfer.Transfer(m[(k % 4) * 4 + k / 4], kNames[k]);
    }
};

struct ScriptBoundsValue {
    ScriptVector3Value center, extent;
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(extent, "m_Extent");
    }
};

// r, g, b, a bytes. Stored as one "unsigned int" "rgba" whose four bytes keep their stored order in every
// read, also in data of the other byte order: the colour is bytes, not a number.
struct ScriptColor32Value {
    UInt8 rgba[4];
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>) {
            transfer.ReadDirect(rgba, 4);
        } else if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            TransferColor32Checked(transfer, rgba);
        } else {
            transfer.DeclareVersion(2);
            UInt32 word;
            memcpy(&word, rgba, 4);
            transfer.Transfer(word, "rgba", 1);
            memcpy(rgba, &word, 4);
        }
    }
    // "rgba" by name: found, its bytes as stored; another integer type, converted; absent, unchanged.
    static void TransferColor32Checked(CheckedReadTransfer& transfer, UInt8 (&rgba)[4]);
};

// The bit mask, stored as "BitField" "m_Bits". Data of version 1 kept the upper 16 layers in bit 5 alone.
struct ScriptLayerMaskValue {
    UInt32 bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(bits, "m_Bits", 0x400001);
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>)
            ExpandVersion1Bits(transfer, bits);
    }
    static void ExpandVersion1Bits(CheckedReadTransfer& transfer, UInt32& bits);
};

static_assert(sizeof(ScriptMatrixValue) == 64 && sizeof(ScriptBoundsValue) == 24 && sizeof(ScriptColor32Value) == 4,
              "the native forms are the script value types' layouts");
