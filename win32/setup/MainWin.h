#pragma once
// The installer's only window: a background picture and an install button.
// The destination field, buttons and progress bar lie below the client area,
// as they always have; only the picture and the button are seen.
#include "win32/setup/MouseEffectImage.h"
#include "win32/ui/gdi_handles.h"
#include "win32/ui/window.h"

namespace glimmer {

class TInstallerForm : public Window {
 public:
  void Show();
  // Tab, Enter and Space for the window's controls; true when used.
  bool IsDialogKey(MSG& m);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  void FormCreate();
  void MakePictures();
  void MouseEffectImage1Click();
  std::string DestText() const;

  GdiBitmap background_;
  GdiFont font_, nameFont_;
  GdiBrush pictureBrush_;
  TMouseEffectImage MouseEffectImage1;
  HWND edtDestPath = nullptr;
  HWND lblSaverName = nullptr;
};

// Writes a resource of the program's own module to a file; false on any error.
bool ExtractResourceToFile(const wchar_t* type, const wchar_t* name, const std::string& path);

}  // namespace glimmer
