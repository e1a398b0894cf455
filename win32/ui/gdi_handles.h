#pragma once
// Owners for GDI handles, so every path frees what it made.
#include <windows.h>

#include <utility>

namespace glimmer {

template <class H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H h) : h_(h) {}
  GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }
  void reset(H h = nullptr) {
    if (h_) DeleteObject(h_);
    h_ = h;
  }
  H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  H h_ = nullptr;
};

using GdiBitmap = GdiObject<HBITMAP>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiPen = GdiObject<HPEN>;
using GdiRegion = GdiObject<HRGN>;

// A memory DC with one object selected, restored and freed on scope exit.
class MemoryDC {
 public:
  MemoryDC(HDC like, HGDIOBJ select) : dc_(CreateCompatibleDC(like)) {
    old_ = SelectObject(dc_, select);
  }
  ~MemoryDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A device context fetched for a window (Get is GetDC or GetWindowDC),
// released on scope exit.
template <HDC(WINAPI* Get)(HWND)>
class FetchedDC {
 public:
  explicit FetchedDC(HWND hwnd) : hwnd_(hwnd), dc_(Get(hwnd)) {}
  ~FetchedDC() { ReleaseDC(hwnd_, dc_); }
  FetchedDC(const FetchedDC&) = delete;
  FetchedDC& operator=(const FetchedDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// The client area, or the whole screen for a null window.
using ClientDC = FetchedDC<GetDC>;
// The whole window, frame included.
using WindowDC = FetchedDC<GetWindowDC>;

// BeginPaint and EndPaint around one WM_PAINT.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
  ~PaintDC() { EndPaint(hwnd_, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// An object selected into a DC for one scope; the previous one comes back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

inline SIZE BitmapSize(HBITMAP b) {
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace glimmer
