#include "win32/composer/BuildPage.h"

#include "win32/composer/BuildActions.h"
#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
enum { kOutPath = 1, kBrowse, kOutputName, kOutType, kProgress, kMail, kPreview, kInstall, kBuild };
}

BuildPage::~BuildPage() = default;

void BuildPage::CreateControls() {
  pathPanel_.Create(hwnd(), "     Screen Saver OutPut Path:", 8, 6, 393, 22);
  // Typed into or browsed: the folder dialog is not the only way to name one.
  outputFolderEdit_ = MakeEdit(hwnd(), kOutPath, 8, 32, 363, 22);
  browseButton_.Create(hwnd(), kBrowse, ButtonKind::Speed, "", 375, 32, 26, 22, Glyph::Folder);
  namePanel_.Create(hwnd(), "     Screen Saver OutPut File Name:", 8, 60, 393, 22);
  outputNameEdit_ = MakeEdit(hwnd(), kOutputName, 8, 86, 393, 22);
  // The two edits keep the font the product was laid out with.
  editFont_.reset(CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, L"\x5B8B\x4F53"));
  SendMessageW(outputFolderEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), FALSE);
  SendMessageW(outputNameEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), FALSE);
  outputTypeGroup_.Create(hwnd(), kOutType, " Output File Type ", {".scr", ".exe", "Installer"}, 3,
                          8, 114, 393, 42);
  // Room for the label's text in the wider outlines large fonts have.
  MakeLabel(hwnd(), "Building progress :  ", 8, 166, 112, 14);
  progressBar_ = MakeProgress(hwnd(), kProgress, 122, 165, 279, 14, 0, 7);
  mailButton_.Create(hwnd(), kMail, ButtonKind::FlatTop, "Mail", 24, 188, 72, 50, Glyph::Mail);
  // Muted until a build succeeds; then they take the ready glyphs for good.
  previewButton_.Create(hwnd(), kPreview, ButtonKind::FlatTop, "Preview", 122, 188, 72, 50,
                        Glyph::PreviewIdle);
  installButton_.Create(hwnd(), kInstall, ButtonKind::FlatTop, "Install", 220, 188, 72, 50,
                        Glyph::InstallIdle);
  buildButton_.Create(hwnd(), kBuild, ButtonKind::FlatTop, "Build", 318, 188, 72, 50, Glyph::Build);
  form_.hints().Set(browseButton_.hwnd(), "Choose the output folder");
}

void BuildPage::Sync(StateAspect aspect) {
  if (aspect != StateAspect::Build) return;
  const ComposerState& s = state();
  SetWindowTextUtf8(outputFolderEdit_, s.outPathText);
  SetWindowTextUtf8(outputNameEdit_, s.outputName);
  outputTypeGroup_.SetItemIndex(s.outputTypeIndex);
}

void BuildPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  if (id == kOutPath && code == EN_CHANGE) {
    const std::string text = WindowText(outputFolderEdit_);
    if (text != s.outPathText) s.SetOutPathText(text);
    return;
  }
  if (id == kOutputName && code == EN_CHANGE) {
    const std::string text = WindowText(outputNameEdit_);
    if (text != s.outputName) s.SetOutputName(text);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kBrowse:
      s.ChooseOutputFolder();
      break;
    case kOutType:
      s.SetOutputTypeIndex(outputTypeGroup_.ItemIndex());
      break;
    case kMail:
      form_.actions().actMailFileToExecute();
      break;
    case kPreview:
      form_.actions().btnPreviewClick();
      break;
    case kInstall:
      form_.actions().btnSetupClick();
      break;
    case kBuild:
      form_.actions().scButBuildClick();
      break;
  }
}

}  // namespace glimmer
