#pragma once
// Bit-packed arrays of small unsigned codes, N bits each, least significant bit first, back to back in a byte
// array: floats quantised over their range, unsigned integers with just enough bits for the largest one.
// Stored as "PackedBitVector". Unpacking never reads past m_Data: a vector whose codes do not fit is not valid.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

struct Quaternionf;
template <class T>
class AnimationCurveTpl;

class PackedBitVectorFloat {
public:
    UInt32 m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<UInt8> m_Data;
    UInt8 m_BitSize = 0;

    // chunkCount chunks chunkStride bytes apart, each of itemsPerChunk floats. The adjustment adds
    // ceil(log2(range)) bits (fewer for ranges below 1), within 0 .. 32.
    void PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                    bool adjustBitSize);
    // chunkCount -1: m_NumItems / itemsPerChunk. Nothing is written for a vector that is not valid or for a
    // range of items beyond it.
    void UnpackFloats(float* out, int itemsPerChunk, int chunkStride, int startItem, int chunkCount) const;
    // m_NumItems codes of m_BitSize (at most 32) bits fit in m_Data.
    bool IsValid() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class PackedBitVectorInt {
public:
    UInt32 m_NumItems = 0;
    std::vector<UInt8> m_Data;
    UInt8 m_BitSize = 0;

    template <class T>
    void PackInts(const T* values, size_t count);
    template <class T>
    void UnpackInts(T* out) const;
    bool IsValid() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Unit quaternions in 32 bits each: the index of the largest-magnitude component (plus 4 when it is negative) in
// 3 bits, then the other three in increasing order, the one after the largest in 9 bits, the others in 10.
class PackedBitVectorQuat {
public:
    UInt32 m_NumItems = 0;
    std::vector<UInt8> m_Data;

    void PackQuats(const Quaternionf* quaternions, size_t count);
    // Nothing is written for a vector whose data does not hold m_NumItems rotations.
    void UnpackQuats(Quaternionf* out) const;
    bool IsValid() const { return UInt64(m_NumItems) * 4 <= m_Data.size(); }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A rotation curve of an animation clip, packed: key times as deltas of hundredths of a second, values as
// rotations, slopes in 6 bits (in-slopes, then out-slopes only where some differ).
class CompressedAnimationCurve {
public:
    std::string m_Path;
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    SInt32 m_PreInfinity = 0;
    SInt32 m_PostInfinity = 0;

    void CompressQuatCurve(const AnimationCurveTpl<Quaternionf>& curve, const std::string& path);
    // The keys, wrap modes and path back; vectors that disagree in length give the keys all of them hold.
    void DecompressQuatCurve(AnimationCurveTpl<Quaternionf>& curve, std::string& path) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
