#pragma once
// System.IO.File: whole-file operations. Text is written as UTF-8 without a byte order mark unless
// an encoding is given, and read as UTF-8 unless a byte order mark says otherwise. Every failure
// raises the IO exception that matches it, with the path.
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/FileStream.h"

namespace Transil {

struct StreamReader;
struct StreamWriter;

struct File : Object {
    TRANSIL_CLASS(File);

    // True for an existing entry that is not a folder; false for anything else, a bad path included.
    static bool Exists(String* path);
    // A missing file is no error; a missing folder is.
    static void Delete(String* path);
    static void Copy(String* sourceFileName, String* destFileName);  // refuses to overwrite
    static void Copy(String* sourceFileName, String* destFileName, bool overwrite);
    static void Move(String* sourceFileName, String* destFileName);  // refuses to overwrite
    // With overwrite, an existing destination is replaced in one step.
    static void Move(String* sourceFileName, String* destFileName, bool overwrite);

    static Array<uint8_t>* ReadAllBytes(String* path);
    static String* ReadAllText(String* path);
    static String* ReadAllText(String* path, Encoding* encoding);
    static Array<String*>* ReadAllLines(String* path);
    static void WriteAllBytes(String* path, Array<uint8_t>* bytes);
    static void WriteAllText(String* path, String* contents);
    static void WriteAllText(String* path, String* contents, Encoding* encoding);  // with its byte order mark
    static void WriteAllLines(String* path, Array<String*>* contents);             // each line ends in "\n"
    static void AppendAllText(String* path, String* contents);

    static FileStream* Open(String* path, FileMode mode);
    static FileStream* Open(String* path, FileMode mode, FileAccess access);
    static FileStream* OpenRead(String* path);
    static FileStream* OpenWrite(String* path);  // creates when missing, keeps the contents
    static FileStream* Create(String* path);     // creates or empties
    static StreamReader* OpenText(String* path);
    static StreamWriter* CreateText(String* path);
    static StreamWriter* AppendText(String* path);
};

}  // namespace Transil
