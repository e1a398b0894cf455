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
  frame_ =
      std::make_unique<DecorationOption>(s.useFrameChecked, s.FramePath, DefaultFramePath(program));
  mask_ =
      std::make_unique<DecorationOption>(s.useMaskChecked, s.MaskPath, DefaultMaskPath(program));

  grpFrames_.Create(hwnd(), "Frames", 16, 11, 369, 113);
  HWND g = grpFrames_.hwnd();
  chkUseFrame_.Create(g, kUseFrameId, ButtonKind::Check, "Apply a frame on pictures ", 16, 20, 190,
                      17);
  pnlFrame1_.CreatePanel(g, 16, 54, 44, 39);
  lblMoreFrames_.CreateLabel(g, 88, 54, "More frames ...");
  lblPreviewFrame_.CreateLabel(g, 88, 80, "Preview ");
  imgPreviewFrame_.CreatePanel(g, 218, 15, 126, 90);

  grpMask_.Create(hwnd(), " Image mask ", 16, 131, 369, 113);
  g = grpMask_.hwnd();
  chkMask_.Create(g, kMaskId, ButtonKind::Check, "Apply mask on pictures ", 16, 20, 190, 17);
  pnlmask1_.CreatePanel(g, 16, 58, 44, 33);
  lblMoreMask_.CreateLabel(g, 88, 77, "More mask ...");
  lblPreviewMask_.CreateLabel(g, 88, 56, "Preview ", false);
  imgPreviewMask_.CreatePanel(g, 218, 15, 126, 90);

  pnlFrame1_.onClick = [this] {
    Guarded(Root(), [&] {
      frame_->Activate();
      Sync();
    });
  };
  pnlmask1_.onClick = [this] {
    Guarded(Root(), [&] {
      mask_->Activate();
      Sync();
    });
  };
  lblMoreFrames_.onClick = [this] { Guarded(Root(), [&] { lblMoreFramesClick(); }); };
  lblPreviewFrame_.onClick = [this] { Guarded(Root(), [&] { lblPreviewFrameClick(); }); };
  lblMoreMask_.onClick = [this] { Guarded(Root(), [&] { lblMoreMaskClick(); }); };

  // The pictures the page ships with: the default tile and mask, and the two
  // illustrations drawn from them.
  try {
    frame_->SetThumbnail(LoadThumbnail(DefaultFramePath(program)));
  } catch (const std::exception&) {
  }
  try {
    mask_->SetThumbnail(LoadThumbnail(DefaultMaskPath(program)));
  } catch (const std::exception&) {
  }
  imgPreviewFrame_.SetPicture(FramedIllustration(DefaultFramePath(program), 126, 90, 10));
  imgPreviewMask_.SetPicture(MaskedIllustration(DefaultMaskPath(program), 126, 90));
  Sync();
}

void DecoratePage::Sync(StateAspect aspect) {
  if (aspect == StateAspect::Decorate || aspect == StateAspect::Kind) Sync();
}

void DecoratePage::Sync() {
  chkUseFrame_.SetChecked(frame_->Checked());
  chkMask_.SetChecked(mask_->Checked());
  pnlFrame1_.SetHighlight(frame_->Highlighted());
  pnlmask1_.SetHighlight(mask_->Highlighted());
  pnlFrame1_.SetPicture(frame_->Thumbnail());
  pnlmask1_.SetPicture(mask_->Thumbnail());
  // Flash savers: the group is disabled and keeps its state.
  if (IsWindowEnabled(grpMask_.hwnd()) != (state().maskGroupEnabled ? TRUE : FALSE)) {
    EnableWindow(grpMask_.hwnd(), state().maskGroupEnabled);
    grpMask_.SetEnabledLook(state().maskGroupEnabled);
  }
}

void DecoratePage::chkUseFrameClick() {
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  frame_->CheckBoxClick(chkUseFrame_.Checked());
}

void DecoratePage::chkMaskClick() {
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  mask_->CheckBoxClick(chkMask_.Checked());
}

void DecoratePage::lblMoreFramesClick() {
  TPreviewFrameForm chooser(state().ProgramFolder());
  chooser.ChosenTilePath = state().FramePath;
  if (chooser.ShowModal(Root()) != IDOK) return;
  struct Show {
    DecoratePage* page;
    ~Show() { page->Sync(); }
  } show{this};
  frame_->Choose(chooser.ChosenTilePath, LoadThumbnail);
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
  MoreMaskClick(*mask_, state().dialogs(), state().ProgramFolder(), LoadThumbnail);
}

void DecoratePage::OnControl(int id, int code, HWND) {
  if (id == kUseFrameId && code == BN_CLICKED) {
    chkUseFrameClick();
  } else if (id == kMaskId && code == BN_CLICKED) {
    chkMaskClick();
  }
}

}  // namespace glimmer
