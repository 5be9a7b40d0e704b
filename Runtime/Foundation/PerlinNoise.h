#pragma once
// Two-dimensional improved Perlin noise over the reference 256-entry permutation, evaluated at (|x|, |y|, 0): the
// noise is mirrored about both axes, 0 at integer coordinates, and repeats every 256 cells.

float PerlinNoise2D(float x, float y);
