#include "win32/composer/AboutBox.h"

#include "win32/platform/text.h"
#include "win32/ui/frame.h"
#include "win32/ui/widgets.h"

namespace glimmer {

namespace {

constexpr int kWidth = 360, kHeight = 226, kContinue = 1;

// The product picture, drawn rather than shipped: the deck mark on the
// caption colours with the product's name.
class ProductPicture : public Container {
 protected:
  void Paint(HDC dc, const RECT& r) override {
    const Skin& s = Skin::Current();
    const COLORREF top = s.Active() ? s.Color(SkinColor::CaptionTop) : RGB(0x4A, 0x86, 0xCF);
    const COLORREF bottom = s.Active() ? s.Color(SkinColor::CaptionBottom) : RGB(0x1E, 0x3F, 0x70);
    s.Gradient(dc, r, top, bottom);
    RECT mark = Scale(RECT{20, 22, 108, 110});
    s.GlyphAt(dc, mark, Glyph::SystemMenu, bottom);
    GdiFont big(CreateFontW(-Scale(30), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, L"Tahoma"));
    Selected font(dc, big.get());
    SetBkMode(dc, TRANSPARENT);
    RECT name{Scale(124), Scale(34), r.right - Scale(8), Scale(74)};
    SetTextColor(dc, RGB(0x10, 0x28, 0x4A));
    RECT shadow = name;
    OffsetRect(&shadow, Scale(2), Scale(2));
    DrawTextW(dc, L"Glimmerdeck", -1, &shadow, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    DrawTextW(dc, L"Glimmerdeck", -1, &name, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, s.Font());
    RECT line{Scale(126), Scale(78), r.right - Scale(8), Scale(120)};
    SetTextColor(dc, RGB(0xE4, 0xEE, 0xFA));
    DrawTextW(dc, L"Screen savers from your own pictures,\nFlash animations and music.", -1, &line,
              DT_LEFT | DT_NOPREFIX);
    RECT version{126, 122, r.right - 8, 144};
    DrawTextW(dc, Wide(AboutVersionText()).c_str(), -1, &version,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
};

class AboutForm : public Window {
 public:
  void Run(HWND owner) {
    frame_.Create(*this, L"GlimmerdeckAbout", "Glimmerdeck", kWidth, kHeight, owner,
                  SkinnedFrame::kClose);
    picture_.CreateChild(hwnd(), 0, 0, kWidth, 150);
    continue_.Create(hwnd(), kContinue, ButtonKind::Push, "Continue", (kWidth - 96) / 2, 176, 96,
                     28, Glyph::None, WS_GROUP);
    frame_.Show();
    SetFocus(continue_.hwnd());
    RunModalLoop(hwnd(), owner, done_);
    if (IsWindow(hwnd())) DestroyWindow(hwnd());
  }

 protected:
  bool OnEraseBackground(HDC dc) override {
    RECT r;
    GetClientRect(hwnd(), &r);
    FillRect(dc, &r, Skin::Current().Brush(SkinColor::Face));
    return true;
  }
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (frame_.Handle(msg, wp, lp, result)) return true;
    switch (msg) {
      case WM_COMMAND:
        if (LOWORD(wp) == kContinue || LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) done_ = true;
        result = 0;
        return true;
      case WM_CLOSE:
        done_ = true;
        result = 0;
        return true;
    }
    return false;
  }

 private:
  SkinnedFrame frame_;
  ProductPicture picture_;
  SkinButton continue_;
  bool done_ = false;
};

}  // namespace

std::string AboutVersionText() { return std::string("Version ") + GLIMMERDECK_VERSION; }

void ShowAboutBox(HWND owner) {
  AboutForm form;
  form.Run(owner);
}

}  // namespace glimmer
