#include "Runtime/Platform/iOS/Internal/VexilMovieInterface.h"

namespace {
VexilMovieInterface s_MovieInterface = {nullptr, nullptr};
}

void VexilRegisterMovieInterface(const VexilMovieInterface& movieInterface) { s_MovieInterface = movieInterface; }

const VexilMovieInterface& GetVexilMovieInterface() { return s_MovieInterface; }
