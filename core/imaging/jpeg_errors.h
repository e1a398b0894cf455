#pragma once
// libjpeg's error handling as the decoder and the encoder share it (not part
// of the imaging interface).
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// We leave with longjmp back to the frame that drives libjpeg; every C++
// object that frame touches lives in a Job outside it, so nothing with a
// destructor is ever jumped over.
#include <cstddef>
#include <cstdio>
// jpeglib.h wants FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>

namespace glimmer {

struct JpegErrorMgr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool damaged = false;  // a warning that means the pixels are not all there
};

// Routes libjpeg's errors and warnings into e: a fatal error keeps its message
// and jumps to e.jump; a warning that means missing pixels sets e.damaged.
void InstallJpegErrors(JpegErrorMgr& e);

}  // namespace glimmer
