#include "win32/composer/DecoratePage.h"

#include "core/composer/decorations_art.h"
#include "core/imaging/picture.h"
#include "win32/composer/previewFrame.h"
#include "win32/platform/text.h"

namespace glimmer {

namespace {

enum : int { kUseFrameId = 201, kMaskId };

HFONT GuiFont() { return Skin::Current().Font(); }

// The picture in a thumbnail: whatever the picture loader reads.
Bitmap LoadThumbnail(const std::string& path) { return LoadPicture(path); }

}  // namespace

HBRUSH ParentGround(HWND child, HDC dc) {
  HBRUSH b = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(child), WM_CTLCOLORSTATIC,
                                                   reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(child)));
  return b ? b : Skin::Current().Brush(SkinColor::Face);
}

// ---- TImagePanel ---------------------------------------------------------

void TImagePanel::CreatePanel(HWND parent, int x, int y, int width, int height) {
  Create(L"TImagePanel", "", WS_CHILD | WS_VISIBLE, 0, Scale(x), Scale(y), Scale(width),
         Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
}

void TImagePanel::SetPicture(const Bitmap& picture) {
  picture_ = picture;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void TImagePanel::SetHighlight(bool on) {
  if (highlight_ == on) return;
  highlight_ = on;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

bool TImagePanel::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT&) {
  if (msg != WM_LBUTTONUP) return false;
  if (onClick && IsWindowEnabled(hwnd())) onClick();
  return true;
}

void TImagePanel::OnPaint(HDC dc, const RECT& client) {
  RECT c = client;
  FillRect(dc, &c, ParentGround(hwnd(), dc));
  RECT inner = c;
  if (highlight_) {
    DrawEdge(dc, &c, BDR_RAISEDOUTER | BDR_SUNKENINNER, BF_RECT);
    InflateRect(&inner, -2, -2);
  }
  StretchBitmap(dc, picture_, inner);
}

// ---- TLinkLabel ------------------------------------------------------------

void TLinkLabel::CreateLabel(HWND parent, int x, int y, const std::string& text, bool visible) {
  text_ = Wide(text);
  LOGFONTW lf{};
  GetObjectW(GuiFont(), sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  font_.reset(CreateFontIndirectW(&lf));
  SIZE size{};
  {
    ClientDC screen(nullptr);
    Selected font(screen.get(), font_.get());
    GetTextExtentPoint32W(screen.get(), text_.c_str(), static_cast<int>(text_.size()), &size);
  }
  // At its place in layout units, as large as its text in the scaled font.
  Create(L"TLinkLabel", text, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, Scale(x), Scale(y), size.cx,
         size.cy, parent);
}

void TLinkLabel::OnPaint(HDC dc, const RECT& client) {
  RECT c = client;
  FillRect(dc, &c, ParentGround(hwnd(), dc));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(hwnd());
  SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : hot_ ? RGB(0, 0, 255) : RGB(0, 0, 0));
  Selected font(dc, font_.get());
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &c, DT_LEFT | DT_SINGLELINE);
}

bool TLinkLabel::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&t);
        InvalidateRect(hwnd(), nullptr, TRUE);
      }
      return true;
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(hwnd(), nullptr, TRUE);
      return true;
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    case WM_LBUTTONUP:
      if (onClick && IsWindowEnabled(hwnd())) onClick();
      return true;
    case WM_ENABLE:
      InvalidateRect(hwnd(), nullptr, TRUE);
      return false;
  }
  return false;
}

// ---- DecoratePage -----------------------------------------------------------

DecoratePage::DecoratePage(TSaverForm& form) : WizardSheet(form, WizardPage::Decorate) {}

