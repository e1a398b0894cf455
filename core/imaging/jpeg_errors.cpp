#include "core/imaging/jpeg_errors.h"

#include <jerror.h>

namespace glimmer {

namespace {

void ErrorExit(j_common_ptr c) {
  JpegErrorMgr* e = reinterpret_cast<JpegErrorMgr*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

void EmitMessage(j_common_ptr c, int level) {
  if (level != -1) return;  // trace messages
  JpegErrorMgr* e = reinterpret_cast<JpegErrorMgr*>(c->err);
  ++c->err->num_warnings;
  switch (c->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
      if (!e->damaged) (*c->err->format_message)(c, e->message);
      e->damaged = true;
      break;
    default:  // e.g. stray bytes before a marker: the picture is whole
      break;
  }
}

void OutputMessage(j_common_ptr) {}

}  // namespace

void InstallJpegErrors(JpegErrorMgr& e) {
  jpeg_std_error(&e.pub);
  e.pub.error_exit = ErrorExit;
  e.pub.emit_message = EmitMessage;
  e.pub.output_message = OutputMessage;
}

}  // namespace glimmer
