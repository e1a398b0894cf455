// composer.exe: the authoring wizard.
#include <windows.h>

#include "win32/composer/mainUnit.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace glimmer;
  SetApplicationTitle("Glimmerdeck");
  TSaverForm form;
  if (!Guarded(nullptr, [&] { form.Show(); })) return 1;
  return RunMessageLoop();
}
