#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/swf/player.h"
#include "tests/unit/swf/swf_fixtures.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;
using fixtures::MovieRun;

// depth -> character id of a clip's display list.
std::map<int, int> Ids(const MovieClip& clip) {
  std::map<int, int> out;
  for (const auto& c : clip.children) out[c.first] = c.second->characterId;
  return out;
}

void Shapes(swfw::Bytes& tags, int n) {
  for (int i = 1; i <= n; ++i)
    swfw::DefineRectShape(tags, static_cast<uint16_t>(i), {0, 100 * i, 0, 100}, 255, 0, 0);
}

swfw::Actions Trace(const std::string& s) {
  swfw::Actions a;
  a.push(s).trace();
  return a;
}

TEST(SwfTimeline, PlaceModifyReplaceAndRemoveByDepth) {
  swfw::Bytes tags;
  Shapes(tags, 3);
  swfw::Place p;
  p.depth = 2;
  p.id = 1;
  p.hasMatrix = true;
  p.matrix = Matrix::Translate(100, 200);
  p.name = "first";
  p.ratio = 7;
  swfw::PlaceObject(tags, p);
  swfw::PlaceObject1(tags, 2, 5);
  swfw::ShowFrame(tags);
  swfw::Place modify;  // frame 2: move depth 2
  modify.depth = 2;
  modify.move = true;
  modify.hasMatrix = true;
  modify.matrix = Matrix::Translate(300, 400);
  swfw::PlaceObject(tags, modify);
  swfw::ShowFrame(tags);
  swfw::Place replace;  // frame 3: depth 2 shows character 3, placed as before
  replace.depth = 2;
  replace.move = true;
  replace.id = 3;
  swfw::PlaceObject(tags, replace, 3);
  swfw::RemoveObject(tags, 2, 5);
  swfw::Place mask;
  mask.depth = 1;
  mask.id = 2;
  mask.clipDepth = 4;
  swfw::PlaceObject(tags, mask);
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 2);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 4));
  MovieClip& root = *run.player.level(0);

  run.frames(1);
  EXPECT_EQ(Ids(root), (std::map<int, int>{{2, 1}, {5, 2}}));
  DisplayObject* d2 = root.childAt(2);
  EXPECT_EQ(d2->name, "first");
  EXPECT_EQ(d2->ratio, 7);
  EXPECT_EQ(d2->matrix.tx, 100);
  EXPECT_EQ(d2->matrix.ty, 200);

  run.frames(1);
  EXPECT_EQ(root.childAt(2), d2);  // modified in place
  EXPECT_EQ(d2->matrix.tx, 300);
  EXPECT_EQ(d2->name, "first");

  run.frames(1);
  EXPECT_EQ(Ids(root), (std::map<int, int>{{1, 2}, {2, 3}}));
  EXPECT_EQ(root.childAt(2)->matrix.tx, 300);  // the replaced one keeps its place
  EXPECT_EQ(root.childAt(2)->name, "first");
  EXPECT_EQ(root.childAt(1)->clipDepth, 4);

  run.frames(1);
  EXPECT_EQ(Ids(root), (std::map<int, int>{{1, 2}}));
  EXPECT_EQ(run.player.currentFrame(), 4);
}

TEST(SwfTimeline, FramesCountLoopAndAOneFrameMovieStops) {
  swfw::Bytes tags;
  for (int f = 1; f <= 3; ++f) {
    swfw::DoAction(tags, Trace("f" + std::to_string(f)));
    swfw::ShowFrame(tags);
  }
  MovieRun run(MakeMovie(tags, 3));
  EXPECT_EQ(run.player.currentFrame(), 0);
  EXPECT_EQ(run.player.totalFrames(), 3);
  run.frames(7);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"f1", "f2", "f3", "f1", "f2", "f3", "f1"}));
  EXPECT_EQ(run.player.currentFrame(), 1);

  swfw::Bytes one;
  swfw::DoAction(one, Trace("once"));
  swfw::ShowFrame(one);
  MovieRun single(MakeMovie(one, 1));
  single.frames(5);
  EXPECT_EQ(single.traces, (std::vector<std::string>{"once"}));
  EXPECT_FALSE(single.player.playing());
}

