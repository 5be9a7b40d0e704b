#pragma once
// Super-sized screenshots: the screen cameras render n x n tiles of the screen, each shifted by its sub-pixel
// offset, with sharper texture sampling. Begin remembers every screen camera's viewport and projection, every
// texture's mip bias and the anisotropic limits, lowers the bias of the trilinear textures with mip maps by
// 1 + log2(n) and sets both limits to 16; each tile puts the cameras on the full screen with the tile's shifted
// projection; end restores everything. Main thread, between the cameras' frames.

void BeginSuperSizeCapture(int superSize);
void PrepareSuperSizeTile(int superSize, int column, int row);
void EndSuperSizeCapture();
