#pragma once
// The procedural texture kit's linker, as the engine calls it: a linker context with a UID callback, linker
// handles that take assemblies of graphs, make shuffled outputs, turn inputs into constants, select outputs and
// link them; generator handles over linked bytes that describe their inputs. Every operation answers 0 on
// success and a non-zero kit error code on failure. Opaque handles; single-threaded per handle.
//
// This stand-in's assembly format (little-endian): "VTKA", uint32 graph count, then per graph: uint32 name
// length, the name's bytes, uint32 output count, the output UIDs (uint32 each), uint32 input count, the input
// UIDs. TextureKitBuildAssembly writes it. A graph pushed a second time into one handle is a second instance:
// its UIDs are renamed to fresh ones and every rename is reported through the callback (kind 0 outputs, 1
// inputs). Linked bytes are a pure function of what was pushed, made and selected.
#include <cstdint>
#include <string>
#include <vector>

struct TextureKitLinkerContext;
struct TextureKitLinkerHandle;
struct TextureKitHandle;

typedef void (*TextureKitLinkerCallback)(TextureKitLinkerHandle* handle, int32_t kind, uint32_t oldUID,
                                         uint32_t newUID);

enum : int32_t {
    kTextureKitApiVersion = 0x10001,
    kTextureKitCallbackUIDChanged = 4,
    kTextureKitSelectOne = 1,
    kTextureKitSelectClear = 2,
    kTextureKitShuffleMode = 2,
};

// Kit error codes.
enum : int32_t {
    kTextureKitErrorVersion = 1,
    kTextureKitErrorArgument = 2,
    kTextureKitErrorBadAssembly = 3,
    kTextureKitErrorUnknownUID = 4,
    kTextureKitErrorNothingSelected = 5,
    kTextureKitErrorBadLinkedData = 6,
};

// One channel of a shuffled output.
struct TextureKitChannel {
    uint32_t sourceUID;
    uint32_t sourceChannel;  // 0 red, 1 green, 2 blue, 3 alpha
    float firstLevel;
    float secondLevel;
};
struct TextureKitChannelDescriptor {
    TextureKitChannel channels[4];
    int32_t levelsUsed;
};
struct TextureKitInputDescriptor {
    uint32_t uid;
    int32_t isConstant;  // always 0: constants are not listed
};

int32_t textureKitLinkerContextCreate(TextureKitLinkerContext** context, int32_t apiVersion, uint32_t flags);
int32_t textureKitLinkerContextSetCallback(TextureKitLinkerContext* context, int32_t kind,
                                           TextureKitLinkerCallback callback);
int32_t textureKitLinkerContextRelease(TextureKitLinkerContext* context);
int32_t textureKitLinkerHandleCreate(TextureKitLinkerHandle** handle, TextureKitLinkerContext* context);
int32_t textureKitLinkerHandlePushAssemblyMemory(TextureKitLinkerHandle* handle, const void* bytes, uint32_t size);
int32_t textureKitLinkerHandleCreateShuffledOutput(TextureKitLinkerHandle* handle, uint32_t* newUID, int32_t formatCode,
                                                   int32_t mipmapCount, int32_t mode,
                                                   const TextureKitChannelDescriptor* descriptor);
int32_t textureKitLinkerHandleSetConstantInput(TextureKitLinkerHandle* handle, uint32_t inputUID, int32_t x, int32_t y,
                                               int32_t z, int32_t w);
int32_t textureKitLinkerHandleSelectOutputs(TextureKitLinkerHandle* handle, int32_t mode, uint32_t uid);
// The bytes stay valid until the handle is released.
int32_t textureKitLinkerHandleLink(TextureKitLinkerHandle* handle, const void** bytes, uint32_t* size);
int32_t textureKitLinkerHandleRelease(TextureKitLinkerHandle* handle);
// engineContext and the last argument are taken as given; the bytes must outlive the handle.
int32_t textureKitHandleInit(TextureKitHandle** handle, void* engineContext, const void* bytes, uint32_t size,
                             void* reserved);
int32_t textureKitHandleGetInputDesc(TextureKitHandle* handle, int32_t index, TextureKitInputDescriptor* descriptor);
int32_t textureKitHandleRelease(TextureKitHandle* handle);

// Test control of the stand-in.
enum class TextureKitOperation : int32_t {
    kContextCreate,
    kContextSetCallback,
    kHandleCreate,
    kPushAssembly,
    kCreateShuffledOutput,
    kSetConstantInput,
    kSelectOutputs,
    kLink,
    kHandleInit,
    kGetInputDesc,
    kCount
};
// From now on the operation answers code (0: works again) without doing anything.
void TextureKitSetFailure(TextureKitOperation operation, int32_t code);
void TextureKitClearFailures();
// Handles and contexts made and not yet released, for leak checks.
int32_t TextureKitLiveObjectCount();

struct TextureKitGraph {
    std::string name;
    std::vector<uint32_t> outputs;
    std::vector<uint32_t> inputs;
};
std::vector<uint8_t> TextureKitBuildAssembly(const std::vector<TextureKitGraph>& graphs);
