#pragma once
// The background music: the unpacked music files in package order, played one
// after another in an endless loop. The first file starts as soon as it is
// unpacked; each completion notice of the media player moves on when the
// file has played to its end.
//
// A music error never interrupts the show: a file that is missing, or that
// the media layer cannot open or play (no codec on the machine, a damaged
// file), is passed over for the next one of the list, without a word; when
// no file of the list plays, the music stops for the rest of the show.
#include <string>
#include <vector>

#include "core/platform/platform.h"

namespace glimmer {

class MusicPlaylist {
 public:
  explicit MusicPlaylist(MediaPlayer& player) : player_(player) {}

  // Asks for a notice on completion of the next command.
  void ArmNotify() { player_.SetNotify(true); }
  // The music file with Index 0 has been unpacked: open it and play it.
  void StartFirst(const std::string& path);
  // The whole package has been read: when the first file could not start,
  // the next one of the list that plays starts now.
  void Loaded(int musicCount, const std::vector<std::string>& musicFiles);
  // The media player's completion notice; `failed` when the command it
  // reports failed (the file could not be played to its end).
  void mpBackNotify(int musicCount, const std::vector<std::string>& musicFiles,
                    bool failed = false);

  // True once no file of the list would play.
  bool stopped() const { return stopped_; }

  int MusicTrack = 0;

 private:
  // Opens and plays one file; false when the media layer refuses it.
  bool TryPlay(const std::string& path);
  // From position `track` on, wrapping, the first file that plays; none:
  // the music stops.
  void PlayFrom(int track, int musicCount, const std::vector<std::string>& files);
  void Stop();

  MediaPlayer& player_;
  bool firstFailed_ = false;
  bool stopped_ = false;
  int failuresInARow_ = 0;
};

}  // namespace glimmer