TEST(SwfTimeline, BackwardGotoRebuildsAndRunsOnlyTheTargetFrame) {
  // Frame 1 places shape 1; frame 2 places shape 2 and traces; frame 3
  // removes 1 and goes back to frame 2.
  swfw::Bytes tags;
  Shapes(tags, 2);
  swfw::PlaceObject1(tags, 1, 1);
  swfw::DoAction(tags, Trace("one"));
  swfw::ShowFrame(tags);
  swfw::PlaceObject1(tags, 2, 2);
  swfw::DoAction(tags, Trace("two"));
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 1);
  swfw::Place moved;
  moved.depth = 2;
  moved.move = true;
  moved.hasMatrix = true;
  moved.matrix = Matrix::Translate(999, 0);
  swfw::PlaceObject(tags, moved);
  swfw::Actions back;
  back.push("three").trace().gotoFrame(1).play();
  swfw::DoAction(tags, back);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  run.frames(3);
  MovieClip& root = *run.player.level(0);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"one", "two", "three", "two"}));
  EXPECT_EQ(run.player.currentFrame(), 2);
  // Back at frame 2, depth 1 is there again and depth 2 is where frame 2 put it.
  EXPECT_EQ(Ids(root), (std::map<int, int>{{1, 1}, {2, 2}}));
  EXPECT_EQ(root.childAt(2)->matrix.tx, 0);
  run.frames(1);  // plays on to frame 3, which goes back again
  EXPECT_EQ(run.traces.size(), 6u);
  EXPECT_EQ(run.player.currentFrame(), 2);

  // Forwards, the frames between are passed through without their actions.
  swfw::Bytes fwd;
  swfw::Actions jump;
  jump.gotoFrame(2);  // frame 3
  swfw::DoAction(fwd, jump);
  swfw::ShowFrame(fwd);
  swfw::DoAction(fwd, Trace("skipped"));
  swfw::ShowFrame(fwd);
  swfw::DoAction(fwd, Trace("target"));
  swfw::ShowFrame(fwd);
  MovieRun f(MakeMovie(fwd, 3));
  f.frames(2);
  EXPECT_EQ(f.traces, (std::vector<std::string>{"target"}));
  EXPECT_EQ(f.player.currentFrame(), 3);  // stopped there
}

TEST(SwfTimeline, GotoTakesWrappedNumbersAndLabelsAndIgnoresTheRest) {
  // A four-frame sprite labelled "Two" and "undefined"; its last frame
  // traces. Each case starts from frame 1.
  swfw::Bytes inner;
  swfw::ShowFrame(inner);
  swfw::FrameLabel(inner, "Two");
  swfw::ShowFrame(inner);
  swfw::FrameLabel(inner, "undefined");
  swfw::ShowFrame(inner);
  swfw::DoAction(inner, Trace("four"));
  swfw::ShowFrame(inner);
  struct Case {
    std::function<void(swfw::Actions&)> push;
    int frame;
  };
  const Case cases[] = {
      {[](swfw::Actions& a) { a.push(3); }, 3},
      {[](swfw::Actions& a) { a.push(0); }, 1},              // before the first: ignored
      {[](swfw::Actions& a) { a.push(-99); }, 1},            // ignored
      {[](swfw::Actions& a) { a.push(4294967298.0); }, 2},   // wraps to 2
      {[](swfw::Actions& a) { a.push(-2147483648.0); }, 4},  // wraps past the end: the last
      {[](swfw::Actions& a) { a.push(99); }, 4},             // the last, without its actions
      {[](swfw::Actions& a) { a.push(2.5); }, 1},            // no such label
      {[](swfw::Actions& a) { a.push("3"); }, 3},
      {[](swfw::Actions& a) { a.push("two"); }, 2},      // labels without case
      {[](swfw::Actions& a) { a.pushUndefined(); }, 3},  // its text as a label
      {[](swfw::Actions& a) { a.push("nowhere"); }, 1},
  };
  swfw::Actions a;
  std::vector<std::string> want;
  for (const Case& c : cases) {
    a.push(1).push(1).push("clip").getVariable().push("gotoAndStop").op(0x52).op(0x17);
    c.push(a);
    a.push(1).push("clip").getVariable().push("gotoAndStop").op(0x52).op(0x17);
    a.push("clip").getVariable().push("_currentframe").op(0x4E).trace();
    want.push_back(std::to_string(c.frame));
  }
  // Frame 4 is reached (its actions run after this script); then an
  // ignored goto leaves the clip playing.
  a.push(4).push(1).push("clip").getVariable().push("gotoAndPlay").op(0x52).op(0x17);
  a.push(0).push(1).push("clip").getVariable().push("gotoAndStop").op(0x52).op(0x17);
  want.push_back("four");
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 10, 4, inner.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 10;
  p.name = "clip";
  swfw::PlaceObject(tags, p);
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, want);
  EXPECT_TRUE(run.player.level(0)->childAt(1)->asClip()->playing);
}

