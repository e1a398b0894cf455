#include "core/player/music_playlist.h"

#include "core/platform/file.h"
#include "core/player/show_texts.h"

namespace glimmer {

void MusicPlaylist::StartFirst(const std::string& path) {
  player_.Open(path);
  player_.SetNotify(true);
  player_.Play();
}

void MusicPlaylist::mpBackNotify(int musicCount, const std::vector<std::string>& files) {
  if (musicCount == 0) return;
  const auto mode = player_.Mode();
  if (mode == MediaPlayer::ModeValue::Stopped || player_.Position() == player_.Length()) {
    if (MusicTrack >= musicCount - 1) MusicTrack = -1;
    ++MusicTrack;
    // The count comes from the settings record; a list shorter than it has
    // nothing to play at this position.
    const std::string path =
        MusicTrack < int(files.size()) ? files[std::size_t(MusicTrack)] : std::string();
    if (path.empty() || !FileExists(path)) message_(kLoadMusicErrorText);
    player_.Open(path);
    player_.SetNotify(true);
    player_.Play();
    return;
  }
  player_.SetNotify(true);
}

}  // namespace glimmer
