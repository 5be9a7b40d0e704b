#pragma once
// Writes serialized files the engine's reader opens: objects made in code go through their own write
// transfer (and, with type trees, their type-tree transfer), in any accepted format version, either byte
// order, with or without type trees. Used by the tests' fixtures, the data builder and the file tool.
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <memory>
#include <string>
#include <vector>

class Object;
class TypeTree;

struct SerializedFileWriteOptions {
    SInt32 formatVersion = kSerializedFileFormatVersion;  // 0 or 2 to 15
    bool bigEndian = false;
    bool typeTrees = true;
    std::string engineVersion = "5.0.2p2";
    SInt32 targetPlatform = kSerializedFileTargetPlatform;
    // Where in the data region each object starts (the reader does not require alignment; 8 is the habit).
    UInt32 objectAlignment = 8;
};

class SerializedFileBuilder {
public:
    explicit SerializedFileBuilder(const SerializedFileWriteOptions& options = SerializedFileWriteOptions());
    ~SerializedFileBuilder();
    SerializedFileBuilder(const SerializedFileBuilder&) = delete;
    SerializedFileBuilder& operator=(const SerializedFileBuilder&) = delete;

    // Adds an object under a path ID (unique, above 0). Its bytes are taken when the file is written, so
    // references between added objects may point either way. The object's instance ID becomes a reference to
    // (this file, pathID) in every object written. An object that carries a script (a script behaviour) names
    // its script with the script reference index AddScriptReference answered: its type is then that script's
    // own (type ID -1 - index, under the object's class ID), so that objects of two scripts keep two layouts.
    void AddObject(Object& object, SInt64 pathID, SInt16 scriptTypeIndex = -1);
    // An object of another file; answers its local file ID (1 for the first external).
    SInt32 AddExternal(const std::string& path);
    // References to instanceID are written as (localFileID, pathID); localFileID 0 is this file.
    void MapInstanceID(SInt32 instanceID, SInt32 localFileID, SInt64 pathID);
    // A script reference of the file (format 11 and later); answers its script type index.
    SInt16 AddScriptReference(SInt32 localFileID, SInt64 pathID);
    // An object given as bytes: crafted fixtures, script types (typeID < 0), unknown classes. The tree is
    // copied; null stores no tree for the type. The bytes are stored as given, so in a big-endian file they
    // must already be in that order.
    void AddRawObject(SInt64 pathID, SInt32 typeID, SInt16 classID, const std::vector<UInt8>& bytes,
                      const TypeTree* tree = nullptr, SInt16 scriptTypeIndex = -1);

    // False (logged) when an option or an object cannot be written in the chosen format.
    bool WriteToMemory(std::vector<UInt8>& output);
    bool WriteToFile(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// The file as text: header, types (with trees), objects, script references and externals.
std::string DumpSerializedFile(const SerializedObjectFile& file);
// Each object's fields by its type tree, or by this build's layout of its class when the file stores none,
// read from the file's bytes with every read bounds-checked. complete is false when an object's data does not
// match its layout (the text says where).
std::string DumpSerializedFileFields(const SerializedObjectFile& file, const std::vector<UInt8>& contents,
                                     bool& complete);
