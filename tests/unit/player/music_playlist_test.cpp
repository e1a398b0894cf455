#include "core/player/music_playlist.h"

#include "core/platform/fakes.h"
#include "core/player/show_texts.h"
#include "player_fixture.h"

namespace glimmer {
namespace {

class MusicTest : public PlayerTest {
 protected:
  std::vector<std::string> Files(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      files.push_back(temp + "fscreen" + std::to_string(i) + ".wav");
      WriteWholeFile(files.back(), std::vector<uint8_t>{1});
    }
    return files;
  }
  FakeMediaPlayer player;
  std::vector<std::string> messages;
  MusicPlaylist music{player, [this](const std::string& m) { messages.push_back(m); }};
};

TEST_F(MusicTest, FilesPlayInOrderAndTheListLoops) {
  const auto files = Files(3);
  music.StartFirst(files[0]);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open " + files[0], "play"}));
  EXPECT_TRUE(player.notify);
  std::vector<std::string> played;
  for (int i = 0; i < 5; ++i) {
    player.mode = MediaPlayer::ModeValue::Stopped;  // the file played to its end
    music.mpBackNotify(3, files);
    played.push_back(ExtractFileName(player.openedPath));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"fscreen1.wav", "fscreen2.wav", "fscreen0.wav",
                                              "fscreen1.wav", "fscreen2.wav"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MusicTest, NoticeWhilePlayingOnlyAsksForTheNextOne) {
  const auto files = Files(2);
  music.StartFirst(files[0]);
  player.log.clear();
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
  music.mpBackNotify(1, files);
  music.mpBackNotify(1, files);
  EXPECT_EQ(music.MusicTrack, 0);
  EXPECT_EQ(player.log,
            (std::vector<std::string>{"open " + files[0], "play", "open " + files[0], "play"}));
  player.log.clear();
  music.mpBackNotify(0, {});
  EXPECT_TRUE(player.log.empty());
}

TEST_F(MusicTest, MissingFileIsReportedAndItsOpenFailureStopsTheMusic) {
  const auto files = Files(2);
  RemoveFile(files[1]);
  player.mode = MediaPlayer::ModeValue::Stopped;
  player.failOpenWith = "The specified file was not found";
  player.notify = false;
  EXPECT_THROW(music.mpBackNotify(2, files), std::runtime_error);
  EXPECT_EQ(messages, (std::vector<std::string>{kLoadMusicErrorText}));
  EXPECT_FALSE(player.notify);  // not asked again: the music ends here
}

}  // namespace
}  // namespace glimmer