TEST(SwfTimeline, AGotoMakesOnlyWhatItsLastFrameShowsAndGoingBackKeepsThatPlacement) {
  // Sprite 10 traces its name when made. Frame 2 places "a" at depth 1;
  // frame 3 removes it, places "b" at depth 2 and then "x" there too,
  // which fails; frame 4 traces, then places "c" at depth 1.
  swfw::Bytes inner;
  swfw::DoAction(inner, swfw::Actions().push("this").getVariable().push("_name").op(0x4E).trace());
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 10, 1, inner.b);
  auto place = [&](uint16_t depth, const std::string& name) {
    swfw::Place p;
    p.depth = depth;
    p.id = 10;
    p.name = name;
    swfw::PlaceObject(tags, p);
  };
  swfw::DoAction(tags, swfw::Actions().gotoFrame(3));
  swfw::ShowFrame(tags);
  place(1, "a");
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 1);
  place(2, "b");
  place(2, "x");
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Trace("four"));
  place(1, "c");
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 4));
  run.frames(1);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"Warning: Failed to place object at depth 2.",
                                                  "b", "four", "c"}));
  MovieClip& root = *run.player.level(0);
  DisplayObject* b = root.childAt(2);
  // Back to frame 3: "c" goes, "b" is the instance frame 3 placed.
  run.traces.clear();
  run.player.gotoFrame(3, false);
  EXPECT_EQ(root.childAt(1), nullptr);
  EXPECT_EQ(root.childAt(2), b);
  // Back to frame 2: "a" is made anew, "b" goes.
  run.player.gotoFrame(2, false);
  EXPECT_EQ(root.childAt(2), nullptr);
  ASSERT_NE(root.childAt(1), nullptr);
  EXPECT_EQ(root.childAt(1)->name, "a");
  EXPECT_EQ(run.traces,
            (std::vector<std::string>{"Warning: Failed to place object at depth 2.", "a"}));
}

TEST(SwfTimeline, LabelsAndScenes) {
  swfw::Bytes tags;
  swfw::DefineSceneAndFrameLabelData(tags, {{"Scene 1", 0}, {"Two", 2}}, {{1, "middle"}});
  swfw::Actions go;
  go.gotoLabel("MIDDLE");
  swfw::DoAction(tags, go);
  swfw::ShowFrame(tags);
  swfw::FrameLabel(tags, "second");
  swfw::DoAction(tags, Trace("at middle"));
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  const Timeline& t = run.player.movie().root();
  ASSERT_EQ(t.scenes.size(), 2u);
  EXPECT_EQ(t.scenes[1].name, "Two");
  EXPECT_EQ(t.scenes[1].firstFrame, 3);
  EXPECT_EQ(t.labelFrame("second"), 2);
  run.frames(1);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"at middle"}));
  EXPECT_EQ(run.player.currentFrame(), 2);
}

TEST(SwfTimeline, ASpriteRunsWhileTheRootIsStopped) {
  swfw::Bytes tags;
  Shapes(tags, 2);
  swfw::Bytes inner;
  swfw::PlaceObject1(inner, 1, 1);
  swfw::ShowFrame(inner);
  swfw::RemoveObject2(inner, 1);
  swfw::PlaceObject1(inner, 2, 1);
  swfw::ShowFrame(inner);
  swfw::ShowFrame(inner);
  swfw::DefineSprite(tags, 10, 3, inner.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 10;
  p.name = "spin";
  swfw::PlaceObject(tags, p);
  swfw::Actions stop;
  stop.stop();
  swfw::DoAction(tags, stop);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(1);
  MovieClip* sprite = run.player.level(0)->childAt(1)->asClip();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->currentFrame, 1);
  EXPECT_EQ(Ids(*sprite), (std::map<int, int>{{1, 1}}));
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    run.frames(1);
    frames.push_back(sprite->currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));
  EXPECT_EQ(run.player.currentFrame(), 1);
  EXPECT_FALSE(run.player.playing());
  EXPECT_EQ(Ids(*sprite), (std::map<int, int>{{1, 2}}));
  // The root looping back keeps the running sprite.
}