void DecoratePage::CreateControls() {
  ComposerState& s = state();
  const std::string& program = s.ProgramFolder();

  framesGroup_.Create(hwnd(), "Frames", 16, 11, 369, 113);
  HWND g = framesGroup_.hwnd();
  useFrameCheck_.Create(g, kUseFrameId, ButtonKind::Check, "Apply a frame on pictures ", 16, 20,
                        190, 17);
  frameThumbnail_.CreatePanel(g, 16, 54, 44, 39);
  moreFramesLink_.CreateLabel(g, 88, 54, "More frames ...");
  previewFrameLink_.CreateLabel(g, 88, 80, "Preview ");
  frameIllustration_.CreatePanel(g, 218, 15, 126, 90);

  maskGroup_.Create(hwnd(), " Image mask ", 16, 131, 369, 113);
  g = maskGroup_.hwnd();
  useMaskCheck_.Create(g, kMaskId, ButtonKind::Check, "Apply mask on pictures ", 16, 20, 190, 17);
  maskThumbnail_.CreatePanel(g, 16, 58, 44, 33);
  moreMaskLink_.CreateLabel(g, 88, 77, "More mask ...");
  previewMaskLink_.CreateLabel(g, 88, 56, "Preview ", false);
  maskIllustration_.CreatePanel(g, 218, 15, 126, 90);

  frameThumbnail_.onClick = [this] {
    Guarded(Root(), [&] {
      Frame().Activate();
      Sync();
    });
  };
  maskThumbnail_.onClick = [this] {
    Guarded(Root(), [&] {
      Mask().Activate();
      Sync();
    });
  };
  moreFramesLink_.onClick = [this] { Guarded(Root(), [&] { lblMoreFramesClick(); }); };
  previewFrameLink_.onClick = [this] { Guarded(Root(), [&] { lblPreviewFrameClick(); }); };
  moreMaskLink_.onClick = [this] { Guarded(Root(), [&] { lblMoreMaskClick(); }); };

  // The pictures the page ships with: the default tile and mask, and the two
  // illustrations drawn from them.
  try {
    Frame().SetThumbnail(LoadThumbnail(DefaultFramePath(program)));
  } catch (const std::exception&) {
  }
  try {
    Mask().SetThumbnail(LoadThumbnail(DefaultMaskPath(program)));
  } catch (const std::exception&) {
  }
  frameIllustration_.SetPicture(FramedIllustration(DefaultFramePath(program), 126, 90, 10));
  maskIllustration_.SetPicture(MaskedIllustration(DefaultMaskPath(program), 126, 90));
  Sync();
}

void DecoratePage::Sync(StateAspect aspect) {
  if (aspect == StateAspect::Decorate || aspect == StateAspect::Kind) Sync();
}

void DecoratePage::Sync() {
  useFrameCheck_.SetChecked(Frame().Checked());
  useMaskCheck_.SetChecked(Mask().Checked());
  frameThumbnail_.SetHighlight(Frame().Highlighted());
  maskThumbnail_.SetHighlight(Mask().Highlighted());
  frameThumbnail_.SetPicture(Frame().Thumbnail());
  maskThumbnail_.SetPicture(Mask().Thumbnail());
  // Flash savers: the group is disabled and keeps its state.
  if (IsWindowEnabled(maskGroup_.hwnd()) != (state().maskGroupEnabled ? TRUE : FALSE)) {
    EnableWindow(maskGroup_.hwnd(), state().maskGroupEnabled);
    maskGroup_.SetEnabledLook(state().maskGroupEnabled);
  }
}

void DecoratePage::chkUseFrameClick() {
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  Frame().CheckBoxClick(useFrameCheck_.Checked());
}

void DecoratePage::chkMaskClick() {
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  Mask().CheckBoxClick(useMaskCheck_.Checked());
}

void DecoratePage::lblMoreFramesClick() {
  TPreviewFrameForm chooser(state().ProgramFolder());
  chooser.ChosenTilePath = state().FramePath;
  if (chooser.ShowModal(Root()) != IDOK) return;
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  Frame().Choose(chooser.ChosenTilePath, LoadThumbnail);
}

void DecoratePage::lblPreviewFrameClick() {
  TPreviewFrameForm chooser(state().ProgramFolder());
  chooser.ChosenTilePath = state().FramePath;
  chooser.PreviewOnly = true;
  chooser.ShowModal(Root());
}

void DecoratePage::lblMoreMaskClick() {
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  MoreMaskClick(Mask(), state().dialogs(), state().ProgramFolder(), LoadThumbnail);
}

void DecoratePage::OnControl(int id, int code, HWND) {
  if (id == kUseFrameId && code == BN_CLICKED) {
    chkUseFrameClick();
  } else if (id == kMaskId && code == BN_CLICKED) {
    chkMaskClick();
  }
}

}  // namespace glimmer
