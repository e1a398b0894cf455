/*
 * Turns a line of text into a coverage map by letting GDI draw it white on black in a memory
 * bitmap and reading the brightness back. It also looks up the refresh rate of a window's monitor.
 * Neither function keeps any state between calls.
 */
#include "win32/player/caption_text.h"

#include <windows.h>

#include <algorithm>

#include "win32/platform/text.h"
#include "win32/ui/bitmaps.h"
#include "win32/ui/gdi_handles.h"

namespace glimmer {

namespace {

// Windows rejects a cbSize it does not know, hence the second try with the shorter record. If both
// fail, the stock GUI font stands in, so the caller gets a font description in each case.
LOGFONTW MessageFont() {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof m;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) return m.lfMessageFont;
  // Systems before Vista know the record without its last field.
  m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0)) return m.lfMessageFont;
  LOGFONTW f{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof f, &f);
  return f;
}

}  // namespace

CaptionText DrawCaptionText(const std::string& text, int textHeight, int maxWidth) {
  CaptionText out;
  if (text.empty() || textHeight <= 0 || maxWidth <= 0) return out;
  LOGFONTW lf = MessageFont();
  lf.lfHeight = textHeight;  // the cell's height
  lf.lfWidth = 0;
  lf.lfWeight = FW_SEMIBOLD;           // reads better over a photo than the regular weight
  lf.lfQuality = ANTIALIASED_QUALITY;  // grey levels, no colour fringes to shade
  GdiFont font(CreateFontIndirectW(&lf));
  if (!font) return out;
  const std::wstring w = Wide(text);
  ClientDC screen(nullptr);
  MemoryDC measure(screen.get(), font.get());
  RECT r{0, 0, maxWidth, textHeight};
  DrawTextW(measure.get(), w.c_str(), int(w.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  // DT_CALCRECT can widen the rectangle past maxWidth. With a limit of 400, a text measured at 520
  // gets 400 and is cut with an ellipsis below, while one of 250 keeps 250.
  out.width = std::min<int>(maxWidth, r.right - r.left);
  out.height = std::max<int>(textHeight, r.bottom - r.top);
  if (out.width <= 0) return CaptionText{};

  BITMAPINFO bi = DibInfo(out.width, out.height, 32);
  void* bits = nullptr;
  GdiBitmap dib(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Returns a fresh object, since out already has a size but no coverage to match it.
  if (!dib || !bits) return CaptionText{};
  {
    MemoryDC dc(screen.get(), dib.get());
    Selected f(dc.get(), font.get());
    RECT all{0, 0, out.width, out.height};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), RGB(255, 255, 255));
    DrawTextW(dc.get(), w.c_str(), int(w.size()), &all,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_END_ELLIPSIS);
    // GDI may batch its drawing, so the bits are complete only after this call.
    GdiFlush();
  }
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  const auto* px = static_cast<const uint8_t*>(bits);
  // At 32 bits a pixel the rows have no padding, so i * 4 walks straight through the bitmap.
  // Background gives 0, solid glyph 255 and smoothed edges something between; the fourth byte is
  // not colour and is left out.
  for (std::size_t i = 0; i < out.coverage.size(); ++i)
    out.coverage[i] = std::max({px[i * 4], px[i * 4 + 1], px[i * 4 + 2]});
  return out;
}

// A null window, or one that is on no monitor, is answered with the primary monitor's rate.
int RefreshRateOf(void* hwnd) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  HMONITOR m = MonitorFromWindow(static_cast<HWND>(hwnd), MONITOR_DEFAULTTOPRIMARY);
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // With a null name EnumDisplaySettingsW reports on the current display device.
  const wchar_t* device = GetMonitorInfoW(m, &info) ? info.szDevice : nullptr;
  if (EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
    return static_cast<int>(mode.dmDisplayFrequency);
  return 60;  // 0 and 1 mean "the hardware's default"
}

}  // namespace glimmer
