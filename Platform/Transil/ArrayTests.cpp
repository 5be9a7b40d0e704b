/*
 * Checks script arrays at the level of raw memory as well as through their accessors, then the
 * boxing of values into objects. Arrays are made through the typed wrappers and looked at again
 * through ArrayBase, so both views have to agree on offsets, element sizes and classes.
 * ThrownClass runs a callable and gives the class of the script exception it raised, which lets a
 * failure be compared as a class pointer.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

namespace ArrayTestsFile {

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

TEST(Array, LayoutAndBoundsChecks)
{
    Array<int32_t>* values = Array<int32_t>::New(5);
    EXPECT_EQ(5, values->Length());
    // Reads the length at its raw offset, so a moved field fails here even when the accessor moves
    // along with it.
    EXPECT_EQ(5, *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(values) + 24));
    EXPECT_EQ(reinterpret_cast<char*>(values) + 32, reinterpret_cast<char*>(&(*values)[0]));
    for (int32_t v : *values)
        EXPECT_EQ(0, v);
    (*values)[4] = 9;
    // Index 4 at 4 bytes each is byte 16 of the data, the slot operator[] has just written.
    EXPECT_EQ(9, *static_cast<int32_t*>(values->ElementAddress(4, 4)));
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { (*values)[5]; }));
    // As uint32_t, -1 becomes 4294967295, which is not below 5, so one unsigned comparison in
    // operator[] catches negative indices too.
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { (*values)[-1]; }));
    EXPECT_EQ(OverflowException::StaticClass(), ThrownClass([] { Array<int32_t>::New(-1); }));
    // LengthOf is static so that a null array can count as empty; Length() needs an object.
    EXPECT_EQ(0, ArrayBase::LengthOf(nullptr));
    EXPECT_EQ(ClassOf<int32_t>(), values->ElementClass());
    EXPECT_EQ(4, values->ElementSize());
    EXPECT_EQ(1, values->Rank());
    EXPECT_EQ("Int32[]", std::string(values->m_Class->Name()));
    // There is one class object per element class and rank, which is what makes comparing array
    // classes by pointer valid.
    EXPECT_EQ(values->m_Class, Class::ArrayClassOf(ClassOf<int32_t>(), 1));

    Array<Vector3>* vectors = Array<Vector3>::New(3);
    EXPECT_EQ(12, vectors->ElementSize());
    (*vectors)[2] = Vector3{1, 2, 3};
    // Three floats without padding: element 2 starts at byte 24 of the data.
    EXPECT_EQ(3.0f, static_cast<Vector3*>(vectors->ElementAddress(2, 12))->z);
    // Zero is a legal length, unlike -1 above.
    EXPECT_EQ(0, Array<int32_t>::New(0)->Length());
}

TEST(Array, ReferenceStoresAreTypeChecked)
{
    Array<Base*>* bases = Array<Base*>::New(2);
    Derived* derived = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    bases->SetObject(0, derived);
    EXPECT_EQ(derived, bases->GetObject(0));
    EXPECT_EQ(ArrayTypeMismatchException::StaticClass(), ThrownClass([&] { bases->SetObject(1, String::New("x")); }));
    // The class check comes before the store, so the refused string left the slot null.
    EXPECT_EQ(nullptr, bases->GetObject(1));
    // Null has no class to check and fits every reference array; a raise here would fail the test.
    bases->SetObject(1, nullptr);

    // A Derived[] seen as a Base[]: a Base cannot go in.
    ArrayBase* derivedArray = ArrayBase::New(Derived::StaticClass(), 1);
    // The cast changes the C++ view alone. The object still records Derived as its element class,
    // and Set consults that record through SetObject.
    Array<Base*>* covariant = static_cast<Array<Base*>*>(derivedArray);
    EXPECT_EQ(ArrayTypeMismatchException::StaticClass(),
              ThrownClass([&] { covariant->Set(0, static_cast<Base*>(NewObject(Base::StaticClass()))); }));
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { bases->SetObject(2, derived); }));

    Array<String*>* strings = Array<String*>::New(2);
    strings->Set(0, String::New("a"));
    Array<Object*>* objects = Array<Object*>::New(3);
    // Source slots 0 and 1 go to slots 1 and 2; the second one is null and is copied as such.
    ArrayBase::Copy(strings, 0, objects, 1, 2);
    EXPECT_EQ((*strings)[0], (*objects)[1]);
    // Going from Object[] to String[] is decided by each element: the Base in slot 0 raises
    // InvalidCastException, not the ArrayTypeMismatchException of a direct store.
    EXPECT_EQ(InvalidCastException::StaticClass(), ThrownClass([&] {
                  objects->Set(0, NewObject(Base::StaticClass()));
                  ArrayBase::Copy(objects, 0, strings, 0, 1);
              }));
    // Start 2 plus length 2 needs four slots where there are three.
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { ArrayBase::Copy(strings, 0, objects, 2, 2); }));
}

TEST(Array, MultiDimensional)
{
    Array2D<int32_t>* grid = Array2D<int32_t>::New(3, 4);
    EXPECT_EQ(12, grid->Length());
    EXPECT_EQ(2, grid->Rank());
    EXPECT_EQ(3, grid->GetLength(0));
    EXPECT_EQ(4, grid->GetLength(1));
    EXPECT_EQ("Int32[,]", std::string(grid->m_Class->Name()));
    (*grid)(2, 3) = 7;
    (*grid)(0, 1) = 5;
    // Row 2 times 4 columns plus column 3 is 11.
    EXPECT_EQ(7, static_cast<int32_t*>(grid->Data())[11]);
    EXPECT_EQ(5, static_cast<int32_t*>(grid->Data())[1]);
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { (*grid)(3, 0); }));
    // Flattened, (0, 4) would be index 4, well inside the 12 elements, so each index must be
    // checked against its own dimension.
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { (*grid)(0, 4); }));
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { grid->GetLength(2); }));
    int32_t lengths[3] = {2, -1, 2};
    EXPECT_EQ(OverflowException::StaticClass(),
              ThrownClass([&] { ArrayBase::NewMulti(ClassOf<int32_t>(), lengths, 3); }));
}

TEST(Boxing, EveryPrimitiveStructAndEnumRoundTrips)
{
    EXPECT_EQ(true, UnboxValue<bool>(BoxValue(true)));
    EXPECT_EQ(u'x', UnboxValue<char16_t>(BoxValue(u'x')));
    EXPECT_EQ(-5, UnboxValue<int8_t>(BoxValue<int8_t>(-5)));
    // 250, 60000 and 4000000000 exceed the signed range of their width, so a mix-up of signed and
    // unsigned would come back negative.
    EXPECT_EQ(250, UnboxValue<uint8_t>(BoxValue<uint8_t>(250)));
    EXPECT_EQ(-300, UnboxValue<int16_t>(BoxValue<int16_t>(-300)));
    EXPECT_EQ(60000, UnboxValue<uint16_t>(BoxValue<uint16_t>(60000)));
    EXPECT_EQ(-7, UnboxValue<int32_t>(BoxValue<int32_t>(-7)));
    EXPECT_EQ(4000000000u, UnboxValue<uint32_t>(BoxValue<uint32_t>(4000000000u)));
    EXPECT_EQ(-(int64_t(1) << 40), UnboxValue<int64_t>(BoxValue<int64_t>(-(int64_t(1) << 40))));
    EXPECT_EQ(uint64_t(1) << 63, UnboxValue<uint64_t>(BoxValue<uint64_t>(uint64_t(1) << 63)));
    EXPECT_EQ(1.5f, UnboxValue<float>(BoxValue(1.5f)));
    EXPECT_EQ(2.25, UnboxValue<double>(BoxValue(2.25)));
    int dummy = 0;
    EXPECT_EQ(static_cast<void*>(&dummy), UnboxValue<void*>(BoxValue(static_cast<void*>(&dummy))));
    Vector3 v = UnboxValue<Vector3>(BoxValue(Vector3{1, 2, 3}));
    EXPECT_EQ(2.0f, v.y);
    Object* boxedColor = BoxValue(Color::Blue);
    // The box carries the enum's own class, not that of its underlying type.
    EXPECT_EQ(ClassOf<Color>(), boxedColor->m_Class);
    EXPECT_EQ(Color::Blue, UnboxValue<Color>(boxedColor));
    EXPECT_EQ(4, UnboxValue<int16_t>(boxedColor));  // an enum unboxes to its underlying type

    Object* boxed = BoxValue<int32_t>(3);
    EXPECT_EQ(ClassOf<int32_t>(), boxed->m_Class);
    // Unboxing never converts: an int32 box is refused as a float, although 3 would fit.
    EXPECT_EQ(InvalidCastException::StaticClass(), ThrownClass([&] { UnboxValue<float>(boxed); }));
    EXPECT_EQ(NullReferenceException::StaticClass(), ThrownClass([&] { UnboxValue<int32_t>(nullptr); }));
    // Boxed values compare and hash by value.
    EXPECT_TRUE(ObjectEquals(BoxValue<int32_t>(3), boxed));
    EXPECT_FALSE(ObjectEquals(BoxValue<int32_t>(4), boxed));
    // The same number in a box of another class is not equal.
    EXPECT_FALSE(ObjectEquals(BoxValue<uint32_t>(3), boxed));
    // Two separate boxes that compare equal must hash alike, or a boxed key could not be found in
    // a hash table.
    EXPECT_EQ(ObjectGetHashCode(BoxValue<int32_t>(3)), ObjectGetHashCode(boxed));
    EXPECT_TRUE(ObjectEquals(String::New("s"), String::New("s")));
    EXPECT_EQ("3", String::ToUtf8(ObjectToString(boxed)));  // a boxed number prints its value
}

}  // namespace ArrayTestsFile
