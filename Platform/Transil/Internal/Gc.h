#pragma once
// The collector's header, for Transil's own sources only: public headers never include it.
#ifndef GC_THREADS
#define GC_THREADS 1
#endif
#include <gc/gc.h>
