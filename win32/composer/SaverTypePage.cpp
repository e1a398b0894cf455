/*
 * Two radio buttons choose between pictures and Flash. A click is passed to the composer state,
 * and Sync paints both buttons from the state's single flag.
 */
#include "win32/composer/SaverTypePage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
enum { kPicType = 1, kFlaType };
}

void SaverTypePage::CreateControls() {
  HWND label = MakeLabel(hwnd(), "Please select which type of Screen Saver you want to build:", 24,
                         28, 360, 16);
  SetLabelColor(label, Skin::Current().Active() ? Skin::Current().Color(SkinColor::Note)
                                                : RGB(0x00, 0x80, 0x00));
  // Every kind the build takes, so nobody thinks a phone's PNG or HEIC is refused.
  picturesRadio_.Create(hwnd(), kPicType, ButtonKind::Radio,
                        "Images slide show (.jpg, .png, .heic, .webp, .gif, .bmp, .tif)", 48, 68,
                        352, 20, Glyph::None, WS_GROUP);
  // WS_GROUP is passed for the first radio and not for this one, so the two form one group for the
  // arrow keys.
  flashRadio_.Create(hwnd(), kFlaType, ButtonKind::Radio, "Flash animations (.swf)", 48, 100, 300,
                     20);
  AddNextButton();
}

void SaverTypePage::Sync(StateAspect aspect) {
  if (aspect != StateAspect::Kind) return;
  // One flag drives both buttons with opposite values, so a Sync leaves exactly one of them
  // checked.
  picturesRadio_.SetChecked(state().picTypeChecked);
  flashRadio_.SetChecked(!state().picTypeChecked);
}

void SaverTypePage::OnControl(int id, int code, HWND) {
  if (code != BN_CLICKED) return;
  if (id == kPicType) state().CheckKindButton(SaverKind::Pictures);
  if (id == kFlaType) state().CheckKindButton(SaverKind::Flash);
}

}  // namespace glimmer
