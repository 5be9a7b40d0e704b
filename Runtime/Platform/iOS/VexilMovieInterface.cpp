#include "Runtime/Platform/iOS/VexilMovieInterface.h"

namespace {
VexilMovieInterface s_MovieInterface = {nullptr, nullptr};
}

void VexilRegisterMovieInterface(const VexilMovieInterface& movieInterface) { s_MovieInterface = movieInterface; }

const VexilMovieInterface& GetVexilMovieInterface() { return s_MovieInterface; }
