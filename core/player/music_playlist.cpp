#include "core/player/music_playlist.h"

#include <exception>

#include "core/base/file.h"

namespace glimmer {

bool MusicPlaylist::TryPlay(const std::string& path) {
  if (path.empty() || !FileExists(path)) return false;
  try {
    player_.Open(path);
    player_.SetNotify(true);
    player_.Play();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void MusicPlaylist::Stop() {
  stopped_ = true;
  try {
    player_.Close();
  } catch (const std::exception&) {
  }
}

void MusicPlaylist::StartFirst(const std::string& path) {
  firstFailed_ = !TryPlay(path);
  if (firstFailed_) ++failuresInARow_;
}

void MusicPlaylist::Loaded(int musicCount, const std::vector<std::string>& files) {
  if (!firstFailed_ || stopped_ || musicCount <= 0) return;
  firstFailed_ = false;
  PlayFrom(1, musicCount, files);
}

void MusicPlaylist::PlayFrom(int track, int musicCount, const std::vector<std::string>& files) {
  for (int tried = 0; tried < musicCount; ++tried, ++track) {
    if (track >= musicCount) track = 0;
    MusicTrack = track;
    // The count comes from the settings record; a list shorter than it has
    // nothing to play at this position.
    const std::string path = track < int(files.size()) ? files[std::size_t(track)] : std::string();
    if (TryPlay(path)) return;
    ++failuresInARow_;
  }
  Stop();
}

void MusicPlaylist::mpBackNotify(int musicCount, const std::vector<std::string>& files,
                                 bool failed) {
  if (musicCount <= 0 || stopped_) return;
  bool ended = failed;
  if (!ended) {
    try {
      ended = player_.Mode() == MediaPlayer::ModeValue::Stopped ||
              player_.Position() == player_.Length();
    } catch (const std::exception&) {
      ended = failed = true;  // the device itself is in trouble
    }
  }
  if (!ended) {
    player_.SetNotify(true);
    return;
  }
  // A file that fails while it plays counts as one that did not play: when
  // every file of the list has failed in a row, nothing will play.
  failuresInARow_ = failed ? failuresInARow_ + 1 : 0;
  if (failuresInARow_ >= musicCount) {
    Stop();
    return;
  }
  PlayFrom(MusicTrack + 1 >= musicCount ? 0 : MusicTrack + 1, musicCount, files);
}

}  // namespace glimmer
