#pragma once
// The records of a procedural material's graph inputs, as stored with the material. Their field walks are
// defined with the material's.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct TextureKitValue {
    float scalar[4] = {0, 0, 0, 0};
    SInt32 texture = 0;  // instance ID of a Texture2D

    static const char* GetTypeString() { return "TextureKitValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TextureKitEnumItem {
    SInt32 value = 0;
    std::string text;

    static const char* GetTypeString() { return "TextureKitEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum TextureKitInputType : SInt32 { kTextureKitInputEnum = 7, kTextureKitInputTexture = 8 };
enum TextureKitInternalType : SInt32 { kTextureKitInternalImage = 5 };

enum TextureKitInputFlags : UInt32 {
    kTextureKitInputValueChanged = 0x2,
    kTextureKitInputCleared = 0x4,
    kTextureKitInputResend = 0x8,
    kTextureKitInputClamp = 0x10,
};

struct TextureKitInput {
    std::string name;
    std::string label;
    std::string group;
    SInt32 type = 1;
    TextureKitValue value;
    SInt32 internalType = 0;
    UInt32 internalIndex = 0;
    UInt32 internalIdentifier = 0;
    UInt32 linkedUID = 0;  // runtime: the UID after linking
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<TextureKitEnumItem> enumValues;
    UInt32 flags = kTextureKitInputResend;
    std::set<UInt32> alteredTexturesUID;

    static const char* GetTypeString() { return "TextureKitInput"; }
    // Stored in the order name, label, group, type, value, internalType, internalIndex, internalIdentifier,
    // componentLabels, minimum, maximum, step, flags, alteredTexturesUID, enumValues. Every read ends with the
    // value to be sent again (Resend set, the cleared bit dropped).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Components of a value by the kit's input type (0 for images and other kinds), and whether they are integers.
int TextureKitComponentCount(SInt32 internalType);
bool TextureKitIsIntegerType(SInt32 internalType);
