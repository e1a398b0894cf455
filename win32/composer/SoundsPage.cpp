/*
 * Edits the music list, plays and stops music, and holds the switch that removes the sound of
 * Flash animations. It works as the file selection page does: OnControl and the mouse hook pass
 * actions to the composer state, and Sync shows the result in a PathListBox. Each aspect updates
 * one control, so a change of list leaves the check box alone and the other way round.
 */
#include "win32/composer/SoundsPage.h"

#include "win32/composer/SelectFilesPage.h"
#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
// The ids are local to this page, so they may repeat those of other pages, but they must not reach
// kNextButtonId (90).
enum { kAdd = 1, kDelete, kClear, kList, kUp, kDown, kPlay, kStop, kRemoveSound };
}

void SoundsPage::CreateControls() {
  addButton_.Create(hwnd(), kAdd, ButtonKind::Glyph, "", 16, 16, 41, 41, Glyph::Add);
  deleteButton_.Create(hwnd(), kDelete, ButtonKind::Glyph, "", 56, 16, 41, 41, Glyph::Delete);
  clearButton_.Create(hwnd(), kClear, ButtonKind::Glyph, "", 96, 16, 41, 41, Glyph::Clear);
  musicList_.Create(hwnd(), kList, 16, 72, 233, 134, form_.hints());
  upButton_.Create(hwnd(), kUp, ButtonKind::Speed, "", 257, 96, 20, 20, Glyph::Up);
  downButton_.Create(hwnd(), kDown, ButtonKind::Speed, "", 257, 129, 20, 20, Glyph::Down);
  playButton_.Create(hwnd(), kPlay, ButtonKind::Flat, "Play", 320, 96, 57, 22, Glyph::Play);
  stopButton_.Create(hwnd(), kStop, ButtonKind::Flat, "Stop", 320, 128, 57, 22, Glyph::Stop);
  removeFlashSoundCheck_.Create(hwnd(), kRemoveSound, ButtonKind::Check, "Remove flash sound", 16,
                                216, 160, 20);
  AddNextButton();

  Hints& h = form_.hints();
  h.Set(addButton_.hwnd(), "Add a new sound item");
  h.Set(deleteButton_.hwnd(), "Delete a sound item");
  h.Set(clearButton_.hwnd(), "Clear all the sound items");
  h.Set(upButton_.hwnd(), "Move up");
  h.Set(downButton_.hwnd(), "Move down");

  // The hook watches mouse moves so that the hint and the state follow the item under the pointer.
  // It returns false for each message, which leaves the list box its normal behaviour.
  Subclass(musicList_.hwnd(), [this](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
    if (msg == WM_MOUSEMOVE) {
      musicList_.MouseMove(lp);
      state().ListMouseMove(state().musicList, musicList_.ItemAt(lp));
    }
    return false;
  });
}

void SoundsPage::Sync(StateAspect aspect) {
  switch (aspect) {
    case StateAspect::MusicList:
      musicList_.Sync(state().musicList);
      break;
    // A change of kind sets just whether the box can be used. Its check mark belongs to the
    // FlashSound aspect, so greying the box out does not clear the choice.
    case StateAspect::Kind:
      EnableWindow(removeFlashSoundCheck_.hwnd(), state().removeFlashSoundEnabled);
      break;
    case StateAspect::FlashSound:
      removeFlashSoundCheck_.SetChecked(state().removeFlashSoundChecked);
      break;
    default:
      break;
  }
}

void SoundsPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  if (id == kList) {
    // The list sends other notifications under the same id. They end at the return below, so their
    // codes are not mistaken for button clicks.
    if (code == LBN_SELCHANGE)
      s.SelectMusic(static_cast<int>(SendMessageW(musicList_.hwnd(), LB_GETCURSEL, 0, 0)));
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kAdd:
      s.AddMusicItems();
      break;
    case kDelete:
      s.DeleteMusicItem();
      break;
    case kClear:
      s.ClearMusicList();
      break;
    case kUp:
      s.MoveListItem(s.musicList, MoveDirection::Up);
      break;
    case kDown:
      s.MoveListItem(s.musicList, MoveDirection::Down);
      break;
    case kPlay:
      s.PlayMusic();
      break;
    case kStop:
      s.StopMusic();
      break;
    case kRemoveSound:
      // The state is given the box's value, not told to flip its own, so the two cannot drift
      // apart.
      s.RemoveFlashSoundClick(removeFlashSoundCheck_.Checked());
      break;
  }
}

}  // namespace glimmer
