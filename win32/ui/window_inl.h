#pragma once
#include <exception>

#include "core/platform/errors.h"

namespace glimmer {

template <class F>
bool Guarded(HWND owner, F&& f) {
  try {
    f();
    return true;
  } catch (const SilentAbort&) {
  } catch (const std::exception& e) {
    ShowErrorBox(owner, e.what());
  } catch (...) {
    ShowErrorBox(owner, "Unexpected error");
  }
  return false;
}

}  // namespace glimmer
