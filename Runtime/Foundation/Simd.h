#pragma once
// The vector instruction set, chosen once for the whole engine from the compiler's predefined macros: SSE2 on
// x86_64 (always there), SSE4.1 when the build allows it (-msse4.1 or a -march that has it). Defining
// VEXIL_SIMD_SCALAR (the CMake option of that name) forces the scalar paths everywhere, to check them against the
// vector ones or to build for a target without either.
//
// A file with a hand-tuned kernel includes this header, never an intrinsics header itself, and keeps the scalar
// twin of each kernel under #if !VEXIL_SIMD_SSE2.
#if defined(VEXIL_SIMD_SCALAR)
#define VEXIL_SIMD_SSE2 0
#define VEXIL_SIMD_SSE41 0
#elif defined(__SSE2__)
#define VEXIL_SIMD_SSE2 1
#include <emmintrin.h>
#if defined(__SSE4_1__)
#define VEXIL_SIMD_SSE41 1
#include <smmintrin.h>
#else
#define VEXIL_SIMD_SSE41 0
#endif
#else
#define VEXIL_SIMD_SSE2 0
#define VEXIL_SIMD_SSE41 0
#endif

// The widest vector the build uses, in 32-bit lanes (1: scalar).
#if VEXIL_SIMD_SSE2
#define VEXIL_SIMD_LANES 4
#else
#define VEXIL_SIMD_LANES 1
#endif
