/*
 * Checks the SWF script engine by assembling small movies from action codes, running them and
 * comparing what they trace. A self-contained script goes through TraceOf, which returns the
 * traced lines for a given SWF version. Where frames, placed clips or the host matter, the test
 * collects tags in a Bytes buffer, turns them into a movie with MakeMovie and steps it through
 * MovieRun, whose player takes variables, time and a loader. Order counts there: what frame 1 must
 * see is set before the first call to frames. The tests of runaway or damaged scripts also check
 * that later scripts still run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/swf/player.h"
#include "core/swf/sound_wrapper.h"
#include "core/swf/value.h"
#include "tests/unit/swf/swf_fixtures.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;
using fixtures::MovieRun;
using fixtures::TraceOf;
using swfw::Actions;
using Lines = std::vector<std::string>;

TEST(SwfValues, NumbersPrintAsTheReferencePlayerDoes) {
  // These values sit where formatting changes: 0.1 + 0.2 is stored as slightly more than 0.3 and
  // 1.0 / 3 never ends, so both show the cut to 15 significant digits, while 123456789012 must
  // stay free of an exponent.
  struct {
    double n;
    const char* s;
  } cases[] = {{0, "0"},
               {-3, "-3"},
               {0.1 + 0.2, "0.3"},
               {1.0 / 3, "0.333333333333333"},
               {1e21, "1e+21"},
               {1e-7, "1e-7"},
               {123456789012, "123456789012"},
               {std::nan(""), "NaN"},
               {HUGE_VAL, "Infinity"},
               {-HUGE_VAL, "-Infinity"},
               {2.5, "2.5"}};
  for (const auto& c : cases) EXPECT_EQ(NumberToString(c.n), c.s) << c.n;
  EXPECT_EQ(StringToNumber(" 12.5", 8), 12.5);
  EXPECT_TRUE(std::isnan(StringToNumber("12.5 ", 8)));  // only leading space is passed over
  EXPECT_EQ(StringToNumber("0x1F", 8), 31);
  EXPECT_EQ(StringToNumber("-1e3", 8), -1000);
  EXPECT_TRUE(std::isnan(StringToNumber("12px", 8)));
  EXPECT_TRUE(std::isnan(StringToNumber("", 8)));
  // The second argument is the SWF version. An empty string is NaN in version 8, as the line above
  // checks, but 0 in version 4.
  EXPECT_EQ(StringToNumber("", 4), 0);
}

TEST(SwfActions, ArithmeticComparisonAndLogic) {
  struct Case {
    const char* name;
    Actions code;
    Lines expected;
    // Cases run as version 8 unless they name another, which matters only where the result depends
    // on the version: logic in 4, undefined as text in 6 and 7.
    int version = 8;
  };
  std::vector<Case> cases;
  cases.push_back({"add2 numbers", Actions().push(2).push(3.5).op(0x47).trace(), {"5.5"}});
  cases.push_back({"add2 concatenates", Actions().push("a").push(1).op(0x47).trace(), {"a1"}});
  // The left operand is pushed first: 7 - 2 = 5, 5 * 3 = 15, 15 / 4 = 3.75. Swapped operands would
  // give another result.
  cases.push_back({"subtract multiply divide",
                   Actions().push(7).push(2).op(0x0B).push(3).op(0x0C).push(4).op(0x0D).trace(),
                   {"3.75"}});
  cases.push_back({"divide by zero", Actions().push(1).push(0).op(0x0D).trace(), {"Infinity"}});
  cases.push_back({"modulo", Actions().push(7).push(3).op(0x3F).trace(), {"1"}});
  cases.push_back(
      {"equals2 number and string", Actions().push(1).push("1").op(0x49).trace(), {"true"}});
  // The same operands as the case above, which are equal once converted; strict equality compares
  // the types too, so a number never equals a string.
  cases.push_back({"strict equals", Actions().push(1).push("1").op(0x66).trace(), {"false"}});
  cases.push_back(
      {"undefined equals null", Actions().pushUndefined().pushNull().op(0x49).trace(), {"true"}});
  cases.push_back({"less2 strings", Actions().push("abc").push("abd").op(0x48).trace(), {"true"}});
  // Numbers compare by value. Compared as text, "10" would come before "9" and the answer would be
  // true.
  cases.push_back({"less2 numbers", Actions().push(10).push(9).op(0x48).trace(), {"false"}});
  // "x" converts to NaN, and a comparison with NaN gives undefined, a third result besides true
  // and false.
  cases.push_back(
      {"less2 NaN is undefined", Actions().push("x").push(1).op(0x48).trace(), {"undefined"}});
  cases.push_back({"greater", Actions().push(10).push(9).op(0x67).trace(), {"true"}});
  cases.push_back({"not and or",
                   Actions()
                       .push(0)
                       .op(0x12)
                       .trace()
                       .push(1)
                       .push(0)
                       .op(0x10)
                       .trace()
                       .push(1)
                       .push(0)
                       .op(0x11)
                       .trace(),
                   {"true", "false", "true"}});
  cases.push_back(
      {"swf4 logic gives numbers", Actions().push(1).push(1).op(0x0E).trace(), {"1"}, 4});
  // Storing to a register leaves the value on the stack, so the first trace still has it to print
  // and the later steps fetch it back from register 0. Extraction counts from 1: three characters
  // from position 2 of "hello you" are "ell".
  cases.push_back({"string add, length, extract",
                   Actions()
                       .push("hello")
                       .push(" you")
                       .op(0x21)
                       .storeRegister(0)
                       .trace()
                       .pushRegister(0)
                       .op(0x14)
                       .trace()
                       .pushRegister(0)
                       .push(2)
                       .push(3)
                       .op(0x15)
                       .trace(),
                   {"hello you", "9", "ell"}});
  cases.push_back({"string equals", Actions().push("a").push("a").op(0x13).trace(), {"true"}});
  cases.push_back(
      {"ascii", Actions().push(65).op(0x33).trace().push("a").op(0x32).trace(), {"A", "97"}});
  // 12 and 10 share only bit 3, giving 8. The next shift keeps the sign, so -16 by 2 is -4; the
  // last one fills with zeros, so -1 by 28 leaves four set bits, 15.
  cases.push_back({"bit ops",
                   Actions()
                       .push(12)
                       .push(10)
                       .op(0x60)
                       .trace()
                       .push(-16)
                       .push(2)
                       .op(0x64)
                       .trace()
                       .push(-1)
                       .push(28)
                       .op(0x65)
                       .trace(),
                   {"8", "-4", "15"}});
  // Conversion to an integer cuts toward zero: -3.7 gives -3, where rounding down would give -4.
  cases.push_back({"to integer and number",
                   Actions().push(-3.7).op(0x18).trace().push("0x10").op(0x4A).trace(),
                   {"-3", "16"}});
  cases.push_back({"typeof",
                   Actions()
                       .push("s")
                       .op(0x44)
                       .trace()
                       .push(1)
                       .op(0x44)
                       .trace()
                       .pushUndefined()
                       .op(0x44)
                       .trace()
                       .push("_root")
                       .getVariable()
                       .op(0x44)
                       .trace(),
                   {"string", "number", "undefined", "movieclip"}});
  // Adding an empty string forces undefined into text: nothing in version 6, the word "undefined"
  // in version 7, which the next case checks.
  cases.push_back({"undefined prints by version",
                   Actions().pushUndefined().push("").op(0x47).trace(),
                   {""},
                   6});
  cases.push_back({"undefined prints by version 7",
                   Actions().pushUndefined().push("").op(0x47).trace(),
                   {"undefined"},
                   7});
  cases.push_back(
      {"constant pool", Actions().constantPool({"zero", "one"}).pushConstant(1).trace(), {"one"}});
  // The swap comes first: a, b becomes b, a and "a" is traced. The remaining "b" is then
  // duplicated, so two more traces find a value each.
  cases.push_back({"duplicate and swap",
                   Actions().push("a").push("b").op(0x4D).trace().op(0x4C).trace().trace(),
                   {"a", "b", "b"}});
  for (const auto& c : cases) EXPECT_EQ(TraceOf(c.code, c.version), c.expected) << c.name;
}

TEST(SwfActions, IfAndJumpMakeLoops) {
  // i = 0; while (i < 3) { trace(i); i++; } trace("done")
  Actions a;
  a.push("i").push(0).setVariable();
  // The condition is inverted before the branch, so the loop is left when i < 3 fails. With i = 3
  // the comparison is false, its negation true, and control goes to "end".
  a.label("top").push("i").getVariable().push(3).op(0x48).op(0x12).branchIfTrue("end");
  a.push("i").getVariable().trace();
  // The name is pushed twice: the upper one is used up by reading the variable, the lower one
  // stays beneath the incremented value as the name to store it under.
  a.push("i").push("i").getVariable().op(0x50).setVariable();
  a.jump("top");
  a.label("end").push("done").trace();
  EXPECT_EQ(TraceOf(a), (Lines{"0", "1", "2", "done"}));
}

TEST(SwfActions, VariablesByPath) {
  // A sprite named "clip" at depth 1 with a variable; paths reach it every way.
  swfw::Bytes tags;
  swfw::Bytes inner;
  swfw::Actions innerCode;
  innerCode.push("v").push("inside").setVariable();
  swfw::DoAction(inner, innerCode);
  swfw::ShowFrame(inner);
  // The id 5 given here is what the placement below refers to; the name "clip" belongs to that
  // placement, not to the definition.
  swfw::DefineSprite(tags, 5, 1, inner.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 5;
  p.name = "clip";
  swfw::PlaceObject(tags, p);
  swfw::ShowFrame(tags);
  Actions a;
  // Four spellings of one variable follow: slash path with a colon, dots from _root, dots relative
  // to the current timeline, and a level followed by a slash path.
  a.push("/clip:v").getVariable().trace();
  a.push("_root.clip.v").getVariable().trace();
  a.push("clip.v").getVariable().trace();
  a.push("_level0/clip:v").getVariable().trace();
  a.push("/clip:w").push("set by path").setVariable();
  // Reading w as a member of the clip shows that the path write landed on the clip and not on the
  // root.
  a.push("clip").getVariable().push("w").op(0x4E).trace();
  a.push("_level0.top").push(5).setVariable();
  a.push("top").getVariable().trace();
  a.push("clip").getVariable().push("_x").push(12.5).op(0x4F);
  a.push("clip").getVariable().push("_x").op(0x4E).trace();
  // getProperty is given the clip's name as text, while the member access above needs the clip
  // itself, fetched with getVariable. Both must read the same _x.
  a.push("clip").push(0).op(0x22).trace();        // getProperty(clip, _x)
  a.push("clip").getVariable().op(0x45).trace();  // targetPath
  // _target uses slash notation, "/clip", whereas targetPath just above gives the dotted
  // "_level0.clip".
  a.push("clip").push(11).op(0x22).trace();       // _target
  a.push("missing.v").getVariable().trace();
  // This script belongs to frame 2. The clip is placed in frame 1, so its own script has set v
  // before any of these paths is read.
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2, 6));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"inside", "inside", "inside", "inside", "set by path", "5", "12.5",
                               "12.5", "_level0.clip", "/clip", "undefined"}));
}

TEST(SwfActions, TheHostSetsRootVariablesAtAnyTime) {
  swfw::Bytes tags;
  Actions a;
  a.push("greeting").getVariable().trace();
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  // Set before any frame has run, so the script in frame 1 already finds it.
  run.player.setVariable("greeting", "hello");
  run.frames(1);
  run.player.setVariable("greeting", "again");
  run.frames(2);  // frame 2, then frame 1 again
  EXPECT_EQ(run.traces, (Lines{"hello", "again"}));
  EXPECT_EQ(run.player.getVariable("greeting"), "again");
  EXPECT_EQ(run.player.getVariable("/:greeting"), "again");
}

TEST(SwfActions, FunctionsObjectsAndMethods) {
  Actions body;
  body.push("a").getVariable().push("b").getVariable().op(0x47).op(0x3E);
  Actions a;
  a.defineFunction("sum", {"a", "b"}, body);
  // Arguments go on the stack last first, then their count, then the function's name. A sum hides
  // a mistake in that order; the array joined as "1-2-3" further down would show it.
  a.push(4).push(3).push(2).push("sum").op(0x3D).trace();  // sum(3, 4)
  // o = {x: 1}; o.y = "two"; trace(o.x); trace(o.y)
  a.push("o").push("x").push(1).push(1).op(0x43).setVariable();
  a.push("o").getVariable().push("y").push("two").op(0x4F);
  a.push("o").getVariable().push("x").op(0x4E).trace();
  a.push("o").getVariable().push("y").op(0x4E).trace();
  // Math.max(2, 9) through CallMethod
  a.push(9).push(2).push(2).push("Math").getVariable().push("max").op(0x52).trace();
  // new Array(1, 2, 3).join("-")
  a.push("-")
      .push(1)
      .push(3)
      .push(2)
      .push(1)
      .push(3)
      .push("Array")
      .op(0x40)
      .push("join")
      .op(0x52)
      .trace();
  // "Hello".toUpperCase()
  a.push(0).push("Hello").push("toUpperCase").op(0x52).trace();
  EXPECT_EQ(TraceOf(a), (Lines{"7", "1", "two", "9", "1-2-3", "HELLO"}));
}

TEST(SwfActions, TimelineControlFromScripts) {
  swfw::Bytes tags;
  Actions f1;
  // The frame number counts from 1, and false leaves the movie stopped after the jump. Frame 2 is
  // therefore reached only by the step back from frame 3, which is why "f2" is traced last.
  f1.push("f1").trace().push(3).gotoFrame2(false);  // gotoAndStop(3)
  swfw::DoAction(tags, f1);
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().push("f2").trace());
  swfw::ShowFrame(tags);
  Actions f3;
  f3.push("f3").trace().op(0x05);  // prevFrame
  swfw::DoAction(tags, f3);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  run.frames(3);
  EXPECT_EQ(run.traces, (Lines{"f1", "f3", "f2"}));
  EXPECT_EQ(run.player.currentFrame(), 2);
  EXPECT_FALSE(run.player.playing());
}

TEST(SwfActions, TimerAndRandom) {
  Actions a;
  a.push(0).push("getTimer").op(0x3D).trace();
  // The timer read by its own action must agree with the getTimer function called above. Both cut
  // 1234.6 ms to 1234 instead of rounding to 1235.
  a.op(0x34).trace();
  a.push(1).op(0x30).trace();  // random(1) is always 0
  // The drawn number varies from run to run, so only its upper bound is checked: random(10) stays
  // below 10.
  a.push(10).op(0x30).push(10).op(0x48).trace();
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.player.setTimeMs(1234.6);
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"1234", "1234", "0", "true"}));
}

TEST(SwfActions, AScriptThatNeverEndsIsStoppedAndTheMoviePlaysOn) {
  swfw::Bytes tags;
  swfw::DoAction(tags, Actions().label("loop").jump("loop"));
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().push("after").trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"after"}));
  // An ASSERT, because the next line reads the first warning and must not run on an empty list.
  ASSERT_FALSE(run.player.warnings().empty());
  EXPECT_NE(run.player.warnings()[0].find("1000000 actions"), std::string::npos);

  // The time limit, on a clock that jumps 3 seconds per reading.
  PlayerLimits slow;
  slow.actionsPerFrame = 1L << 40;
  auto def = std::make_shared<const MovieDef>(MakeMovie(tags, 2));
  Player p(def, slow);
  double now = 0;
  // Readings return 3, 6, 9 and so on, so the time limit is reached without the test waiting. The
  // lambda holds now by reference, so now must outlive the calls to advance.
  p.wallClock = [&] { return now += 3; };
  p.advance();
  ASSERT_FALSE(p.warnings().empty());
  EXPECT_NE(p.warnings()[0].find("time limit"), std::string::npos);
}

TEST(SwfActions, RecursionIsGuarded) {
  // function f() { f(); } f();
  Actions body;
  // The function calls itself with no arguments and no end condition, so only the player's guard
  // can stop it.
  body.push(0).push("f").op(0x3D);
  Actions a;
  a.defineFunction("f", {}, body);
  a.push(0).push("f").op(0x3D);
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().push("next").trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"next"}));
  ASSERT_FALSE(run.player.warnings().empty());
  // The text tells the depth guard apart from the limit on the number of actions, which would also
  // stop endless recursion in the end.
  EXPECT_NE(run.player.warnings()[0].find("too deeply"), std::string::npos);
}

TEST(SwfActions, DamagedActionsEndTheScriptOnly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
  } cases[] = {
      {"record longer than the tag", {0x96, 0xFF, 0x00, 0x00, 'a'}},
      {"jump out of the code", {0x99, 0x02, 0x00, 0x00, 0x70}},
      {"bad push type", {0x96, 0x02, 0x00, 0x0F, 0x00}},
      {"cut header", {0x96, 0x01}},
      {"pops on an empty stack", {0x17, 0x17, 0x4E, 0x52, 0x26, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    swfw::Bytes tags;
    swfw::Tag(tags, 12, c.code);
    // A sound script in the same frame, right after the damaged one: its trace shows that the
    // damage ends one script and not the frame.
    swfw::DoAction(tags, Actions().push("still here").trace());
    swfw::ShowFrame(tags);
    MovieRun run(MakeMovie(tags, 1));
    run.frames(1);
    // A failed ASSERT leaves the whole test, so the cases after it are not tried; the scoped trace
    // names the one that failed.
    ASSERT_FALSE(run.traces.empty());
    // Only the last trace is compared, so anything a damaged script printed before it ended does
    // not count.
    EXPECT_EQ(run.traces.back(), "still here");
  }
}

TEST(SwfActions, TheSoundWrapperLoadsItsMovieAndSetsTheVolume) {
  SwfStage stage;
  stage.widthPx = 200;
  stage.heightPx = 150;
  std::vector<uint8_t> wrapper = MakeSoundWrapperMovie(stage);
  swfw::Bytes child;
  swfw::DoAction(child, Actions().push("child plays").trace());
  swfw::ShowFrame(child);
  std::vector<uint8_t> childMovie = MakeMovie(child, 1);
  MovieRun run(wrapper, "C:\\Temp\\nofile.swf");
  std::vector<std::string> loads;
  // Each request is recorded, whatever its URL, and answered with the same child movie, so the
  // list shows both when the wrapper loads and how often.
  run.player.loader = [&](const std::string& url, const std::string&) {
    loads.push_back(url);
    return LoadedMovie{childMovie, url};
  };
  run.frames(4);
  EXPECT_TRUE(loads.empty());  // nothing until start is "1"
  EXPECT_EQ(run.player.volume(), 100);
  run.player.setVariable("swfname", "C:\\Temp\\fscreen0.swf");
  run.player.setVariable("start", "1");
  // The wrapper reads the volume from a root variable with exactly this spelling. The value is
  // text, and the player's volume goes from 100 to 0.
  run.player.setVariable("soundVolumn", "0");
  run.frames(6);
  // The wrapper has two frames, so six more frames take it past its scripts several times with
  // start still "1"; it must not load again.
  EXPECT_EQ(loads, (Lines{"C:\\Temp\\fscreen0.swf"}));  // loaded once
  ASSERT_NE(run.player.level(1), nullptr);
  EXPECT_EQ(run.player.volume(), 0);
  EXPECT_EQ(run.traces, (Lines{"child plays"}));
  // The root still has the wrapper's two frames and not the child's one: the child went to level 1
  // beside it and did not replace it.
  EXPECT_EQ(run.player.totalFrames(), 2);
}

}  // namespace
}  // namespace glimmer::swf
