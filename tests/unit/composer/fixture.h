#pragma once
// A composer state over fakes, with a view that records what the window
// would have been asked to show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/composer/state.h"
#include "tests/support/fakes.h"

namespace glimmer {

class RecordingView : public ComposerView {
 public:
  void StateChanged(StateAspect) override {}
  void ShowStatusText(const std::string& text) override { status = text; }
  void ShowPicturePreview(const Bitmap* picture) override {
    picture_ = picture ? *picture : Bitmap();
    log.push_back(picture ? "picture " + std::to_string(picture->width()) : "picture cleared");
  }
  void SetFlashPreviewSize(int w, int h) override {
    flashWidth = w;
    flashHeight = h;
  }
  void SetFlashMovie(const std::string& movie) override { log.push_back("movie " + movie); }
  void SetFlashVariable(const std::string& name, const std::string& value) override {
    log.push_back("var " + name + "=" + value);
  }
  void ShowError(const std::string& message) override {
    if (onError) onError(message);
  }
  void RecentListLoaded() override { Step("menu"); }
  void InstallMessageFilter() override { Step("filter"); }
  void Closed() override { Step("closed"); }
  void Step(const std::string& step) {
    if (steps) steps->push_back(step);
  }
  std::function<void(const std::string&)> onError;
  std::vector<std::string>* steps = nullptr;  // the window callbacks, when set
  std::string status;
  Bitmap picture_;
  int flashWidth = -1, flashHeight = -1;
  std::vector<std::string> log;
};

// The project's part of start-up and of the close query, each step a line
// in `steps`; loadRecentList stands for the file's contents.
class RecordingProject : public ComposerProject {
 public:
  void ResetProject() override { steps.push_back("reset"); }
  void LoadRecentListFile() override {
    steps.push_back("recent");
    if (loadRecentList) loadRecentList();
  }
  void WriteRecentListFile() override { steps.push_back("write"); }
  void AskToSaveChanges() override { steps.push_back("ask"); }
  std::function<void()> loadRecentList;
  std::vector<std::string> steps;
};

class ComposerTest : public ::testing::Test {
 protected:
  ComposerTest() : state({dialogs, music, registry, shell}, "C:\\Prog\\") {
    state.SetView(&view);
    // The preview "decodes" a picture whose width is the path's length, and
    // fails for paths containing "broken".
    state.pictureLoader = [this](const std::string& p) {
      loaded.push_back(p);
      if (p.find("broken") != std::string::npos)
        throw std::runtime_error("The picture \"" + p + "\" cannot be read");
      return Bitmap(static_cast<int>(p.size()), 1);
    };
  }
  void AddSources(std::vector<std::string> paths) {
    dialogs.openAnswers.push_back(std::move(paths));
    state.AddSourceItems();
  }
  void AddMusic(std::vector<std::string> paths) {
    dialogs.openAnswers.push_back(std::move(paths));
    state.AddMusicItems();
  }

  FakeDialogs dialogs;
  FakeMediaPlayer music;
  FakeRegistry registry;
  FakeShell shell;
  RecordingView view;
  ComposerState state;
  std::vector<std::string> loaded;
};

}  // namespace glimmer