TEST(SwfTimeline, ASpriteThatPlacesItselfEndsAtTheNestingLimit) {
  swfw::Bytes tags;
  swfw::Bytes inner;
  swfw::PlaceObject1(inner, 10, 1);  // itself
  swfw::ShowFrame(inner);
  swfw::DefineSprite(tags, 10, 1, inner.b);
  swfw::PlaceObject1(tags, 10, 1);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(3);
  int depth = 0;
  for (DisplayObject* o = run.player.level(0)->childAt(1); o && o->asClip();
       o = o->asClip()->childAt(1))
    ++depth;
  EXPECT_EQ(depth, kMaxClipNesting);
}

TEST(SwfTimeline, LoadMovieNumPlaysAChildInALevel) {
  swfw::Bytes child;
  Shapes(child, 1);
  swfw::PlaceObject1(child, 1, 1);
  swfw::DoAction(child, Trace("child"));
  swfw::ShowFrame(child);
  std::vector<uint8_t> childMovie = MakeMovie(child, 1);

  swfw::Bytes tags;
  swfw::Actions load;
  load.push("child.swf").push("_level3").getUrl2(0);
  swfw::DoAction(tags, load);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2), "/movies/main.swf");
  std::string asked;
  run.player.loader = [&](const std::string& url, const std::string& base) {
    asked = url + " from " + base;
    return LoadedMovie{childMovie, "/movies/child.swf"};
  };
  run.frames(1);
  EXPECT_EQ(asked, "child.swf from /movies/main.swf");
  ASSERT_NE(run.player.level(3), nullptr);
  EXPECT_EQ(run.player.levelNumbers(), (std::vector<int>{0, 3}));
  run.frames(1);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"child"}));
  EXPECT_EQ(Ids(*run.player.level(3)), (std::map<int, int>{{1, 1}}));
  // A load that fails leaves a warning and the movie plays on.
  run.player.loader = [](const std::string&, const std::string&) -> LoadedMovie {
    throw SwfError("no such file");
  };
  run.player.gotoFrame(1, true);
  run.frames(1);
  EXPECT_FALSE(run.player.warnings().empty());
}

}  // namespace
}  // namespace glimmer::swf

namespace glimmer::swf {
namespace {

TEST(SwfTimeline, RemovingASpriteDetachesItsWholeTree) {
  // Frame 1 places a sprite of three shapes whose script keeps a reference
  // to it; frame 2 removes it, and a script then asks it for its parent.
  swfw::Bytes tags;
  Shapes(tags, 3);
  swfw::Bytes inner;
  for (uint16_t i = 1; i <= 3; ++i) swfw::PlaceObject1(inner, i, i);
  swfw::ShowFrame(inner);
  swfw::DefineSprite(tags, 10, 1, inner.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 10;
  p.name = "box";
  swfw::PlaceObject(tags, p);
  swfw::Actions keep;
  keep.push("kept").push("box").getVariable().setVariable();
  swfw::DoAction(tags, keep);
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 1);
  swfw::Actions ask;
  ask.push("kept").getVariable().push("_parent").op(0x4E).trace();
  ask.push("box").getVariable().trace();
  swfw::DoAction(tags, ask);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(1);
  std::shared_ptr<DisplayObject> sprite = run.player.level(0)->children.at(1);
  ASSERT_EQ(sprite->asClip()->children.size(), 3u);
  run.frames(1);
  EXPECT_TRUE(run.player.level(0)->children.empty());
  EXPECT_EQ(sprite->parent, nullptr);
  for (const auto& c : sprite->asClip()->children) EXPECT_EQ(c.second->parent, nullptr);
  EXPECT_EQ(run.traces, (std::vector<std::string>{"undefined", "undefined"}));
}

}  // namespace
}  // namespace glimmer::swf
