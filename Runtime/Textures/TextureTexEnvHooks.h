#pragma once
// Installs the texture base into the table through which texture environments read textures and keep their
// place in a texture's user list (SetTexEnvTextureHooks). Called once at start-up, before textures are bound.
void RegisterTextureTexEnvHooks();
