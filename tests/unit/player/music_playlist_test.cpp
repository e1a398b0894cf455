/*
 * Drives a MusicPlaylist against a fake player and checks which files it opens, in what order, and
 * when it gives up. StartFirst starts the first file, Loaded tells the list how many files there
 * are, and from then on mpBackNotify moves it along. The tests set the player's mode to Stopped to
 * play the end of a file, then read the player's log or openedPath. Files that refuse to open or
 * play throw from the fake, and the list has to absorb that and go on.
 */
#include "core/player/music_playlist.h"

#include <set>

#include "core/base/text.h"
#include "player_fixture.h"
#include "tests/support/fakes.h"

namespace glimmer {
namespace {

// A media layer that refuses some files: it cannot open them (no codec, not
// music at all) or fails when asked to play them.
class PickyMediaPlayer : public FakeMediaPlayer {
 public:
  void Open(const std::string& path) override {
    // The base call comes first, so that a refused file still leaves an "open" line in the log,
    // where Opened finds it.
    FakeMediaPlayer::Open(path);
    if (cannotOpen.count(ExtractFileName(path))) {
      openedPath.clear();
      throw std::runtime_error("The driver cannot recognize the specified command parameter.");
    }
  }
  void Play() override {
    FakeMediaPlayer::Play();
    // Goes by openedPath, which Open clears on a refusal, so only a file that did open can fail
    // here.
    if (cannotPlay.count(ExtractFileName(openedPath))) throw std::runtime_error("Cannot play");
  }
  std::set<std::string> cannotOpen, cannotPlay;
};

class MusicTest : public PlayerTest {
 protected:
  std::vector<std::string> Files(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      files.push_back(temp + "fscreen" + std::to_string(i) + ".wav");
      // The files hold one byte and really exist on disk, so a test can delete one to make it
      // missing.
      WriteWholeFile(files.back(), std::vector<uint8_t>{1});
    }
    return files;
  }
  // The names of the files opened since the last call.
  std::vector<std::string> Opened() {
    std::vector<std::string> names;
    for (const std::string& l : player.log)
      if (l.compare(0, 5, "open ") == 0) names.push_back(ExtractFileName(l.substr(5)));
    // Clearing the log makes the next call report only what was opened after this one.
    player.log.clear();
    return names;
  }
  PickyMediaPlayer player;
  // Built on player, which must therefore be declared before it.
  MusicPlaylist music{player};
};

TEST_F(MusicTest, FilesPlayInOrderAndTheListLoops) {
  const auto files = Files(3);
  music.StartFirst(files[0]);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open " + files[0], "play"}));
  EXPECT_TRUE(player.notify);
  std::vector<std::string> played;
  for (int i = 0; i < 5; ++i) {
    // Without this the notice would find the file still playing and would not move on, as the next
    // test shows.
    player.mode = MediaPlayer::ModeValue::Stopped;  // the file played to its end
    music.mpBackNotify(3, files);
    played.push_back(ExtractFileName(player.openedPath));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"fscreen1.wav", "fscreen2.wav", "fscreen0.wav",
                                              "fscreen1.wav", "fscreen2.wav"}));
}

TEST_F(MusicTest, NoticeWhilePlayingOnlyAsksForTheNextOne) {
  const auto files = Files(2);
  music.StartFirst(files[0]);
  player.log.clear();
  // Cleared so that finding it true afterwards proves the notice set it again.
  player.notify = false;
  player.length = 5000;  // the fake's position is 0
  music.mpBackNotify(2, files);
  EXPECT_TRUE(player.log.empty());
  EXPECT_TRUE(player.notify);
  EXPECT_EQ(music.MusicTrack, 0);
}

