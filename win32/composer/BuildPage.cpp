#include "win32/composer/BuildPage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
enum { kOutPath = 1, kBrowse, kOutputName, kOutType, kProgress, kMail, kPreview, kInstall, kBuild };
}

BuildPage::~BuildPage() = default;

void BuildPage::CreateControls() {
  pathPanel_.Create(hwnd(), "     Screen Saver OutPut Path:", 8, 6, 393, 22);
  // Typed into or browsed: the folder dialog is not the only way to name one.
  edtOutPath_ = MakeEdit(hwnd(), kOutPath, 8, 32, 363, 22);
  SpeedButton8_.Create(hwnd(), kBrowse, ButtonKind::Speed, "", 375, 32, 26, 22, Glyph::Folder);
  namePanel_.Create(hwnd(), "     Screen Saver OutPut File Name:", 8, 60, 393, 22);
  edtOutputName_ = MakeEdit(hwnd(), kOutputName, 8, 86, 393, 22);
  // The two edits keep the font the product was laid out with.
  editFont_.reset(CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, L"\x5B8B\x4F53"));
  SendMessageW(edtOutPath_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), FALSE);
  SendMessageW(edtOutputName_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), FALSE);
  RdoGpOutType_.Create(hwnd(), kOutType, " Output File Type ", {".scr", ".exe", "Installer"}, 3, 8,
                       114, 393, 42);
  // Room for the label's text in the wider outlines large fonts have.
  MakeLabel(hwnd(), "Building progress :  ", 8, 166, 112, 14);
  prgsBarBuilding_ = MakeProgress(hwnd(), kProgress, 122, 165, 279, 14, 0, 7);
  btnMail_.Create(hwnd(), kMail, ButtonKind::FlatTop, "Mail", 24, 188, 72, 50, Glyph::Mail);
  // Muted until a build succeeds; then they take the ready glyphs for good.
  btnPreview_.Create(hwnd(), kPreview, ButtonKind::FlatTop, "Preview", 122, 188, 72, 50,
                     Glyph::PreviewIdle);
  btnSetup_.Create(hwnd(), kInstall, ButtonKind::FlatTop, "Install", 220, 188, 72, 50,
                   Glyph::InstallIdle);
  scButBuild_.Create(hwnd(), kBuild, ButtonKind::FlatTop, "Build", 318, 188, 72, 50, Glyph::Build);
  form_.hints().Set(SpeedButton8_.hwnd(), "Choose the output folder");
}

void BuildPage::Sync(StateAspect aspect) {
  if (aspect != StateAspect::Build) return;
  const ComposerState& s = state();
  SetWindowTextUtf8(edtOutPath_, s.outPathText);
  SetWindowTextUtf8(edtOutputName_, s.outputName);
  RdoGpOutType_.SetItemIndex(s.outputTypeIndex);
}

void BuildPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  ComposerHooks& h = s.hooks;
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (id == kOutPath && code == EN_CHANGE) {
    const std::string text = WindowText(edtOutPath_);
    if (text != s.outPathText) s.SetOutPathText(text);
    return;
  }
  if (id == kOutputName && code == EN_CHANGE) {
    const std::string text = WindowText(edtOutputName_);
    if (text != s.outputName) s.SetOutputName(text);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kBrowse:
      s.ChooseOutputFolder();
      break;
    case kOutType:
      s.SetOutputTypeIndex(RdoGpOutType_.ItemIndex());
      break;
    case kMail:
      run(h.mail);
      break;
    case kPreview:
      run(h.preview);
      break;
    case kInstall:
      run(h.install);
      break;
    case kBuild:
      run(h.build);
      break;
  }
}

}  // namespace glimmer
