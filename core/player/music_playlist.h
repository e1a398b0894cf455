#pragma once
// The background music: the unpacked music files in package order, played one
// after another in an endless loop. The first file starts as soon as it is
// unpacked; each completion notice of the media player moves on when the
// file has played to its end.
#include <functional>
#include <string>
#include <vector>

#include "core/platform/platform.h"

namespace glimmer {

class MusicPlaylist {
 public:
  // `message` shows a text to the user (the missing-file notice).
  MusicPlaylist(MediaPlayer& player, std::function<void(const std::string&)> message)
      : player_(player), message_(std::move(message)) {}

  // Asks for a notice on completion of the next command.
  void ArmNotify() { player_.SetNotify(true); }
  // The music file with Index 0 has been unpacked: open it and play it.
  void StartFirst(const std::string& path);
  // The media player's completion notice. A missing file is reported and its
  // open fails with the player's error, which ends the music for the show.
  void mpBackNotify(int musicCount, const std::vector<std::string>& musicFiles);

  int MusicTrack = 0;

 private:
  MediaPlayer& player_;
  std::function<void(const std::string&)> message_;
};

}  // namespace glimmer
