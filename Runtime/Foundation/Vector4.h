/*
 * Plain four-float storage with indexing, serialization and exact equality, but no arithmetic
 * operators.
 */
#pragma once
// Four-component float vector: shader parameter values, colours handed to the device, plane equations.

struct Vector4f {
    // Indexing and GetPtr count on these four lying contiguously in this order, so an index must
    // stay within 0 to 3.
    float x, y, z, w;

    Vector4f() = default;  // uninitialised, like a float
    constexpr Vector4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    const float* GetPtr() const { return &x; }

    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// No tolerance is applied: a NaN component makes a vector unequal even to itself, while 0 equals
// -0.
inline bool operator==(const Vector4f& a, const Vector4f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Vector4f& a, const Vector4f& b) { return !(a == b); }
