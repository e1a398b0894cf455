#include "win32/player/Unitprewin.h"

#include <objbase.h>

#include <chrono>
#include <stdexcept>

#include "core/imaging/resample.h"
#include "core/player/show_texts.h"
#include "core/player/unpacked_files.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"
#include "win32/player/player_modes.h"

namespace glimmer {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 1000;  // the timer's default: one tick a second

void Message(const char* text) {
  // The monitor window belongs to another program: the box stands on its own.
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(ApplicationTitle()).c_str(), MB_OK | MB_TASKMODAL);
}

// COM for the Flash control, for the life of the preview.
class ComScope {
 public:
  ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (ok_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ok_;
};

}  // namespace

bool TSaverPreviewForm::FormCreate(HWND parent, const std::string& tempDir) {
  TempDir = tempDir;
  RECT r{};
  GetWindowRect(parent, &r);
  Create(L"TSaverPreviewForm", "SaverPreviewForm", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0,
         r.right - r.left, r.bottom - r.top, parent,
         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  PicShow1.CreateIn(hwnd());
  flash_.SetSilent(true);
  flash_.Create(hwnd(), 0, 0, 0, 0);
  SetTimer(hwnd(), kTimer1, kTimer1Interval, nullptr);
  bool next = true;
  Guarded(nullptr, [&] { next = StartPreview(); });
  return next;
}

bool TSaverPreviewForm::StartPreview() {
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const auto result = LoadPreviewPackage(WinSystemFolders().ModuleFileName(), TempDir, package_,
                                         [this](const std::string& p) { PlayMovie(p); });
  switch (result) {
    case PreviewLoadResult::NoPackage:
      Message(kNoPackageText);
      return false;
    case PreviewLoadResult::NoEffects:
      Message(kNoEffectsText);
      return false;
    case PreviewLoadResult::Loaded:
      break;
  }
  SetUpPreview();
  return true;
}

void TSaverPreviewForm::SetUpPreview() {
  InvalidateRect(hwnd(), nullptr, TRUE);  // all black
  RECT r{};
  GetClientRect(hwnd(), &r);
  if (package_.ActiveSettings.Kind == uint8_t(SaverKind::Pictures)) {
    flash_.SetSize(0, 0);
    // The miniature keeps the pictures' proportions too: black around them.
    const SaverSettings& a = package_.ActiveSettings;
    const Rect p = FitRect(a.ScreenWidth, a.ScreenHeight, r.right, r.bottom);
    PicShow1.SetBounds(p.left, p.top, p.width(), p.height());
    PicShow1.SetVisible(true);
  } else {
    flash_.SetSize(r.right, r.bottom);
    PicShow1.SetVisible(false);
  }
  show_ = std::make_unique<SlideShow>(MakePreviewShow(package_, TempDir, [this](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
  }));
}

void TSaverPreviewForm::PlayMovie(const std::string& path) {
  if (!FlashPlayer) return;
  FlashPlayer->SetMovie(path);
  FlashPlayer->Play();
}

void TSaverPreviewForm::Timer1Timer() {
  // An error box runs its own loop; ticks meanwhile must not stack boxes.
  if (!show_ || inTick_) return;
  inTick_ = true;
  Guarded(nullptr, [&] { show_->Tick(&PicShow1, FlashPlayer); });
  inTick_ = false;
}

void TSaverPreviewForm::ShowModal() {
  ShowWindow(hwnd(), SW_SHOWNA);
  UpdateWindow(hwnd());
  RunModalLoop(hwnd(), nullptr, done_);
}

bool TSaverPreviewForm::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kTimer1) Timer1Timer();
      return true;
    case WM_CLOSE:
      FormClose();
      return false;  // the window closes
    case WM_DESTROY:
      KillTimer(hwnd(), kTimer1);
      done_ = true;
      // When the monitor window goes, this arrives as a sent message inside
      // the loop's wait; the loop must wake up to see that it is done.
      PostQuitMessage(0);
      return false;
    default:
      return false;
  }
}

int RunPreview(const PlayerCommand& cmd) {
  ComScope com;
  if (!cmd.parentValid) {
    const auto args = CommandLineArguments();
    const std::string text = args.size() > 1 ? args[1] : std::string();
    throw std::runtime_error("'" + text + "' is not a valid integer value");
  }
  HWND parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(cmd.parentWindow));
  // A child of a window that is not there would be a window of its own,
  // out of sight, that nothing ever closes.
  if (!IsWindow(parent)) {
    const auto args = CommandLineArguments();
    throw std::runtime_error("There is no window with the handle " + args[1] + ".");
  }
  // Its own folder: the show of the same saver may be unpacking too.
  UnpackFolder folder(WinSystemFolders().TempFolder(), GetCurrentProcessId());
  TSaverPreviewForm form;
  if (!form.FormCreate(parent, folder.path())) return 0;
  form.ShowModal();
  return 0;
}

}  // namespace glimmer
