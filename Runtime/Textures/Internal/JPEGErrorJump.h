#pragma once
// The JPEG library's standard error manager with its exit replaced by a jump back to the caller's setjmp (the
// library's error exit must not return). The decoder and the encoder each give the library an exit of their
// own that reports the message their way, then jumps back.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JPEGErrorJump {
    jpeg_error_mgr library;  // first: the library reaches this record through cinfo->err
    jmp_buf jump;
};

// Back to the setjmp of the record the library reports through.
[[noreturn]] inline void JumpBackFromJPEGError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGErrorJump*>(info->err)->jump, 1);
}