TEST_F(MusicTest, OneFileRepeatsAndNoMusicDoesNothing) {
  const auto files = Files(1);
  player.mode = MediaPlayer::ModeValue::Stopped;
  // There was no StartFirst. With one file the track after 0 is 0 again, so both notices open the
  // same file.
  music.mpBackNotify(1, files);
  music.mpBackNotify(1, files);
  EXPECT_EQ(music.MusicTrack, 0);
  EXPECT_EQ(player.log,
            (std::vector<std::string>{"open " + files[0], "play", "open " + files[0], "play"}));
  player.log.clear();
  music.mpBackNotify(0, {});
  EXPECT_TRUE(player.log.empty());
}

TEST_F(MusicTest, AMusicErrorSkipsToTheNextFileWithoutAWord) {
  // Nothing here may throw: an error box would take the keys from the show.
  const auto files = Files(4);
  RemoveFile(files[2]);
  player.cannotOpen = {"fscreen1.wav"};
  music.StartFirst(files[0]);
  // The first file is already playing, so Loaded must open nothing more.
  music.Loaded(4, files);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen0.wav"}));
  player.mode = MediaPlayer::ModeValue::Stopped;
  // 1 cannot be opened, 2 is missing: 3 plays.
  music.mpBackNotify(4, files);
  // File 2 is not in the list because a missing file is passed over without an open call, while
  // file 1 was tried and refused.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen1.wav", "fscreen3.wav"}));
  EXPECT_EQ(music.MusicTrack, 3);
  EXPECT_TRUE(player.notify);
  // 3 fails while it plays: on to 0, and the list goes on looping.
  music.mpBackNotify(4, files, true);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen0.wav"}));
  player.mode = MediaPlayer::ModeValue::Stopped;
  music.mpBackNotify(4, files);
  // File 1 is tried again on the second round: a refusal does not strike a file from the list.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen1.wav", "fscreen3.wav"}));
  EXPECT_FALSE(music.stopped());
}

TEST_F(MusicTest, AFirstFileThatCannotStartLeavesTheMusicToTheNext) {
  const auto files = Files(3);
  player.cannotOpen = {"fscreen0.wav"};
  music.StartFirst(files[0]);  // while the package is still read
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen0.wav"}));
  // Once the other files are known, the list makes up for the failed start by going on to file 1,
  // without waiting for a notice.
  music.Loaded(3, files);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"fscreen1.wav"}));
  EXPECT_EQ(music.MusicTrack, 1);
  player.mode = MediaPlayer::ModeValue::Stopped;
  music.mpBackNotify(3, files);
  EXPECT_EQ(ExtractFileName(player.openedPath), "fscreen2.wav");
}

TEST_F(MusicTest, WhenNoFilePlaysTheMusicStops) {
  const struct {
    const char* what;
    std::set<std::string> cannotOpen, cannotPlay;
    bool failWhilePlaying;
  } cases[] = {
      {"none opens", {"fscreen0.wav", "fscreen1.wav"}, {}, false},
      {"none plays", {}, {"fscreen0.wav", "fscreen1.wav"}, false},
      {"each fails while it plays", {}, {}, true},
  };
  for (const auto& c : cases) {
    PickyMediaPlayer picky;
    picky.cannotOpen = c.cannotOpen;
    picky.cannotPlay = c.cannotPlay;
    MusicPlaylist list{picky};
    const auto files = Files(2);
    list.StartFirst(files[0]);
    list.Loaded(2, files);
    // Four notices for two files are enough for the list to find that none of them plays, whether
    // they throw or are reported as failed through the last argument.
    for (int i = 0; i < 4; ++i) {
      picky.mode = MediaPlayer::ModeValue::Stopped;
      list.mpBackNotify(2, files, c.failWhilePlaying);
    }
    EXPECT_TRUE(list.stopped()) << c.what;
    // Stopped for good: later notices open nothing.
    picky.log.clear();
    list.mpBackNotify(2, files, c.failWhilePlaying);
    EXPECT_TRUE(picky.log.empty()) << c.what;
  }
}

}  // namespace
}  // namespace glimmer
