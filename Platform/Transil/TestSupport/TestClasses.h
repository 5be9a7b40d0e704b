/*
 * Declares the classes the tests create, inspect and call through their records. Base and Derived
 * cover fields, overloads, virtual calls, reference parameters and failures, while the other types
 * supply attributes, interfaces, an enum and a value struct. Static counters show how often
 * constructors and static initialisers ran; they are never reset here, so a test should compare
 * differences.
 */
#pragma once
// A small script image ("TestScripts") shared by the Transil tests.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace TestScripts {

using namespace Transil;

struct MarkerAttribute : Attribute {
    TRANSIL_CLASS(MarkerAttribute);
};

struct RenamedAttribute : Attribute {
    TRANSIL_CLASS(RenamedAttribute);
    String* m_OldName;
    int32_t m_Version;
    void Ctor(String* oldName, int32_t version)
    {
        m_OldName = oldName;
        m_Version = version;
    }
};

struct IShape : Object {
    TRANSIL_CLASS(IShape);
};
struct IColored : Object {  // derives from IShape
    TRANSIL_CLASS(IColored);
};

enum class Color : int16_t { Red = 1, Green = 2, Blue = 4 };

// A plain value without the Object base, so Derived holds it inline and Describe takes it by copy.
struct Vector3 {
    TRANSIL_CLASS(Vector3);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
    float SquaredLength() const { return x * x + y * y + z * z; }
};

struct Base : Object {
    TRANSIL_CLASS(Base);
    int32_t m_Health;
    String* m_Name;
    static int32_t s_Instances;
    static int32_t s_StaticInitRuns;

    void Ctor()
    {
        m_Health = 100;
        ++s_Instances;
    }
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    // The entry point callers use: it dispatches on the object, so a Derived answers 2 even
    // through a Base pointer, whereas calling AreaImpl directly would give 1.
    int32_t Area() { return CallVirtual<&Base::AreaImpl>(this); }
    int32_t AreaImpl() { return 1; }
    void OnlyInBase() {}
    void Overloaded(int32_t) {}
    static int32_t Twice(int32_t value) { return 2 * value; }
    static void StaticInit() { ++s_StaticInitRuns; }
};

struct Derived : Base {
    TRANSIL_CLASS(Derived);
    Vector3 m_Position;
    Base* m_Target;
    Array<int32_t>* m_Values;
    Color m_Color;
    bool m_Flag;
    double m_Weight;

    int32_t AreaImpl() { return 2; }
    void Overloaded() {}
    void Overloaded(int32_t) {}
    String* Describe(String* prefix, int32_t count, Vector3 position, Color color);
    void Swap(int32_t& a, int32_t& b)
    {
        int32_t t = a;
        a = b;
        b = t;
    }
    // Replaces the caller's reference, which shows whether an out argument is written back.
    void SetName(String*& out) { out = String::New("assigned"); }
    [[noreturn]] void Fail(String* message) { Raise<InvalidOperationException>(String::ToUtf8(message).c_str()); }
    int32_t FailDeep(int32_t depth);
    // Throws a C++ exception that is not a ScriptException, unlike Fail.
    int32_t FailNative() { throw std::runtime_error("native failure"); }
    static Object* MakeBoxed(int32_t value) { return BoxValue(value); }
};

// A class whose static initialiser throws.
struct Broken : Object {
    TRANSIL_CLASS(Broken);
    static int32_t s_Attempts;
    static void StaticInit()
    {
        // Counted before the raise, so failed runs are counted too.
        ++s_Attempts;
        Raise<InvalidOperationException>("broken static state");
    }
    // Cannot fail by itself, so an exception from calling it points to the initialiser.
    static int32_t Value() { return 7; }
};

}  // namespace TestScripts

TRANSIL_DECLARE_ENUM(TestScripts::Color);
