#pragma once
// A reciprocal that is safe for tiny, zero, negative and NaN inputs: the legacy particle emitter divides its
// change of position by the emission step's delta time with it, so a step of (nearly) no time uses the change
// undivided instead of producing an infinite inherited velocity.

// 1/x in single precision when x is above 0.00001; otherwise 1.
float GuardedReciprocal(float x);
