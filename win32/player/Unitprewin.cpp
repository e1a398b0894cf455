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
  tempDir_ = tempDir;
  RECT r{};
  GetWindowRect(parent, &r);
  Create(L"TSaverPreviewForm", "SaverPreviewForm", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0,
         r.right - r.left, r.bottom - r.top, parent,
         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  pictures_.CreateIn(hwnd());
  flash_.Create(hwnd(), true);
  SetTimer(hwnd(), kTimer1, kTimer1Interval, nullptr);
  bool next = true;
  Guarded(nullptr, [&] { next = StartPreview(); });
  return next;
}

bool TSaverPreviewForm::StartPreview() {
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  switch (
      LoadPackage(WinSystemFolders().ModuleFileName(), tempDir_, kPreviewUnpack, package_, this)) {
    case LoadResult::NoPackage:
      Message(kNoPackageText);
      return false;
    case LoadResult::NoEffects:
      Message(kNoEffectsText);
      return false;
    case LoadResult::Loaded:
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
    flash_.control().SetSize(0, 0);
    // The miniature keeps the pictures' proportions too: black around them.
    const SaverSettings& a = package_.ActiveSettings;
    const Rect p = FitRect(a.ScreenWidth, a.ScreenHeight, r.right, r.bottom);
    pictures_.SetBounds(p.left, p.top, p.width(), p.height());
    // The miniature moves as the show does: its frames are small enough to
    // cost next to nothing. Captions would be too small to read there.
    ShowDressing dressing;
    dressing.panZoom = package_.Options.PanZoom;
    dressing.interval = package_.Interval;
    pictures_.SetDressing(dressing);
    pictures_.SetVisible(true);
  } else {
    flash_.control().SetSize(r.right, r.bottom);
    pictures_.SetVisible(false);
  }
  show_ = std::make_unique<SlideShow>(MakeSlideShow(package_, tempDir_, [this](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
  }));
}

void TSaverPreviewForm::FirstMovieUnpacked(const std::string& path) {
  MovieView* player = flash_.player();
  if (!player) return;
  player->SetMovie(path);
  player->Play();
}

void TSaverPreviewForm::Timer1Timer() {
  // An error box runs its own loop; ticks meanwhile must not stack boxes.
  if (!show_ || inTick_) return;
  inTick_ = true;
  Guarded(nullptr, [&] { show_->Tick(&pictures_, flash_.player()); });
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
