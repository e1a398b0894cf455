#include "win32/setup/MainWin.h"

#include <commctrl.h>

#include "core/setup/installer.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"
#include "win32/setup/pictures.h"
#include "win32/ui/dpi.h"

namespace glimmer {

bool ExtractResourceToFile(const wchar_t* type, const wchar_t* name, const std::string& path) {
  try {
    HRSRC r = FindResourceW(nullptr, name, type);
    HGLOBAL g = r ? LoadResource(nullptr, r) : nullptr;
    const void* p = g ? LockResource(g) : nullptr;
    if (!p) return false;
    WriteWholeFile(path, p, SizeofResource(nullptr, r));
    return true;
  } catch (...) {
    return false;
  }
}

bool TInstallerForm::IsDialogKey(MSG& m) { return IsDialogMessageW(hwnd(), &m) != 0; }

void TInstallerForm::Show() {
  Create(L"GlimmerdeckInstaller", "Install Screensaver",
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
         Scale(443), Scale(304), nullptr);
  FormCreate();
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  UpdateWindow(hwnd());
}

void TInstallerForm::MakePictures() {
  // Drawn at the layout DPI: text and button as large as the scale asks.
  ClientDC screen(hwnd());
  background_ = MakeBackgroundPicture(screen.get(), Scale(450), Scale(304));
  MouseEffectImage1.OriginPicture = MakeInstallButtonPicture(screen.get(), 0);
  MouseEffectImage1.OverPicture = MakeInstallButtonPicture(screen.get(), 1);
  MouseEffectImage1.DownPicture = MakeInstallButtonPicture(screen.get(), 2);
}

void TInstallerForm::FormCreate() {
  MakePictures();
  MouseEffectImage1.Create(hwnd(), Scale(351), Scale(210));
  MouseEffectImage1.onClick = [this] { Guarded(hwnd(), [this] { MouseEffectImage1Click(); }); };

  // The controls below the picture: present, out of sight.
  font_.reset(
      CreateFontW(-Scale(11), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  HINSTANCE inst = GetModuleHandleW(nullptr);
  auto make = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                  int h) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd(),
                             nullptr, inst, nullptr);
    PlaceChild(c, x, y, w, h);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return c;
  };
  make(L"STATIC", L"Destination directory:   ", 0, 24, 344, 140, 16);
  // FormCreate gives the field the top and height of the Install button.
  edtDestPath = make(L"EDIT", L"", ES_READONLY | WS_DISABLED | WS_BORDER, 24, 341 + 27, 309, 25);
  make(L"BUTTON", L"Install", BS_PUSHBUTTON, 341, 368, 73, 25);
  make(L"STATIC", L"Progress ", 0, 64, 400, 80, 16);
  HWND bar = make(PROGRESS_CLASSW, L"", 0, 64, 424, 309, 16);
  SendMessageW(bar, PBM_SETRANGE32, 0, 100);
  make(L"BUTTON", L"Browse ...", BS_PUSHBUTTON, 293, 424, 73, 25);
  SetWindowTextW(edtDestPath, Wide(DestinationFolder(WinSystemFolders().SystemFolder())).c_str());

  // Which saver this is, beside the button, over the picture.
  nameFont_.reset(
      CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  lblSaverName =
      make(L"STATIC",
           Wide("Screen saver: " + InstalledSaverName(WinSystemFolders().ModuleFileName())).c_str(),
           SS_NOPREFIX | SS_ENDELLIPSIS, 32, 216, 310, 20);
  SendMessageW(lblSaverName, WM_SETFONT, reinterpret_cast<WPARAM>(nameFont_.get()), FALSE);
  if (background_) pictureBrush_.reset(CreatePatternBrush(background_.get()));
}

std::string TInstallerForm::DestText() const {
  const int n = GetWindowTextLengthW(edtDestPath);
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(edtDestPath, w.data(), n + 1);
  w.resize(static_cast<size_t>(n));
  return Narrow(w);
}

namespace {
// A 32-bit program on 64-bit Windows: its writes to the system folder would
// land in the 32-bit one, where Windows does not look for the saver.
bool RunningUnderWow64() {
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::string WindowsFolder() {
  wchar_t buf[MAX_PATH + 1] = {};
  const UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
  return Narrow(std::wstring(buf, n < MAX_PATH ? n : 0));
}

std::string ShortPathOf(const std::string& path) {
  wchar_t buf[256] = {};
  const DWORD n = GetShortPathNameW(Wide(path).c_str(), buf, 255);
  return n > 0 && n < 255 ? Narrow(std::wstring(buf, n)) : path;
}
}  // namespace

void TInstallerForm::MouseEffectImage1Click() {
  WinRegistry registry;
  WinDialogs dialogs(hwnd());
  WinShell shell(GetActiveWindow());
  const std::string system = WinSystemFolders().SystemFolder(), windows = WindowsFolder();
  const bool wow64 = RunningUnderWow64();
  InstallerSystem sys{
      registry,
      dialogs,
      shell,
      ShortPathOf,
      [](const std::string& p) { return ExtractResourceToFile(L"exefile", L"skinRes", p); },
      [&](const std::string& p) { return NativeSystemPath(p, system, windows, wow64); }};
  InstallAction(WinSystemFolders().ModuleFileName(), DestText(), sys);
  PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void TInstallerForm::OnPaint(HDC dc, const RECT&) {
  if (!background_) return;
  MemoryDC mem(dc, background_.get());
  // The picture sits 8 pixels left of the client area.
  BitBlt(dc, 0, 0, Scale(443), Scale(304), mem.get(), Scale(8), 0, SRCCOPY);
}

bool TInstallerForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lp) == lblSaverName && pictureBrush_) {
        // The label shows the background picture behind its text.
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT r;
        GetWindowRect(lblSaverName, &r);
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
        SetBrushOrgEx(dc, -8 - r.left, -r.top, nullptr);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        result = reinterpret_cast<LRESULT>(pictureBrush_.get());
        return true;
      }
      return false;
    case WM_ACTIVATE:
      // The install button has the keyboard whenever the window is active.
      if (LOWORD(wp) != WA_INACTIVE) SetFocus(MouseEffectImage1.hwnd());
      result = 0;
      return true;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale: new pictures, the button at its
      // new place, the window at the size the system suggests.
      SetLayoutDpi(HIWORD(wp));
      MakePictures();
      const SIZE b = BitmapSize(MouseEffectImage1.OriginPicture.get());
      SetWindowPos(MouseEffectImage1.hwnd(), nullptr, Scale(351), Scale(210), b.cx, b.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(MouseEffectImage1.hwnd(), nullptr, FALSE);
      FollowDpiChange(hwnd(), HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      result = 0;
      return true;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      result = 0;
      return true;
  }
  return false;
}

}  // namespace glimmer
