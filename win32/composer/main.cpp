// composer.exe: the authoring wizard.
#include <ole2.h>
#include <windows.h>

#include "core/base/text.h"
#include "win32/composer/BuildActions.h"
#include "win32/composer/mainUnit.h"
#include "win32/platform/win_platform.h"
#include "win32/ui/skin.h"
#include "win32/ui/widgets.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace glimmer;
  // "composer /build PROJECT.gdp" builds without showing the wizard.
  int status = 0;
  if (RunCommandLineBuild(status)) return status;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  // The shell's folder dialog and drag and drop want OLE on this thread.
  const bool ole = SUCCEEDED(OleInitialize(nullptr));
  SetApplicationTitle("Glimmerdeck");
  WinSystemFolders folders;
  const std::string programFolder = ExtractFilePath(folders.ModuleFileName());
  // Without the skin file the program keeps the plain system look.
  Skin::Current().Load(programFolder + "swing.mskn");
  TSaverForm form(programFolder);
  int result = 1;
  if (Guarded(nullptr, [&] { form.Show(); })) result = RunMessageLoop();
  if (ole) OleUninitialize();
  return result;
}
