// Clips and the player's objects around the language: the drawing methods,
// setMask, Color, flash.geom, Stage, System.capabilities, and the pointer
// and keys as clip events, button handlers and listeners hear them.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <variant>

#include "core/swf/player.h"
#include "tests/unit/swf/swf_fixtures.h"
#include "tools/swfwriter/swf_shapes.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;
using fixtures::MovieRun;
using fixtures::TraceOf;
using swfw::Actions;
using Lines = std::vector<std::string>;

enum : uint8_t {
  kCallMethod = 0x52,
  kGetMember = 0x4E,
  kSetMember = 0x4F,
  kNewMethod = 0x53,
  kInitArray = 0x42,
  kInitObject = 0x43,
  kPop = 0x17,
  kDefineLocal = 0x3C,
};

using Arg = std::variant<double, std::string>;

Actions& Push(Actions& a, const Arg& v) {
  return std::holds_alternative<double>(v) ? a.push(std::get<double>(v))
                                           : a.push(std::get<std::string>(v));
}
// A dotted path as a value: "a.b.c" is a, then its b, then its c.
Actions& Path(Actions& a, const std::string& path) {
  std::size_t dot = path.find('.');
  a.push(path.substr(0, dot)).getVariable();
  while (dot != std::string::npos) {
    std::size_t next = path.find('.', dot + 1);
    a.push(path.substr(dot + 1, next - dot - 1)).op(kGetMember);
    dot = next;
  }
  return a;
}
// object.method(args...), its result left on the stack.
Actions& Call(Actions& a, const std::string& object, const std::string& method,
              const std::vector<Arg>& args) {
  for (auto it = args.rbegin(); it != args.rend(); ++it) Push(a, *it);
  a.push(static_cast<int>(args.size()));
  Path(a, object);
  return a.push(method).op(kCallMethod);
}
// object.method(args...); as a statement.
Actions& Do(Actions& a, const std::string& object, const std::string& method,
            const std::vector<Arg>& args = {}) {
  return Call(a, object, method, args).op(kPop);
}
Actions& Trace(Actions& a, const std::string& path) { return Path(a, path).trace(); }
Actions& Set(Actions& a, const std::string& object, const std::string& member, const Arg& v) {
  Path(a, object).push(member);
  return Push(a, v).op(kSetMember);
}
// An array of numbers on the stack.
Actions& Array(Actions& a, const std::vector<double>& items) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) a.push(*it);
  return a.push(static_cast<int>(items.size())).op(kInitArray);
}
// A rectangle from (x0, y0) to (x1, y1) through the drawing methods.
Actions& Rectangle(Actions& a, const std::string& clip, double x0, double y0, double x1,
                   double y1) {
  Do(a, clip, "moveTo", {x0, y0});
  Do(a, clip, "lineTo", {x1, y0});
  Do(a, clip, "lineTo", {x1, y1});
  Do(a, clip, "lineTo", {x0, y1});
  return Do(a, clip, "lineTo", {x0, y0});
}
Actions& EmptyClip(Actions& a, const std::string& name, double depth) {
  return Do(a, "this", "createEmptyMovieClip", {name, depth});
}

Rgba At(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return {p[2], p[1], p[0], p[3]};
}
bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// One frame of these actions on a white 200 x 150 stage, drawn at 1:1.
struct Drawn {
  explicit Drawn(const Actions& a, int frames = 1) : run(Movie(a, frames)) {
    run.frames(1);
    run.player.render(image);
  }
  static std::vector<uint8_t> Movie(const Actions& a, int frames) {
    swfw::Bytes tags;
    swfw::SetBackgroundColor(tags, 255, 255, 255);
    swfw::DoAction(tags, a);
    for (int i = 0; i < frames; ++i) swfw::ShowFrame(tags);
    return MakeMovie(tags, frames);
  }
  MovieRun run;
  Bitmap image{200, 150, PixelFormat::Bgra32};
};

// A sprite of one empty frame, defined as character ID.
void EmptySprite(swfw::Bytes& tags, int id) {
  swfw::Bytes sprite;
  swfw::ShowFrame(sprite);
  swfw::DefineSprite(tags, id, 1, sprite.b);
}

const Rgba kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255},
    kGreen{0, 255, 0, 255};

TEST(SwfDrawing, FillsAndLinesDrawAndCountInTheBounds) {
  Actions a;
  EmptyClip(a, "d", 1);
  Do(a, "d", "lineStyle", {4.0, double(0x0000FF), 100.0});
  Do(a, "d", "beginFill", {double(0xFF0000), 100.0});
  Rectangle(a, "d", 20, 20, 120, 100);
  Do(a, "d", "endFill");
  Trace(a, "d._width");
  Trace(a, "d._height");
  // A copy starts with the drawing; the copy is moved right.
  Do(a, "d", "duplicateMovieClip", {"e", 2.0});
  Set(a, "e", "_x", 60.0);
  Drawn d(a);
  EXPECT_EQ(d.run.traces, (Lines{"104", "84"}));
  EXPECT_TRUE(Same(At(d.image, 70, 60), kRed));
  EXPECT_TRUE(Same(At(d.image, 21, 60), kBlue));
  EXPECT_TRUE(Same(At(d.image, 160, 60), kRed));  // the copy
  EXPECT_TRUE(Same(At(d.image, 10, 60), kWhite));
  EXPECT_TRUE(Same(At(d.image, 70, 120), kWhite));
}

TEST(SwfDrawing, ClearAndAnOpenFillClosedOnItsOwn) {
  Actions a;
  EmptyClip(a, "d", 1);
  Do(a, "d", "beginFill", {double(0x00FF00), 100.0});
  // Three sides only: the fill closes back to its start.
  Do(a, "d", "moveTo", {10.0, 10.0});
  Do(a, "d", "lineTo", {90.0, 10.0});
  Do(a, "d", "lineTo", {90.0, 90.0});
  Do(a, "d", "lineTo", {10.0, 90.0});
  EmptyClip(a, "gone", 2);
  Do(a, "gone", "beginFill", {double(0xFF0000), 100.0});
  Rectangle(a, "gone", 100, 10, 190, 90);
  Do(a, "gone", "clear");
  Trace(a, "gone._width");
  Drawn d(a);
  EXPECT_EQ(d.run.traces, (Lines{"0"}));
  EXPECT_TRUE(Same(At(d.image, 30, 60), kGreen));  // inside the closing edge
  EXPECT_TRUE(Same(At(d.image, 150, 50), kWhite));
}

TEST(SwfDrawing, GradientArgumentsThatMakeNoGradientDrawNothing) {
  struct Case {
    const char* what;
    std::string type;
    std::vector<double> ratios;
    bool matrix;
    int extraArgs;
    const char* width;
  } cases[] = {
      {"a linear box", "linear", {0, 255}, true, 0, "100"},
      {"a radial box", "radial", {0, 255}, true, 0, "100"},
      {"type names keep their case", "LINEAR", {0, 255}, true, 0, "0"},
      {"a ratio past 255", "linear", {0, 256}, true, 0, "0"},
      {"a negative ratio", "linear", {-1, 255}, true, 0, "0"},
      {"fewer ratios than colours", "linear", {0}, true, 0, "0"},
      {"no matrix", "linear", {0, 255}, false, 0, "0"},
      {"more than eight arguments", "linear", {0, 255}, true, 4, "0"},
  };
  for (const Case& c : cases) {
    Actions a;
    EmptyClip(a, "d", 1);
    for (int i = 0; i < c.extraArgs; ++i) a.push("extra");
    if (c.extraArgs) a.push(0).push("RGB").push("pad");
    if (c.matrix) {
      a.push("matrixType").push("box").push("x").push(0).push("y").push(0);
      a.push("w").push(100).push("h").push(100).push("r").push(0).push(6).op(kInitObject);
    }
    Array(a, c.ratios);
    Array(a, {100, 100});
    Array(a, {double(0xFF0000), double(0x0000FF)});
    a.push(c.type);
    a.push((c.matrix ? 5 : 4) + (c.extraArgs ? c.extraArgs + 3 : 0));
    a.push("d").getVariable().push("beginGradientFill").op(kCallMethod).op(kPop);
    Rectangle(a, "d", 0, 0, 100, 100);
    Trace(a, "d._width");
    EXPECT_EQ(TraceOf(a), Lines{c.width}) << c.what;
  }
}

TEST(SwfDrawing, SetMaskShowsAClipOnlyInsideItsMask) {
  Actions a;
  EmptyClip(a, "c", 1);
  Do(a, "c", "beginFill", {double(0x00FF00), 100.0});
  Rectangle(a, "c", 0, 0, 200, 150);
  EmptyClip(a, "m", 2);
  Do(a, "m", "beginFill", {double(0xFF0000), 100.0});
  Rectangle(a, "m", 0, 0, 100, 150);
  Call(a, "c", "setMask", {}).op(kPop);  // setMask() clears: nothing yet
  a.push("m").getVariable().push(1).push("c").getVariable().push("setMask").op(kCallMethod).trace();
  Drawn d(a);
  EXPECT_EQ(d.run.traces, (Lines{"true"}));
  EXPECT_TRUE(Same(At(d.image, 50, 70), kGreen));   // the mask itself is not drawn
  EXPECT_TRUE(Same(At(d.image, 150, 70), kWhite));  // outside the mask
}

TEST(SwfDrawing, SetMaskKeepsItsMaskUnlessGivenAClipOrNothing) {
  // c is masked by m; then a second call. A kept mask hides c's right half
  // and m itself; a cleared one shows m (above c) and all of c.
  struct Case {
    const char* what;
    std::function<void(Actions&)> args;  // pushes the arguments and their count
    const char* result;
    bool kept;
  } cases[] = {
      {"no argument", [](Actions& a) { a.push(0); }, "undefined", true},
      {"a name of nothing", [](Actions& a) { a.push("NonExistent").push(1); }, "false", true},
      {"a path of nothing", [](Actions& a) { a.push("_level0:nothing").push(1); }, "false", true},
      {"null", [](Actions& a) { a.pushNull().push(1); }, "true", false},
      {"undefined", [](Actions& a) { a.pushUndefined().push(1); }, "true", false},
  };
  for (const Case& c : cases) {
    Actions a;
    EmptyClip(a, "c", 1);
    Do(a, "c", "beginFill", {double(0x00FF00), 100.0});
    Rectangle(a, "c", 0, 0, 200, 150);
    EmptyClip(a, "m", 2);
    Do(a, "m", "beginFill", {double(0xFF0000), 100.0});
    Rectangle(a, "m", 0, 0, 100, 150);
    a.push("m").getVariable().push(1).push("c").getVariable().push("setMask").op(kCallMethod);
    a.op(kPop);
    c.args(a);
    a.push("c").getVariable().push("setMask").op(kCallMethod).trace();
    Drawn d(a);
    EXPECT_EQ(d.run.traces, (Lines{c.result})) << c.what;
    EXPECT_TRUE(Same(At(d.image, 50, 70), c.kept ? kGreen : kRed)) << c.what;
    EXPECT_TRUE(Same(At(d.image, 150, 70), c.kept ? kWhite : kGreen)) << c.what;
  }
}

TEST(SwfDrawing, MasksThatLeadBackToTheirClipStillDraw) {
  // c masked by the root that holds it; and d1 masked by n1, which holds
  // d2, masked by n2, which holds d1. Drawing either mask draws the masked
  // clip again; the frame must still come out.
  Actions a;
  EmptyClip(a, "c", 1);
  Do(a, "c", "beginFill", {double(0x00FF00), 100.0});
  Rectangle(a, "c", 0, 0, 100, 150);
  a.push("_root").getVariable().push(1).push("c").getVariable().push("setMask").op(kCallMethod);
  a.trace();
  EmptyClip(a, "n1", 2);
  EmptyClip(a, "n2", 3);
  Do(a, "n1", "createEmptyMovieClip", {std::string("d2"), 1.0});
  Do(a, "n2", "createEmptyMovieClip", {std::string("d1"), 1.0});
  for (const char* d : {"n1.d2", "n2.d1"}) {
    Do(a, d, "beginFill", {double(0x0000FF), 100.0});
    Rectangle(a, d, 100, 0, 200, 150);
  }
  Path(a, "n1").push(1);
  Path(a, "n2.d1").push("setMask").op(kCallMethod).trace();
  Path(a, "n2").push(1);
  Path(a, "n1.d2").push("setMask").op(kCallMethod).trace();
  Drawn d(a);
  EXPECT_EQ(d.run.traces, (Lines{"true", "true", "true"}));
  EXPECT_TRUE(Same(At(d.image, 50, 70), kGreen));
}

TEST(SwfColor, TransformsWrapAsTheReferenceStoresThem) {
  Actions a;
  EmptyClip(a, "mc", 1);
  a.push("c");
  a.push("mc").getVariable().push(1).push("Color").op(0x40);
  a.op(kDefineLocal);
  Do(a, "c", "setRGB", {double(0x3366FF)});
  Trace(a, "c.target");
  Call(a, "c", "getRGB", {}).trace();
  // ra 12800 % wraps to -12800, rb 65546 to 10, gb -32832 to 32704; a
  // string of hex reads as its number; aa 1 % keeps 2/256.
  a.push("o").push("ra").push(12800).push("rb").push(65546).push("gb").push(-32832);
  a.push("ba").push("0x64").push("aa").push(1).push(5).op(kInitObject).op(kDefineLocal);
  a.push("o").getVariable().push(1).push("c").getVariable().push("setTransform");
  a.op(kCallMethod).op(kPop);
  a.push("t");
  Call(a, "c", "getTransform", {}).op(kDefineLocal);
  for (const char* f : {"ra", "rb", "gb", "ba", "aa", "bb"}) Trace(a, std::string("t.") + f);
  Call(a, "c", "getRGB", {}).trace();
  EXPECT_EQ(TraceOf(a), (Lines{"_level0.mc", "3368703", "-12800", "10", "32704", "100", "0.78125",
                               "255", "8372479"}));
}

TEST(SwfGeom, PointRectangleMatrixAndColorTransform) {
  Actions a;
  auto make = [&](const char* name, const char* cls, const std::vector<double>& args) {
    a.push(name);
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(static_cast<int>(args.size()));
    Path(a, "flash.geom").push(cls).op(kNewMethod).op(kDefineLocal);
  };
  make("p", "Point", {3, 4});
  Trace(a, "p");
  Trace(a, "p.length");
  Call(a, "p", "add", {}).trace();  // undefined's x and y are NaN
  Do(a, "p", "normalize", {10.0});
  Trace(a, "p");
  make("r", "Rectangle", {10, 20, 30, 40});
  Trace(a, "r.right");
  Set(a, "r", "left", 0.0);  // the left edge moves, the right one stays
  Trace(a, "r");
  Call(a, "r", "contains", {39.0, 59.0}).trace();
  Call(a, "r", "contains", {40.0, 59.0}).trace();
  make("m", "Matrix", {});
  Do(a, "m", "scale", {2.0, 3.0});
  Do(a, "m", "translate", {10.0, 20.0});
  Trace(a, "m");
  a.push("q");
  make("one", "Point", {1, 1});
  a.push("one").getVariable().push(1).push("m").getVariable().push("transformPoint");
  a.op(kCallMethod).op(kDefineLocal);
  Trace(a, "q");
  make("ct", "ColorTransform", {});
  Set(a, "ct", "rgb", double(0x336699));
  Trace(a, "ct.rgb");
  Trace(a, "ct");
  EmptyClip(a, "mc", 1);
  Set(a, "mc", "_x", 15.0);
  Trace(a, "mc.transform.matrix.tx");
  // A clone keeps fields that are no numbers; createBox without a rotation is NaN.
  Set(a, "m", "c", std::string("text"));
  a.push("k");
  Call(a, "m", "clone", {}).op(kDefineLocal);
  Trace(a, "k.c");
  Do(a, "m", "createBox", {2.0, 3.0});
  Trace(a, "m.a");
  // Rectangle's tests answer undefined for a NaN; topLeft moves the near edges only.
  Call(a, "r", "contains", {5.0}).trace();
  make("corner", "Point", {10, 30});
  a.push("r").getVariable().push("topLeft").push("corner").getVariable().op(kSetMember);
  Trace(a, "r");
  Trace(a, "r.bottomRight");
  EXPECT_EQ(
      TraceOf(a),
      (Lines{"(x=3, y=4)", "5", "(x=NaN, y=NaN)", "(x=6, y=8)", "40", "(x=0, y=20, w=40, h=40)",
             "true", "false", "(a=2, b=0, c=0, d=3, tx=10, ty=20)", "(x=12, y=23)", "3368601",
             "(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, alphaMultiplier=1, "
             "redOffset=51, greenOffset=102, blueOffset=153, alphaOffset=0)",
             "15", "text", "NaN", "undefined", "(x=10, y=30, w=30, h=30)", "(x=40, y=60)"}));
}

// A clip's properties take what converts to a number: undefined and null
// change nothing (version 6 included, where they are 0 elsewhere), nor
// does NaN make a clip hidden; read-only properties stay as they are.
TEST(SwfClips, PropertyWritesKeepWhatIsNoNumber) {
  using Push = std::function<void(Actions&)>;
  const struct {
    const char* property;
    Push value;
    const char* after;  // from _x 100, visible
  } kCases[] = {
      {"_x", [](Actions& a) { a.pushUndefined(); }, "100"},
      {"_x", [](Actions& a) { a.pushNull(); }, "100"},
      {"_x", [](Actions& a) { a.push("7.5"); }, "7.5"},
      {"_visible", [](Actions& a) { a.pushUndefined(); }, "true"},
      {"_visible", [](Actions& a) { a.pushNull(); }, "true"},
      {"_visible", [](Actions& a) { a.push("false"); }, "true"},
      {"_visible", [](Actions& a) { a.push(0).op(kInitObject); }, "true"},
      {"_visible", [](Actions& a) { a.push("0000"); }, "false"},
      {"_visible", [](Actions& a) { a.pushBool(false); }, "false"},
      {"_currentframe", [](Actions& a) { a.push(20); }, "1"},
      {"_totalframes", [](Actions& a) { a.push(9); }, "1"},
  };
  for (int version : {6, 8})
    for (const auto& c : kCases) {
      Actions a;
      EmptyClip(a, "c", 1);
      Set(a, "c", "_x", 100.0);
      Path(a, "c").push(c.property);
      c.value(a);
      a.op(kSetMember);
      Trace(a, std::string("c.") + c.property);
      EXPECT_EQ(TraceOf(a, version), (Lines{c.after})) << c.property << " v" << version;
    }
}

TEST(SwfClips, AttachMovieAppliesItsInitObjectThroughSetters) {
  // MovieClip.prototype.addProperty("w", getter, function(v) { trace("w=" + v); });
  // attachMovie("box", "b", 1, {w: 1, _x: 5}); trace(b._x);
  Actions a;
  a.push(0);  // the getter is never read
  a.defineFunction("", {"v"}, Actions().push("w=").push("v").getVariable().op(0x47).trace());
  a.defineFunction("", {}, Actions()).push("w").push(3);
  Path(a, "MovieClip.prototype").push("addProperty").op(kCallMethod).op(kPop);
  a.push("w").push(1).push("_x").push(5).push(2).op(0x43);
  a.push(1).push("b").push("box").push(4).push("this").getVariable().push("attachMovie");
  a.op(kCallMethod).op(kPop);
  Trace(a, "b._x");
  swfw::Bytes sprite;
  swfw::ShowFrame(sprite);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, sprite.b);
  swfw::Tag(tags, 56, {1, 0, 1, 0, 'b', 'o', 'x', 0});  // ExportAssets 1 as "box"
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"w=1", "5"}));
}

TEST(SwfStage, SizeScaleModeAndResizeListeners) {
  Actions a;
  Trace(a, "Stage.width");
  Trace(a, "Stage.height");
  Trace(a, "Stage.scaleMode");
  Set(a, "Stage", "scaleMode", std::string("noScale"));
  Set(a, "Stage", "align", std::string("br"));
  Trace(a, "Stage.align");
  // A listener told of each new size.
  a.push("l").push(0).op(kInitObject).op(kDefineLocal);
  Actions told;
  Trace(told, "Stage.width");
  a.push("l").getVariable().push("onResize").defineFunction("", {}, told).op(kSetMember);
  a.push("l").getVariable().push(1).push("Stage").getVariable().push("addListener");
  a.op(kCallMethod).op(kPop);
  Trace(a, "System.capabilities.os");
  Trace(a, "System.capabilities.playerType");
  Trace(a, "$version");
  Drawn d(a);
  d.run.player.setViewSize(640, 480);  // the first size is no change
  d.run.player.setViewSize(800, 600);
  EXPECT_EQ(d.run.traces, (Lines{"200", "150", "showAll", "RB", "Windows XP", "ActiveX",
                                 "WIN 10,0,45,2", "800"}));
}

// getBounds in another clip's space: the clip's own box, then the box of
// that box's corners there (rounded to whole twips); a target that is no
// clip is a path from the clip itself, as text.
TEST(SwfClips, BoundsInAnotherSpaceBoxTheOwnBox) {
  Actions a;
  EmptyClip(a, "o", 1);
  Do(a, "o", "createEmptyMovieClip", {std::string("i"), 1.0});
  Do(a, "o.i", "createEmptyMovieClip", {std::string("s"), 1.0});
  Do(a, "o.i.s", "beginFill", {0.0, 100.0});
  Rectangle(a, "o.i.s", 0, 0, 100, 100);
  Set(a, "o.i.s", "_rotation", 45.0);
  Set(a, "o", "_x", 10.0);
  const struct {
    std::string call;  // clip, then the target as actions push it
    std::function<void(Actions&)> target;
    Lines box;  // xMin xMax yMin yMax, or "undefined"
  } kCases[] = {
      // Own box: the rotated square's (corners down to whole twips); in s's
      // space that box turned back, not the square.
      {"o.i", {}, {"-70.75", "70.7", "0", "141.4"}},
      {"o.i", [](Actions& t) { Path(t, "o.i.s"); }, {"-50.05", "150", "-50", "150"}},
      {"o.i", [](Actions& t) { Path(t, "_root"); }, {"-60.75", "80.7", "0", "141.4"}},
      // Paths from o, not from the script's timeline.
      {"o", [](Actions& t) { t.push("i"); }, {"-70.75", "70.7", "0", "141.4"}},
      {"o", [](Actions& t) { t.push("i.s"); }, {"-50.05", "150", "-50", "150"}},
      {"o", [](Actions& t) { t.push(""); }, {"undefined"}},
      {"o", [](Actions& t) { t.pushUndefined(); }, {"undefined"}},
  };
  for (const auto& c : kCases) {
    Actions t = a;
    if (c.target) c.target(t);
    t.push(c.target ? 1 : 0);
    Path(t, c.call).push("getBounds").op(kCallMethod);
    t.push("b").op(0x4D).op(kDefineLocal);  // b = the result
    if (c.box.size() == 1) {
      Trace(t, "b");
    } else {
      for (const char* f : {"xMin", "xMax", "yMin", "yMax"}) Trace(t, std::string("b.") + f);
    }
    EXPECT_EQ(TraceOf(t), c.box) << c.call;
  }
}

// localToGlobal and globalToLocal go through the root's transform too and
// land on whole twips; a point whose own x and y are not both numbers stays.
TEST(SwfClips, PointsBetweenSpaces) {
  using Push = std::function<void(Actions&)>;
  const struct {
    const char* method;
    Push point;
    Lines xy;
  } kCases[] = {
      {"localToGlobal",
       [](Actions& a) { a.push("x").push(1).push("y").push(2.01).push(2); },
       {"16", "2"}},
      {"globalToLocal",
       [](Actions& a) { a.push("x").push(16).push("y").push(2).push(2); },
       {"1", "2"}},
      {"localToGlobal",
       [](Actions& a) { a.push("x").push(1).push("y").pushNull().push(2); },
       {"1", "null"}},
      {"localToGlobal",
       [](Actions& a) { a.push("x").push(1).push("y").push("2").push(2); },
       {"1", "2"}},
      {"globalToLocal", [](Actions& a) { a.push("x").push(1).push(1); }, {"1", "10"}},
  };
  for (const auto& c : kCases) {
    Actions a;
    EmptyClip(a, "c", 1);
    Set(a, "c", "_x", 10.0);
    Set(a, "_root", "_x", 5.0);
    Set(a, "Object.prototype", "y", 10.0);  // inherited, not the point's own
    a.push("p");
    c.point(a);
    a.op(kInitObject).op(kDefineLocal);
    a.push("p").getVariable().push(1).push("c").getVariable().push(c.method);
    a.op(kCallMethod).op(kPop);
    Trace(a, "p.x");
    Trace(a, "p.y");
    EXPECT_EQ(TraceOf(a), c.xy) << c.method;
  }
}

// The host's view in device pixels at a DPI scale: Stage under "noScale"
// and the screen report logical pixels; a scale mode or view that changes
// Stage's size tells the listeners, the view the movie starts in does not.
TEST(SwfStage, ViewAndScreenInLogicalPixels) {
  const struct {
    int width, height;  // the view from the start; 0 for none
    double scale;
    int screenWidth, screenHeight;  // 0: the view's
    std::vector<const char*> modes;
    int laterWidth, laterHeight;  // the host's view after the frame; 0 for none
    Lines traces;
  } kCases[] = {
      {0, 0, 1, 0, 0, {"noScale", "showAll"}, 0, 0, {"200", "150", "200", "150", "200", "150"}},
      {900,
       900,
       1,
       0,
       0,
       {"noScale", "exactFit", "noBorder"},
       1000,
       1000,
       {"resize", "900", "900", "900", "900", "resize", "200", "150", "200", "150", "200", "150",
        "900", "900"}},
      {1920,
       1080,
       1.25,
       0,
       0,
       {"noScale"},
       0,
       0,
       {"resize", "1536", "864", "1536", "864", "1536", "864"}},
      // Twice the movie at 200 %: the same size, no news.
      {400,
       300,
       2,
       0,
       0,
       {"noScale"},
       800,
       600,
       {"200", "150", "200", "150", "resize", "400", "300"}},
      // A preview window on a larger monitor.
      {152, 112, 1.5, 2880, 1620, {"showAll"}, 0, 0, {"200", "150", "1920", "1080"}},
  };
  for (const auto& c : kCases) {
    Actions a;
    a.push("l").push(0).op(kInitObject).op(kDefineLocal);
    Actions told;
    told.push("resize").trace();
    Trace(told, "Stage.width");
    Trace(told, "Stage.height");
    a.push("l").getVariable().push("onResize").defineFunction("", {}, told).op(kSetMember);
    a.push("l").getVariable().push(1).push("Stage").getVariable().push("addListener");
    a.op(kCallMethod).op(kPop);
    for (const char* m : c.modes) {
      Set(a, "Stage", "scaleMode", std::string(m));
      Trace(a, "Stage.width");
      Trace(a, "Stage.height");
    }
    Trace(a, "System.capabilities.screenResolutionX");
    Trace(a, "System.capabilities.screenResolutionY");
    MovieRun run(Drawn::Movie(a, 1));
    if (c.width) run.player.setViewSize(c.width, c.height, c.scale);
    if (c.screenWidth) run.player.setScreenSize(c.screenWidth, c.screenHeight);
    run.frames(1);
    if (c.laterWidth) run.player.setViewSize(c.laterWidth, c.laterHeight, c.scale);
    EXPECT_EQ(run.traces, c.traces) << c.width << "x" << c.height << "@" << c.scale;
  }
}

// A listener that flips the scale mode back each time it hears of a resize
// is stopped by the engine's limits, and the frame goes on.
TEST(SwfStage, AResizeListenerFlippingTheModeEnds) {
  Actions a;
  a.push("l").push(0).op(kInitObject).op(kDefineLocal);
  // Stage.scaleMode = ["showAll", "noScale"][Number(Stage.scaleMode == "showAll")]
  Actions flip;
  Path(flip, "Stage").push("scaleMode");
  flip.push("noScale").push("showAll").push(2).op(kInitArray);
  Path(flip, "Stage.scaleMode").push("showAll").op(0x49).op(0x4A).op(kGetMember);
  flip.op(kSetMember);
  flip.push("flip").trace();
  a.push("l").getVariable().push("onResize").defineFunction("", {}, flip).op(kSetMember);
  a.push("l").getVariable().push(1).push("Stage").getVariable().push("addListener");
  a.op(kCallMethod).op(kPop);
  Set(a, "Stage", "scaleMode", std::string("noScale"));
  a.push("done").trace();
  MovieRun run(Drawn::Movie(a, 1));
  run.player.setViewSize(900, 900, 1);
  run.frames(1);
  // It flipped the mode again and again until stopped.
  ASSERT_GT(run.traces.size(), 3u);
  EXPECT_EQ(run.traces[1], "flip");
  EXPECT_EQ(run.traces.back(), "done");
}

// Stage.displayState takes "normal" and "fullScreen" in any case, and
// onFullScreen hears each change.
TEST(SwfStage, DisplayStateTellsItsListeners) {
  Actions a;
  a.push("l").push(0).op(kInitObject).op(kDefineLocal);
  Actions told;
  told.push("full").getVariable().trace();
  a.push("l").getVariable().push("onFullScreen").defineFunction("", {"full"}, told);
  a.op(kSetMember);
  a.push("l").getVariable().push(1).push("Stage").getVariable().push("addListener");
  a.op(kCallMethod).op(kPop);
  Trace(a, "Stage.displayState");
  for (const char* v : {"A", "FULLSCREEN", "fullScreen", "Normal", "full"}) {
    Set(a, "Stage", "displayState", std::string(v));
    Trace(a, "Stage.displayState");
  }
  EXPECT_EQ(TraceOf(a), (Lines{"normal", "normal", "true", "fullScreen", "fullScreen", "false",
                               "normal", "normal"}));
}

// A 40 x 40 button-like clip at (50, 50) with handlers of every kind, and
// listeners of Mouse and Key; the pointer and keys go through the player.
TEST(SwfInput, PointerAndKeysReachHandlersInOrder) {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, {0, 800, 0, 800}, 0, 0, 255);
  swfw::Bytes sprite;
  swfw::PlaceObject1(sprite, 1, 1);
  swfw::ShowFrame(sprite);
  swfw::DefineSprite(tags, 2, 1, sprite.b);
  swfw::Place p;
  p.id = 2;
  p.name = "b";
  p.hasMatrix = true;
  p.matrix = Matrix::Translate(1000, 1000);
  auto says = [](const char* s) { return Actions().push(s).trace().bytes(); };
  p.clipActions = {{kEventMouseDown, says("clip mouseDown")},
                   {kEventMouseUp, says("clip mouseUp")},
                   {kEventKeyDown, says("clip keyDown")},
                   {kEventKeyPress, [] {
                      // on (keyPress "a"): the key's code comes first.
                      auto code = Actions().push("keyPress a").trace().bytes();
                      code.insert(code.begin(), 'a');
                      return code;
                    }()}};
  swfw::PlaceObject(tags, p);
  Actions a;
  for (const char* h : {"onPress", "onRelease", "onRollOver", "onRollOut"}) {
    Actions body;
    body.push(h).trace();
    a.push("b").getVariable().push(h).defineFunction("", {}, body).op(kSetMember);
  }
  a.push("l").push(0).op(kInitObject).op(kDefineLocal);
  Actions down, key;
  down.push("Mouse onMouseDown").trace();
  Call(key, "Key", "getCode", {}).trace();
  Call(key, "Key", "isDown", {65.0}).trace();
  a.push("l").getVariable().push("onMouseDown").defineFunction("", {}, down).op(kSetMember);
  a.push("l").getVariable().push("onKeyDown").defineFunction("", {}, key).op(kSetMember);
  for (const char* who : {"Mouse", "Key"})
    a.push("l")
        .getVariable()
        .push(1)
        .push(who)
        .getVariable()
        .push("addListener")
        .op(kCallMethod)
        .op(kPop);
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  Bitmap image(200, 150, PixelFormat::Bgra32);
  run.player.render(image);
  run.player.mouseMove(60, 60);
  EXPECT_TRUE(run.player.handCursor());
  run.player.mouseButton(true);
  run.player.mouseButton(false);
  run.player.mouseMove(150, 120);
  EXPECT_FALSE(run.player.handCursor());
  run.player.key(true, 65, 'a');
  run.player.key(false, 65, 'a');
  EXPECT_FALSE(run.player.keyDown(65));
  EXPECT_EQ(run.traces,
            (Lines{"onRollOver", "clip mouseDown", "Mouse onMouseDown", "onPress", "clip mouseUp",
                   "onRelease", "onRollOut", "clip keyDown", "65", "true", "keyPress a"}));
}

// A button's own condition actions (DefineButton2) run on the timeline it
// stands in, for the pointer's transitions and for its key.
TEST(SwfInput, ButtonConditionActionsRunOnTheirTransitions) {
  swfw::Bytes tags;
  swfw::DefineRectShape(tags, 1, {0, 800, 0, 800}, 0, 0, 255);
  auto says = [](const char* s) {
    // "this" is the timeline the button stands in.
    return Actions().push(s).push(" on ").op(0x47).push("this").getVariable().op(0x47).trace();
  };
  std::pair<uint16_t, Actions> conditions[] = {{kButtonIdleToOverUp, says("over")},
                                               {kButtonOverUpToOverDown, says("press")},
                                               {kButtonOverDownToOverUp, says("release")},
                                               {13 << 9, says("enter")}};
  swfw::Bytes button;
  button.u16(2);
  button.u8(0);
  swfw::Bytes records;
  records.u8(0x0F);  // up, over, down and hit
  records.u16(1);
  records.u16(1);
  records.u8(0);  // identity matrix
  records.u8(0);  // no colour transform
  records.u8(0);  // end of the records
  button.u16(static_cast<uint32_t>(2 + records.b.size()));
  button.add(records.b);
  for (std::size_t i = 0; i < 4; ++i) {
    auto code = conditions[i].second.bytes();
    button.u16(i == 3 ? 0 : static_cast<uint32_t>(4 + code.size()));
    button.u16(conditions[i].first);
    button.add(code);
  }
  swfw::Tag(tags, 34, button.b);
  swfw::Place p;
  p.id = 2;
  p.name = "btn";
  p.hasMatrix = true;
  p.matrix = Matrix::Translate(1000, 1000);
  swfw::PlaceObject(tags, p);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  Bitmap image(200, 150, PixelFormat::Bgra32);
  run.player.render(image);
  run.player.mouseMove(60, 60);
  run.player.mouseButton(true);
  run.player.mouseButton(false);
  run.player.key(true, 13, 13);
  EXPECT_EQ(run.traces, (Lines{"over on _level0", "press on _level0", "release on _level0",
                               "enter on _level0"}));
}

// A button shows the records of its state and takes the pointer where its
// hit state draws, not where its up state does.
TEST(SwfInput, ButtonsShowTheirStateAndHitInTheirHitArea) {
  swfw::Bytes tags;
  swfw::DefineRectShape(tags, 1, {0, 400, 0, 400}, 255, 0, 0);  // up: 0..20 px
  swfw::DefineRectShape(tags, 2, {0, 400, 0, 400}, 0, 255, 0);  // over
  swfw::DefineRectShape(tags, 3, {0, 400, 0, 400}, 0, 0, 255);  // down
  swfw::DefineRectShape(tags, 4, {0, 1600, 0, 1600}, 0, 0, 0);  // hit: 0..80 px
  swfw::Bytes sprite;  // a sprite in every state stays one instance
  swfw::ShowFrame(sprite);
  swfw::DefineSprite(tags, 5, 1, sprite.b);
  auto body = swfw::ButtonBody(6, 2,
                               {{kButtonUp, 1, 1, {}, {}},
                                {kButtonOver, 2, 1, {}, {}},
                                {kButtonDown, 3, 1, {}, {}},
                                {kButtonUp | kButtonOver | kButtonDown, 5, 2, {}, {}},
                                {kButtonHit, 4, 1, {}, {}}});
  swfw::Tag(tags, 34, body);
  swfw::Place p;
  p.id = 6;
  p.name = "btn";
  swfw::PlaceObject(tags, p);
  Actions a;
  for (const char* h : {"onRollOver", "onPress", "onRelease", "onRollOut"}) {
    Actions body;
    body.push(h).trace();
    a.push("btn").getVariable().push(h).defineFunction("", {}, body).op(kSetMember);
  }
  a.push("btn").getVariable().op(0x44).trace();  // typeof: a Button, not a clip
  Trace(a, "btn.enabled");
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  MovieClip* btn = run.player.level(0)->childNamed("btn", false)->asClip();
  ASSERT_NE(btn, nullptr);
  Bitmap image(200, 150, PixelFormat::Bgra32);
  run.player.render(image);
  const DisplayObject* kept = btn->childAt(2);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->name, "instance1");
  auto shows = [&] { return btn->childAt(1) ? btn->childAt(1)->characterId : 0; };
  EXPECT_EQ(shows(), 1);
  run.player.mouseMove(60, 60);  // outside the up state, inside the hit state
  EXPECT_EQ(shows(), 2);
  run.player.mouseButton(true);
  EXPECT_EQ(shows(), 3);
  run.player.mouseButton(false);
  EXPECT_EQ(shows(), 2);
  run.player.mouseMove(100, 60);
  EXPECT_EQ(shows(), 1);
  EXPECT_EQ(btn->childAt(2), kept);
  EXPECT_EQ(run.traces,
            (Lines{"object", "true", "onRollOver", "onPress", "onRelease", "onRollOut"}));
}

// hitTest with its shape flag follows what a clip draws; without it, the
// bounds. A moveTo in an open fill carries its outline on unseen, and the
// fill closes back to where it began without moving the pen.
TEST(SwfInput, HitTestsWithTheShapeFlagFollowTheDrawing) {
  Actions a;
  EmptyClip(a, "d", 1);
  Do(a, "d", "beginFill", {double(0xFF0000), 100.0});
  Do(a, "d", "moveTo", {10.0, 10.0});
  Do(a, "d", "lineTo", {10.0, 60.0});
  Do(a, "d", "lineTo", {60.0, 60.0});
  Do(a, "d", "moveTo", {60.0, 10.0});  // the outline goes on to here unseen
  Do(a, "d", "beginFill", {double(0x0000FF), 100.0});
  Do(a, "d", "lineTo", {110.0, 10.0});  // from (60, 10), not from (10, 10)
  Do(a, "d", "lineTo", {110.0, 30.0});
  Do(a, "d", "endFill");
  const double points[][2] = {{50, 20}, {20, 50}, {15, 12}, {100, 20}, {70, 28}, {5, 5}};
  for (const auto& pt : points) {
    Call(a, "d", "hitTest", {pt[0], pt[1], 1.0}).trace();
    Call(a, "d", "hitTest", {pt[0], pt[1]}).trace();
  }
  // Points are in the root's space, whatever the root's own transform;
  // a target may be a path.
  Set(a, "_root", "_x", 300.0);
  Call(a, "d", "hitTest", {15.0, 12.0, 1.0}).trace();
  Call(a, "d", "hitTest", {"/"}).trace();
  Call(a, "d", "hitTest", {""}).trace();
  Drawn d(a);
  EXPECT_EQ(d.run.traces, (Lines{"true", "true", "true", "true", "true", "true", "true", "true",
                                 "false", "true", "false", "false", "true", "true", "false"}));
}

// getRect leaves out the lines' widths (DefineShape4's edge bounds, the
// drawing's line widths) and is there from SWF 8. A morph's bounds keep
// the ratio last shown until a frame has shown the new one.
TEST(SwfInput, BoundsOfMorphsAndRectsWithoutLines) {
  swfw::Bytes tags;
  swfw::MorphBuilder morph;
  morph.fills.push_back({swfw::FillStyle::Solid(kRed), swfw::FillStyle::Solid(kBlue)});
  morph.start.fill1(1).rect(0, 0, 200, 200);
  morph.end.rect(0, 0, 1200, 1200);
  swfw::Tag(tags, 46, morph.body(1, {0, 200, 0, 200}, {0, 1200, 0, 1200}, 1));
  swfw::ShapeBuilder square;
  square.fills.push_back(swfw::FillStyle::Solid(kRed));
  square.fill1(1).rect(40, 40, 360, 360);
  const swf::Rect edges{40, 360, 40, 360};
  swfw::Tag(tags, 83, square.defineShape(2, {0, 400, 0, 400}, 4, false, &edges));
  swfw::Bytes sprite;
  swfw::Place p;
  p.id = 1;
  swfw::PlaceObject(sprite, p);
  swfw::ShowFrame(sprite);
  swfw::Place grow;
  grow.move = true;
  grow.ratio = 65535;
  swfw::PlaceObject(sprite, grow);
  swfw::ShowFrame(sprite);
  swfw::DefineSprite(tags, 3, 2, sprite.b);
  swfw::Bytes holder;
  p.id = 2;
  swfw::PlaceObject(holder, p);
  swfw::ShowFrame(holder);
  swfw::DefineSprite(tags, 4, 1, holder.b);
  for (auto [id, name] : {std::pair{3, "m"}, {4, "s"}}) {
    swfw::Place c;
    c.id = id;
    c.depth = static_cast<uint16_t>(id);
    c.name = name;
    swfw::PlaceObject(tags, c);
  }
  auto xMax = [](Actions& a, const std::string& clip, const std::string& method) {
    Call(a, clip, method, {}).push("xMax").op(kGetMember).trace();
  };
  Actions a;
  Do(a, "m", "stop");
  xMax(a, "m", "getBounds");
  Do(a, "m", "gotoAndStop", {2.0});
  xMax(a, "m", "getBounds");
  xMax(a, "s", "getBounds");
  xMax(a, "s", "getRect");
  EmptyClip(a, "d", 5);
  Do(a, "d", "lineStyle", {4.0, 0.0, 100.0});
  Rectangle(a, "d", 0, 0, 10, 10);
  xMax(a, "d", "getBounds");
  xMax(a, "d", "getRect");
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  Actions later;
  xMax(later, "m", "getBounds");
  Do(later, "this", "stop");
  swfw::DoAction(tags, later);
  swfw::ShowFrame(tags);
  for (int version : {8, 7}) {
    MovieRun run(MakeMovie(tags, 2, version));
    run.frames(2);
    if (version == 8)
      EXPECT_EQ(run.traces, (Lines{"10", "10", "20", "18", "12", "10", "60"}));
    else
      EXPECT_EQ(run.traces, (Lines{"10", "10", "20", "undefined", "12", "undefined", "60"}));
  }
}

// Pressed elsewhere (on nothing, even), the pointer dragged onto a clip
// that tracks as a menu presses it; other clips stay quiet while the button
// is down. A clip taken off the stage hears no listener messages.
TEST(SwfInput, MenuClipsTakeOverAPressAndRemovedClipsHearNothing) {
  Actions a;
  for (const char* name : {"menu", "plain"}) {
    EmptyClip(a, name, std::string(name) == "menu" ? 1.0 : 2.0);
    Do(a, name, "beginFill", {0.0, 100.0});
    Rectangle(a, name, 0, 0, 40, 40);
    Do(a, name, "endFill");
    for (const char* h : {"onDragOver", "onRollOver", "onRelease"}) {
      Actions body;
      body.push(std::string(name) + " " + h).trace();
      a.push(name).getVariable().push(h).defineFunction("", {}, body).op(kSetMember);
    }
  }
  Set(a, "plain", "_x", 100.0);
  Set(a, "menu", "trackAsMenu", 1.0);
  EmptyClip(a, "gone", 3);
  Actions heard;
  heard.push("gone hears").trace();
  a.push("gone").getVariable().push("onMouseDown").defineFunction("", {}, heard).op(kSetMember);
  a.push("gone").getVariable().push(1).push("Mouse").getVariable().push("addListener");
  a.op(kCallMethod).op(kPop);
  Do(a, "gone", "removeMovieClip");
  Drawn d(a);
  d.run.player.mouseMove(80, 80);
  d.run.player.mouseButton(true);
  d.run.player.mouseMove(120, 20);  // onto the plain clip: nothing
  d.run.player.mouseMove(20, 20);   // onto the menu clip
  d.run.player.mouseButton(false);
  EXPECT_EQ(d.run.traces, (Lines{"menu onDragOver", "menu onRelease"}));
}

// What the pointer is over is found again after each frame: a clip made
// invisible under a still pointer rolls out, one disabled is not taken.
// The other buttons only reach Key.isDown and Key.isToggled.
TEST(SwfInput, WhatThePointerIsOverIsFoundAgainEachFrame) {
  Actions a;
  EmptyClip(a, "c", 1);
  Do(a, "c", "beginFill", {0.0, 100.0});
  Rectangle(a, "c", 0, 0, 40, 40);
  Do(a, "c", "endFill");
  Actions over, out;
  over.push("over").trace();
  Set(over, "this", "_visible", 0.0);
  out.push("out").trace();
  Set(out, "this", "_visible", 1.0);
  out.push("this").getVariable().push("enabled").push(1).op(0x12).op(kSetMember);  // !1
  a.push("c").getVariable().push("onRollOver").defineFunction("", {}, over).op(kSetMember);
  a.push("c").getVariable().push("onRollOut").defineFunction("", {}, out).op(kSetMember);
  Drawn d(a);
  d.run.player.mouseMove(20, 20);
  EXPECT_EQ(d.run.traces, (Lines{"over"}));
  d.run.frames(3);
  d.run.player.mouseMove(150, 120);
  d.run.player.mouseMove(20, 20);
  EXPECT_EQ(d.run.traces, (Lines{"over", "out"}));
  d.run.player.mouseButton(true, 4);
  EXPECT_TRUE(d.run.player.keyDown(4));
  EXPECT_FALSE(d.run.player.keyDown(1));
  d.run.player.mouseButton(false, 4);
  EXPECT_FALSE(d.run.player.keyDown(4));
  // Each press toggles (Key.isToggled); letting go does not.
  EXPECT_TRUE(d.run.player.keyToggled(4));
  d.run.player.key(true, 20, 0);
  d.run.player.key(true, 20, 0);  // held: the same press
  d.run.player.key(false, 20, 0);
  EXPECT_TRUE(d.run.player.keyToggled(20));
  d.run.player.key(true, 20, 0);
  EXPECT_FALSE(d.run.player.keyToggled(20));
}

// Keys go to what has the focus first; Tab moves it in tabIndex order (back
// with Shift) and Space presses it, unless a keyPress handler took the key.
// A clip that neither takes the pointer nor has focusEnabled is refused.
TEST(SwfInput, TheFocusTakesKeysAndMovesWithTab) {
  Actions a;
  const char* names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; ++i) {
    EmptyClip(a, names[i], i + 1.0);
    Set(a, names[i], "tabIndex", 3.0 - i);  // third, second, first
    for (const char* h : {"onKeyDown", "onPress", "onRelease"}) {
      Actions body;
      body.push(std::string(names[i]) + " " + h).trace();
      a.push(names[i]).getVariable().push(h).defineFunction("", {}, body).op(kSetMember);
    }
  }
  EmptyClip(a, "plain", 4);
  Call(a, "Selection", "setFocus", {"plain"}).trace();
  Call(a, "Selection", "setFocus", {"third"}).trace();
  Call(a, "Selection", "getFocus", {}).trace();
  Drawn d(a);
  d.run.traces.clear();
  for (int code : {9, 9, 32}) {
    d.run.player.key(true, code, code);
    d.run.player.key(false, code, code);
  }
  d.run.player.key(true, 16, 0);  // Shift-Tab: back to second
  d.run.player.key(true, 9, 9);
  d.run.player.key(false, 9, 9);
  d.run.player.key(false, 16, 0);
  EXPECT_EQ(d.run.traces,
            (Lines{"third onKeyDown", "second onKeyDown", "first onKeyDown", "first onPress",
                   "first onRelease", "first onKeyDown", "first onKeyDown"}));
  EXPECT_EQ(d.run.player.focus()->name, "second");
}

// A Sound's target is found again by its path at each call; volume and pan
// belong to that clip, so a clip made anew starts afresh and a missing one
// answers nothing. What SWF 6 added is not there for SWF 5.
TEST(SwfSound, TargetsAreFoundByPathAndKeepTheirSettings) {
  auto sound = [](Actions& a, const char* var, const Arg& target) {
    a.push(var);
    Push(a, target).push(1).push("Sound").op(0x40).setVariable();
  };
  Actions a;
  sound(a, "s", std::string("mc"));
  Call(a, "s", "getVolume", {}).trace();
  EmptyClip(a, "mc", 1);
  Call(a, "s", "getVolume", {}).trace();
  Do(a, "s", "setVolume", {40.0});
  a.push("t").push("mc").getVariable().push(1).push("Sound").op(0x40).setVariable();
  Call(a, "t", "getVolume", {}).trace();
  Call(a, "s", "getDuration", {}).trace();  // nothing attached
  Do(a, "mc", "removeMovieClip");
  Call(a, "t", "getVolume", {}).trace();
  EmptyClip(a, "mc", 1);
  Call(a, "t", "getVolume", {}).trace();
  // The pan is read back from the transform it makes.
  Do(a, "t", "setPan", {-25.0});
  Call(a, "t", "getPan", {}).trace();
  a.push("ll").push(10).push("rr").push(30).push(2).op(kInitObject);
  a.push(1).push("t").getVariable().push("setTransform").op(kCallMethod).op(kPop);
  Call(a, "t", "getPan", {}).trace();
  EXPECT_EQ(TraceOf(a),
            (Lines{"undefined", "100", "40", "undefined", "undefined", "100", "-25", "90"}));
  for (int version : {5, 6}) {
    Actions b;
    sound(b, "s", 0.0);
    b.push("s").getVariable().push("getDuration").op(kGetMember).op(0x44).trace();
    EXPECT_EQ(TraceOf(b, version), (Lines{version == 5 ? "undefined" : "function"}));
  }
}

// Volume and pan are truncated to 32-bit integers, NaN and anything out of
// range the lowest; setTransform wraps its own parts to 32 bits. The pan
// reads back from the sizes of the straight parts.
TEST(SwfSound, VolumeAndPanConvertAndReadBack) {
  const double nan = std::nan("");
  struct Case {
    const char* method;
    std::vector<Arg> args;
    Lines traces;  // getVolume, getPan, ll, rr
  };
  const Case cases[] = {
      {"setVolume", {}, {"0", "0", "100", "100"}},
      {"setVolume", {50.5}, {"50", "0", "100", "100"}},
      {"setVolume", {-999.0}, {"-999", "0", "100", "100"}},
      {"setVolume", {nan}, {"-2147483648", "0", "100", "100"}},
      {"setVolume", {2147483648.0}, {"-2147483648", "0", "100", "100"}},
      {"setPan", {-50.0}, {"100", "-50", "100", "50"}},
      {"setPan", {200.2}, {"100", "0", "-100", "100"}},
      {"setPan", {-3e9}, {"100", "2147483448", "100", "-2147483548"}},
      {"setTransform", {3e9, 100.0}, {"100", "-1294967196", "-1294967296", "100"}},
      {"setTransform", {-100.0, 50.0}, {"100", "0", "-100", "50"}},
      {"setTransform", {100.0, -150.0}, {"100", "50", "100", "-150"}},
      {"setTransform", {nan, 100.0}, {"100", "100", "0", "100"}},
  };
  for (const Case& c : cases) {
    Actions a;
    EmptyClip(a, "mc", 1);
    a.push("s").push("mc").getVariable().push(1).push("Sound").op(0x40).setVariable();
    if (std::string(c.method) == "setTransform") {
      a.push("ll");
      Push(a, c.args[0]).push("rr");
      Push(a, c.args[1]).push(2).op(kInitObject);
      a.push(1).push("s").getVariable().push("setTransform").op(kCallMethod).op(kPop);
    } else {
      Do(a, "s", c.method, c.args);
    }
    // Parts that are only inherited are not read.
    a.push("p").push("ll").push(7).push(1).op(kInitObject).setVariable();
    a.push("o").push(0).op(kInitObject).setVariable();
    Path(a, "o").push("__proto__").push("p").getVariable().op(kSetMember);
    a.push("o").getVariable().push(1).push("s").getVariable().push("setTransform");
    a.op(kCallMethod).op(kPop);
    Call(a, "s", "getVolume", {}).trace();
    Call(a, "s", "getPan", {}).trace();
    for (const char* f : {"ll", "rr"})
      Call(a, "s", "getTransform", {}).push(f).op(kGetMember).trace();
    EXPECT_EQ(TraceOf(a), c.traces) << c.method;
  }
}

// _xmouse and _ymouse: whole twips, through the clip's position moved to
// whole device pixels (half to even); a clip scaled to nothing reads the
// device pixels as twips. The pointer comes in the view's device pixels.
TEST(SwfInput, MousePositionsInAClipAreWholeTwips) {
  Actions a;
  EmptyClip(a, "fp", 1);
  Set(a, "fp", "_x", 125.5);
  Set(a, "fp", "_y", 20.25);
  EmptyClip(a, "zs", 2);
  Set(a, "zs", "_xscale", 0.0);
  // Scaled: the inverse matrix moves by whole twips before the pointer
  // goes through it (209.5 through the exact inverse).
  EmptyClip(a, "s42", 3);
  Set(a, "s42", "_x", 61.7);
  Set(a, "s42", "_xscale", 42.0);
  Actions moved;
  for (const char* p : {"fp._xmouse", "fp._ymouse", "zs._xmouse", "zs._ymouse", "s42._xmouse"})
    Trace(moved, p);
  a.push("fp").getVariable().push("onMouseMove").defineFunction("", {}, moved).op(kSetMember);
  const struct {
    int width, height;  // the view; 0 for none
    double scale, x, y;
    Lines traces;
  } kCases[] = {
      {0, 0, 1, 150, 40, {"24", "20", "7.5", "2", "209.55"}},
      // The same point on a view twice as large at 200 %: fp's 20.25 px
      // is 40.5 device pixels, taken as 40.
      {400, 300, 2, 300, 80, {"24.5", "20", "15", "4", "210.7"}},
      {400, 300, 1, 300, 80, {"24.5", "20", "15", "4", "210.7"}},
  };
  for (const auto& c : kCases) {
    MovieRun run(Drawn::Movie(a, 1));
    if (c.width) run.player.setViewSize(c.width, c.height, c.scale);
    run.frames(1);
    run.player.mouseMove(c.x, c.y);
    EXPECT_EQ(run.traces, c.traces) << c.width << "@" << c.scale;
  }
}

TEST(SwfInput, StartDragFollowsThePointerWithinItsBox) {
  Actions a;
  EmptyClip(a, "d", 1);
  Do(a, "d", "startDrag", {1.0});
  Drawn d(a);
  d.run.player.mouseMove(80, 70);
  MovieClip* clip = d.run.player.level(0)->childNamed("d", false)->asClip();
  EXPECT_DOUBLE_EQ(clip->matrix.tx, 80 * 20);
  EXPECT_DOUBLE_EQ(clip->matrix.ty, 70 * 20);
  // Taken at (5, 5) with the pointer at (0, 0), within 0..50 both ways:
  // the offset stays.
  Actions b;
  EmptyClip(b, "d", 1);
  Set(b, "d", "_x", 5.0);
  Set(b, "d", "_y", 5.0);
  Do(b, "d", "startDrag", {0.0, 0.0, 0.0, 50.0, 50.0});
  Drawn e(b);
  e.run.player.mouseMove(30, 20);
  clip = e.run.player.level(0)->childNamed("d", false)->asClip();
  EXPECT_DOUBLE_EQ(clip->matrix.tx, 35 * 20);
  EXPECT_DOUBLE_EQ(clip->matrix.ty, 25 * 20);
  e.run.player.mouseMove(190, 140);
  EXPECT_DOUBLE_EQ(clip->matrix.tx, 50 * 20);
  EXPECT_DOUBLE_EQ(clip->matrix.ty, 50 * 20);
  // _droptarget: the deepest clip drawn under the pointer, as a slash path.
  Actions c;
  EmptyClip(c, "t", 1);
  Do(c, "t", "beginFill", {0.0, 100.0});
  Rectangle(c, "t", 100, 0, 200, 150);
  Do(c, "t", "endFill");
  Do(c, "t", "createEmptyMovieClip", {"inner", 1.0});
  Do(c, "t.inner", "beginFill", {0.0, 100.0});
  Rectangle(c, "t.inner", 150, 0, 200, 50);
  Do(c, "t.inner", "endFill");
  EmptyClip(c, "d", 2);
  Do(c, "d", "beginFill", {0.0, 100.0});
  Rectangle(c, "d", -5, -5, 5, 5);
  Do(c, "d", "endFill");
  Do(c, "d", "startDrag", {1.0});
  Drawn f(c);
  MovieClip* dragged = f.run.player.level(0)->childNamed("d", false)->asClip();
  const std::pair<double, const char*> over[] = {{50, ""}, {120, "/t"}, {160, "/t/inner"}};
  for (const auto& [x, path] : over) {
    f.run.player.mouseMove(x, 20);
    EXPECT_EQ(dragged->dropTarget, path) << x;
  }
  f.run.player.stopDrag();
  f.run.player.mouseMove(50, 20);
  EXPECT_EQ(dragged->dropTarget, "/t/inner");  // kept from where it was dropped
}

// The StartDrag action takes its box off the stack for a constrain flag of
// 1 only; another leaves the box there and drags freely.
TEST(SwfInput, TheStartDragActionTakesItsBoxForAFlagOf1) {
  const std::pair<double, double> cases[] = {{1, 50}, {2, 80}, {0, 80}};
  for (const auto& [flag, x] : cases) {
    Actions a;
    EmptyClip(a, "d", 1);
    a.push(0).push(0).push(50).push(50).push(flag).push(1).push("d").op(0x27);
    Drawn d(a);
    d.run.player.mouseMove(80, 70);
    MovieClip* clip = d.run.player.level(0)->childNamed("d", false)->asClip();
    EXPECT_DOUBLE_EQ(clip->matrix.tx, x * 20) << flag;
  }
}

// Scale and rotation read back as a script set them (rotation within
// -180 .. 180), not as they come out of the matrix again; a matrix the
// timeline or a Transform sets is read as it is.
TEST(SwfClips, ScaleAndRotationReadBackAsSet) {
  struct Case {
    const char* property;
    double set;
    const char* read;
  } cases[] = {{"_rotation", 190, "-170"}, {"_rotation", -181, "179"}, {"_rotation", 540, "180"},
               {"_rotation", 98, "98"},    {"_xscale", 33.3, "33.3"},  {"_yscale", -20, "-20"}};
  for (const Case& c : cases) {
    Actions a;
    EmptyClip(a, "d", 1);
    Set(a, "d", "_xscale", 150.0);
    Set(a, "d", c.property, c.set);
    Trace(a, std::string("d.") + c.property);
    EXPECT_EQ(TraceOf(a), Lines{c.read}) << c.property << " = " << c.set;
  }
  Actions a;
  EmptyClip(a, "d", 1);
  Set(a, "d", "_rotation", 30.0);
  a.push("m");  // new flash.geom.Matrix(2, 0, 0, 1, 0, 0)
  a.push(0).push(0).push(1).push(0).push(0).push(2).push(6);
  Path(a, "flash.geom").push("Matrix").op(kNewMethod).op(kDefineLocal);
  Path(a, "d.transform").push("matrix").push("m").getVariable().op(kSetMember);
  Trace(a, "d._rotation");
  Trace(a, "d._xscale");
  EXPECT_EQ(TraceOf(a), (Lines{"0", "200"}));
}

// Init actions run when the timeline reaches their frame; a sprite placed
// by the timeline whose linkage name has a registered class is made as one,
// its constructor and initialize handler before the placing frame's
// actions.
TEST(SwfClips, InitActionsAtTheirFrameAndRegisteredClassesForPlacedClips) {
  swfw::Bytes tags;
  EmptySprite(tags, 1);
  swfw::Bytes exports;
  exports.u16(1);
  exports.u16(1);
  exports.str("Ball");
  swfw::Tag(tags, 56, exports.b);
  swfw::DoAction(tags, Actions().push("frame 1").trace());
  swfw::ShowFrame(tags);
  // Frame 2: the class, registered in the sprite's init actions.
  Actions ctor;
  ctor.push("made ").push("this").getVariable().push("_name").op(kGetMember).op(0x47).trace();
  Actions hello;
  hello.push("hello from ").push("this").getVariable().push("_name").op(kGetMember).op(0x47);
  hello.trace();
  Actions init;
  init.push("init").trace();
  init.push("Ball").defineFunction("", {}, ctor).setVariable();
  Path(init, "Ball").push("prototype").push(0).push("Object").op(0x40).op(kSetMember);
  Path(init, "Ball.prototype").push("hello").defineFunction("", {}, hello).op(kSetMember);
  init.push("Ball").getVariable().push("Ball").push(2).push("Object").getVariable();
  init.push("registerClass").op(kCallMethod).op(kPop);
  swfw::Bytes initTag;
  initTag.u16(1);
  initTag.add(init.bytes());
  swfw::Tag(tags, 59, initTag.b);
  swfw::Place p;
  p.id = 1;
  p.name = "b";
  p.clipActions = {{kEventInitialize, Actions().push("initialize").trace().bytes()},
                   {kEventLoad, Actions().push("load").trace().bytes()}};
  swfw::PlaceObject(tags, p);
  Actions frame2;
  frame2.push("frame 2").trace();
  Do(frame2, "b", "hello");
  swfw::DoAction(tags, frame2);
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().stop());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  run.frames(3);
  // The initialize handler and the constructor come first, then the tags
  // in their order: b's load before the frame's actions that follow it.
  EXPECT_EQ(run.traces,
            (Lines{"frame 1", "init", "initialize", "made b", "load", "frame 2", "hello from b"}));
}

TEST(SwfClips, InitializeThenConstructThenTheTagsInOrderForTheEventsDeclared) {
  swfw::Bytes inner;
  Actions frame1;
  frame1.push("this").getVariable().push("_name").op(kGetMember).push(" frame 1").op(0x47).trace();
  swfw::DoAction(inner, frame1);
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  swfw::DoAction(tags, Actions().push("root").trace());
  // Each clip's record declares the union of its events: all of them, the
  // initialize event alone, none; a clip answers the declared ones only.
  const std::pair<const char*, int64_t> clips[] = {
      {"all", -1}, {"init", kEventInitialize}, {"none", 0}};
  uint16_t depth = 1;
  for (const auto& c : clips) {
    auto says = [&](const std::string& what) {
      return Actions().push(std::string(c.first) + " " + what).trace().bytes();
    };
    swfw::Place p;
    p.id = 1;
    p.depth = depth++;
    p.name = c.first;
    p.clipActions = {{kEventInitialize | kEventConstruct, says("A")},
                     {kEventInitialize, says("B")},
                     {kEventConstruct, says("C")},
                     {kEventLoad, says("L")}};
    p.clipEventsAll = c.second;
    swfw::PlaceObject(tags, p);
  }
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"all A", "all B", "init A", "init B",  // initialize
                               "all A", "all C",                      // construct
                               "root", "all L", "all frame 1", "init frame 1", "none frame 1"}));
}

TEST(SwfClips, ScriptDepthsWrapExportsComeWithTheirFrameAndTheRootLoadsLast) {
  swfw::Bytes inner;
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  // Frame 1: a clip at depth 0, then another at 2^32, which wraps onto it;
  // attachMovie at the highest depth and one past it; a name exported in
  // frame 2 is not there yet.
  Actions one;
  one.push("_root").getVariable().push("onLoad");
  one.defineFunction("", {}, Actions().push("root load").trace()).op(kSetMember);
  EmptyClip(one, "a", 0);
  EmptyClip(one, "b", 4294967296.0);
  Call(one, "this", "getInstanceAtDepth", {0.0}).push("_name").op(kGetMember).trace();
  Trace(one, "a");
  Call(one, "this", "attachMovie", {"Late", "late1", 1.0}).trace();
  swfw::DoAction(tags, one);
  swfw::ShowFrame(tags);
  swfw::Bytes exports;
  exports.u16(1);
  exports.u16(1);
  exports.str("Late");
  swfw::Tag(tags, 56, exports.b);
  Actions two;
  Call(two, "this", "attachMovie", {"Late", "top", 2130690044.0}).trace();
  Call(two, "this", "attachMovie", {"Late", "over", 2130690045.0}).trace();
  Call(two, "this", "attachMovie", {"Late", "late2", 1.0}).trace();
  two.stop();
  swfw::DoAction(tags, two);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"b", "undefined", "undefined", "root load", "_level0.top",
                               "undefined", "_level0.late2"}));
}

TEST(SwfClips, AClipActionRecordCutShortKeepsTheHandlersBeforeTheCut) {
  swfw::Bytes inner;
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  std::vector<uint8_t> code = Actions().push("loaded").trace().bytes();
  swfw::Bytes place;
  place.u8(0x82);  // clip actions, character
  place.u16(1);
  place.u16(1);
  place.u16(0);
  place.u32(kEventLoad);
  place.u32(kEventLoad);
  place.u32(static_cast<uint32_t>(code.size()));
  place.add(code);
  place.u16(0);  // three bytes of the four that end the list
  place.u8(0);
  swfw::Tag(tags, 26, place.b);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"loaded"}));
}

TEST(SwfClips, AMovieClipLoaderTellsItsListenersAndEmptyBoundsWidenFromVersion8) {
  // The child (version 8) measures itself: the value before its call,
  // which widens the empty bounds from then on.
  Actions child;
  child.push("child").trace();
  child.push("this").getVariable().push(1).push("this").getVariable().push("getBounds");
  child.op(kCallMethod).push("xMin").op(kGetMember).trace();
  swfw::Bytes childTags;
  swfw::DoAction(childTags, child);
  swfw::ShowFrame(childTags);
  std::vector<uint8_t> childMovie = MakeMovie(childTags, 1, 8);
  Actions a;
  EmptyClip(a, "mc", 1);
  EmptyClip(a, "other", 2);
  Call(a, "mc", "getBounds", {}).push("xMin").op(kGetMember).trace();
  a.push("l").push(0).push("MovieClipLoader").op(0x40).setVariable();
  auto on = [&](const std::string& event, Actions body) {
    Path(a, "l").push(event).defineFunction("", {"t", "e"}, body).op(kSetMember);
  };
  on("onLoadStart", Actions().push("start").trace());
  on("onLoadComplete", Actions().push("complete").trace());
  Actions init;
  init.push("init ").push("t").getVariable().op(0x47).trace();
  Call(init, "mc", "getBounds", {}).push("xMin").op(kGetMember).trace();
  on("onLoadInit", init);
  on("onLoadError", Actions().push("error ").push("e").getVariable().op(0x47).trace());
  Do(a, "l", "loadClip", {"child.swf", "mc"});
  Do(a, "l", "loadClip", {"missing.swf", "_root.other"});
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2, 7));
  run.player.loader = [&](const std::string& url, const std::string&) {
    if (url != "child.swf") throw SwfError("no such file");
    return LoadedMovie{childMovie, url};
  };
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"6710886.35", "start", "complete", "error URLNotFound", "child",
                               "6710886.35", "init _level0.mc", "6710886.4"}));
}

// A one-frame movie of these actions, for the movies a test loads.
std::vector<uint8_t> OneFrame(const Actions& a, int version) {
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  return MakeMovie(tags, 1, version);
}

TEST(SwfClips, AClipLoadedIntoHearsItsLoadFirstAndKeepsItsEventsAndPlace) {
  swfw::Bytes tags;
  EmptySprite(tags, 1);
  swfw::Place p;
  p.id = 1;
  p.name = "holder";
  p.clipActions = {{kEventLoad, Actions().push("load").trace().bytes()},
                   {kEventEnterFrame, Actions().push("tick").trace().bytes()}};
  swfw::PlaceObject(tags, p);
  swfw::ShowFrame(tags);
  Actions load;
  Do(load, "holder", "loadMovie", {"child.swf"});
  swfw::DoAction(tags, load);
  swfw::ShowFrame(tags);
  // Back to frame 1: the same placement finds the loaded clip again.
  swfw::DoAction(tags, Actions().push("back").trace().gotoFrame(0));
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  std::vector<uint8_t> child = OneFrame(Actions().push("child").trace(), 8);
  run.player.loader = [&](const std::string& url, const std::string&) {
    return LoadedMovie{child, url};
  };
  run.frames(4);
  EXPECT_EQ(run.traces, (Lines{"load", "tick", "load", "tick", "child", "back", "tick"}));
}

TEST(SwfClips, ImportedMoviesRunTheirInitActionsOnTheImportingClip) {
  auto initAction = [](swfw::Bytes& tags, uint16_t id, const Actions& a) {
    swfw::Bytes body;
    body.u16(id);
    body.add(a.bytes());
    swfw::Tag(tags, 59, body.b);
  };
  auto import = [](swfw::Bytes& tags, const std::string& url) {
    swfw::Bytes body;  // ImportAssets2: url, two reserved bytes, no names
    body.str(url);
    body.u8(1);
    body.u8(0);
    body.u16(0);
    swfw::Tag(tags, 71, body.b);
  };
  swfw::Bytes assets, sprite;
  swfw::ShowFrame(sprite);
  swfw::DefineSprite(assets, 1, 1, sprite.b);
  swfw::DefineSprite(assets, 2, 1, sprite.b);
  initAction(assets, 1, Actions().push("assets 1 ").push("this").getVariable().op(0x47).trace());
  initAction(assets, 2, Actions().push("assets 2").trace());
  swfw::ShowFrame(assets);
  std::vector<uint8_t> assetsMovie = MakeMovie(assets, 1);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, sprite.b);
  initAction(tags, 1, Actions().push("own").trace());
  import(tags, "assets.swf");
  import(tags, "missing.swf");
  swfw::DoAction(tags, Actions().push("frame").trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  std::vector<std::string> asked;
  run.player.loader = [&](const std::string& url, const std::string&) {
    asked.push_back(url);
    if (url != "assets.swf") throw SwfError("no such file");
    return LoadedMovie{assetsMovie, url};
  };
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"own", "assets 1 _level0", "assets 2", "frame"}));
  EXPECT_EQ(asked, (Lines{"assets.swf", "missing.swf"}));
  ASSERT_FALSE(run.player.warnings().empty());
  EXPECT_NE(run.player.warnings().back().find("missing.swf"), std::string::npos);
}

// A function keeps the version of the movie that defined it, but called
// plainly from a version 5 script it runs on that script's clip.
TEST(SwfClips, CallsAcrossMovieVersions) {
  // f traces what `this` is, its clip and the child's variable foo.
  auto report = [](Actions& f, bool thisInRegister) {
    if (thisInRegister)
      f.pushRegister(1);
    else
      f.push("this").getVariable();
    f.op(0x44).trace();                    // typeof
    f.push("").push(11).op(0x22).trace();  // _target
    f.push("foo").getVariable().trace();
  };
  struct Case {
    int root, child;
    Lines expected;
  };
  const Case cases[] = {
      // Version 5 calls version 5 plainly: the function's own clip.
      {5, 5, {"movieclip", "/clip", "child foo", "object", "/clip", "child foo"}},
      // A version 6 function called plainly from version 5 runs on the
      // caller's clip, as the caller's own functions do.
      {5, 6, {"movieclip", "/clip", "child foo", "object", "/", "undefined"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.root) + " calls " + std::to_string(c.child));
    Actions f;
    report(f, c.child >= 6);
    Actions child;
    child.push("foo").push("child foo").op(kDefineLocal);
    if (c.child >= 6)
      child.defineFunction2("f", {}, 2, 0x0029, f);
    else
      child.defineFunction("f", {}, f);
    child.push(0).push("_root").getVariable().push("onLoaded").op(kCallMethod).op(kPop);
    Actions onLoaded;
    Do(onLoaded, "clip", "f");
    onLoaded.push("g");
    Path(onLoaded, "clip.f").op(kDefineLocal);
    onLoaded.push(0).push("g").op(0x3D).op(kPop);  // var g = clip.f; g()
    Actions root;
    root.defineFunction("onLoaded", {}, onLoaded);
    Do(root, "clip", "loadMovie", {"child.swf"});
    swfw::Bytes tags, sprite;
    swfw::ShowFrame(sprite);
    swfw::DefineSprite(tags, 1, 1, sprite.b);
    swfw::Place p;
    p.id = 1;
    p.name = "clip";
    swfw::PlaceObject(tags, p);
    swfw::DoAction(tags, root);
    swfw::ShowFrame(tags);
    swfw::ShowFrame(tags);
    MovieRun run(MakeMovie(tags, 2, c.root));
    std::vector<uint8_t> childMovie = OneFrame(child, c.child);
    run.player.loader = [&](const std::string& url, const std::string&) {
      return LoadedMovie{childMovie, url};
    };
    run.frames(2);
    EXPECT_EQ(run.traces, c.expected);
  }
}

// Movies up to version 6 share one registry of classes and those after
// another; case counts only in the later one, and buttons take none.
TEST(SwfClips, RegisteredClassesBelongToTheirVersionsRegistry) {
  auto exportAs = [](swfw::Bytes& tags, uint16_t id, const std::string& name) {
    swfw::Bytes b;
    b.u16(1);
    b.u16(id);
    b.str(name);
    swfw::Tag(tags, 56, b.b);
  };
  auto registerClass = [](Actions& a, const std::string& cls, const std::string& name) {
    a.push(cls).getVariable().push(name).push(2).push("Object").getVariable();
    a.push("registerClass").op(kCallMethod).op(kPop);
  };
  auto attach = [](Actions& a, const std::string& name, double depth) {
    Do(a, "this", "attachMovie", {name, name + "1", depth});
  };
  swfw::Bytes sprite;
  swfw::ShowFrame(sprite);
  // The version 6 child: "BALL" is its "Ball"; its "box" is not the root's.
  swfw::Bytes six;
  swfw::DefineSprite(six, 1, 1, sprite.b);
  exportAs(six, 1, "Ball");
  Actions sixActions;
  sixActions.defineFunction("C", {}, Actions().push("C").trace());
  registerClass(sixActions, "C", "BALL");
  registerClass(sixActions, "C", "box");
  attach(sixActions, "Ball", 1);
  swfw::DoAction(six, sixActions);
  swfw::ShowFrame(six);
  std::vector<uint8_t> sixMovie = MakeMovie(six, 1, 6);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, sprite.b);
  exportAs(tags, 1, "box");
  swfw::Tag(tags, 34, swfw::ButtonBody(2, 2, {}));
  exportAs(tags, 2, "btn");
  swfw::DefineSprite(tags, 3, 1, sprite.b);
  exportAs(tags, 3, "Pad");
  Actions a;
  a.defineFunction("A", {}, Actions().push("A").trace());
  a.defineFunction("P", {}, Actions().push("P").trace());
  registerClass(a, "A", "box");
  registerClass(a, "A", "btn");
  registerClass(a, "P", "pad");
  EmptyClip(a, "kid", 10);
  Do(a, "kid", "loadMovie", {"six.swf"});
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  Actions later;
  later.push("root").trace();
  attach(later, "box", 1);
  attach(later, "btn", 2);
  attach(later, "Pad", 3);
  swfw::DoAction(tags, later);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3, 7));
  run.player.loader = [&](const std::string& url, const std::string&) {
    return LoadedMovie{sixMovie, url};
  };
  run.frames(3);
  EXPECT_EQ(run.traces, (Lines{"C", "root", "A"}));
}

TEST(SwfGeom, TransformsComposeInFixedPointAndNeedAClip) {
  auto colorTransform = [](Actions& a, const std::vector<double>& v) {
    for (auto it = v.rbegin(); it != v.rend(); ++it) a.push(*it);
    a.push(static_cast<int>(v.size()));
    Path(a, "flash.geom").push("ColorTransform").op(kNewMethod);
  };
  Actions a;
  EmptyClip(a, "a", 1);
  Do(a, "a", "createEmptyMovieClip", {"b", 1.0});
  Path(a, "a.transform").push("colorTransform");
  colorTransform(a, {1, 1, 127.5, 1, 0, 0, 0, 0});
  a.op(kSetMember);
  Path(a, "a.b.transform").push("colorTransform");
  colorTransform(a, {1, 1, 1, 1, 0, 0, -523, 0});
  a.op(kSetMember);
  // 127.5 x -523 is -66682.5, which wraps to -1147 in 16 bits.
  Trace(a, "a.b.transform.concatenatedColorTransform");
  Do(a, "a.b", "beginFill", {double(0xFF0000)});
  Rectangle(a, "a.b", 0, 0, 10, 10);
  Do(a, "a.b", "endFill");
  Set(a, "a", "_x", 20.0);
  Set(a, "a", "_xscale", 200.0);
  Trace(a, "a.b.transform.pixelBounds");
  for (bool withClip : {false, true}) {
    if (withClip) Path(a, "a");
    a.push(withClip ? 1 : 0);
    Path(a, "flash.geom").push("Transform").op(kNewMethod).op(0x44).trace();
  }
  EXPECT_EQ(TraceOf(a),
            (Lines{"(redMultiplier=1, greenMultiplier=1, blueMultiplier=127.5, alphaMultiplier=1, "
                   "redOffset=0, greenOffset=0, blueOffset=-1147, alphaOffset=0)",
                   "(x=20, y=0, w=20, h=10)", "undefined", "object"}));
}

TEST(SwfClips, ABitmapThatCannotBeReadIsStillPlacedAndShowsNothing) {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::Tag(tags, 21, swfw::JpegBody(1, {0xFF, 0xD8, 0x01, 0x02}));  // DefineBitsJPEG2
  swfw::Place p;
  p.id = 1;
  p.name = "img";
  swfw::PlaceObject(tags, p);
  swfw::DoAction(tags, Actions().push("img").getVariable().trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  // A named character that is no clip stands for its parent.
  EXPECT_EQ(run.traces, (Lines{"_level0"}));
  Bitmap image{200, 150, PixelFormat::Bgra32};
  run.player.render(image);
  EXPECT_TRUE(Same(At(image, 5, 5), kWhite));
}

// The stage runs from (-100, -100) to (100, 100) px.
std::vector<uint8_t> CenteredMovie(const Actions& a, int version) {
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  return swfw::Movie(version, Rect{-2000, 2000, -2000, 2000}, 12, 1, tags.b);
}

TEST(SwfClips, ScriptTextFieldsHaveTheirBoxAndDuplicateAsTextFields) {
  for (int version : {7, 8}) {
    SCOPED_TRACE(version);
    Actions a;
    a.push("r");
    Call(a, "this", "createTextField", {"t", 5.0, -50.0, -40.0, 20.0, 10.0}).op(kDefineLocal);
    a.push("r").getVariable().op(0x44).trace();  // typeof
    for (const char* p : {"_x", "_y", "_width", "_height"}) Trace(a, std::string("t.") + p);
    a.push("t").push("u").push(16390).op(0x24);  // duplicateMovieClip(t, "u", 6)
    Trace(a, "u._width");
    a.push("u").getVariable().push("TextField").getVariable().op(0x54).trace();  // instanceof
    // The root's shape test finds the box.
    Call(a, "_root", "hitTest", {-45.0, -35.0, 1.0}).trace();
    Call(a, "_root", "hitTest", {0.0, 0.0, 1.0}).trace();
    MovieRun run(CenteredMovie(a, version));
    run.frames(1);
    EXPECT_EQ(run.traces, (Lines{version >= 8 ? "object" : "undefined", "-50", "-40", "20", "10",
                                 "20", "true", "true", "false"}));
  }
}

TEST(SwfInput, BeforeAFrameIsDrawnThePointerCountsFromTheStageCorner) {
  Actions a;
  EmptyClip(a, "s", 1);
  Do(a, "s", "beginFill", {0.0});
  Rectangle(a, "s", 50, 0, 60, 10);
  Do(a, "s", "endFill");
  a.push("s").getVariable().push("onPress");
  a.defineFunction("", {}, Actions().push("pressed").trace()).op(kSetMember);
  MovieRun run(CenteredMovie(a, 8));
  run.frames(1);
  run.player.mouseMove(155, 105);  // (55, 5) on the stage
  run.player.mouseButton(true);
  run.player.mouseButton(false);
  EXPECT_EQ(run.traces, (Lines{"pressed"}));
}

TEST(SwfClips, ARemovedClipWithAnUnloadHandlerStaysBelowUntilTheNextFrame) {
  Actions a;
  EmptyClip(a, "a", 0);
  EmptyClip(a, "b", 1);
  EmptyClip(a, "c", 2130690032.0);
  Path(a, "a").push("onUnload");
  a.defineFunction("", {}, Actions().push("unload").trace()).op(kSetMember);
  for (const char* name : {"a", "b", "c"}) Do(a, name, "removeMovieClip");
  Trace(a, "a");
  Call(a, "a", "getDepth", {}).trace();
  Trace(a, "b");
  Trace(a, "c");  // too deep to be removed
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  Actions two;
  Trace(two, "a");
  two.stop();
  swfw::DoAction(tags, two);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(2);
  EXPECT_EQ(run.traces,
            (Lines{"_level0.a", "-32769", "undefined", "_level0.c", "unload", "undefined"}));
}

TEST(SwfClips, AFunctionOfARemovedClipRunsOnTheClipAtItsPathOrOnItsThis) {
  Actions a;
  EmptyClip(a, "a", 1);
  EmptyClip(a, "b", 2);
  a.setTarget("a");
  Actions body;
  body.push("").push(11).op(0x22).trace();  // _target
  a.push("_global").getVariable().push("f").defineFunction("", {}, body).op(kSetMember);
  a.setTarget("");
  Set(a, "b", "g", 0.0);
  Path(a, "b").push("g").push("f").getVariable().op(kSetMember);
  auto callF = [&] { a.push(0).push("f").op(0x3D).op(kPop); };
  callF();
  Do(a, "a", "removeMovieClip");
  callF();          // nothing at its path: the caller's timeline
  Do(a, "b", "g");  // called on a clip: that clip
  EmptyClip(a, "a", 3);
  callF();  // a clip at its path again
  // A clip's _global, and its prototype.
  a.push("this").getVariable().push("_global").op(kGetMember).push("_global").getVariable();
  a.op(0x66).trace();
  Path(a, "a.__proto__").push("MovieClip").getVariable().push("prototype").op(kGetMember);
  a.op(0x66).trace();
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"/a", "/", "/b", "/a", "true", "true"}));
}

TEST(SwfClips, ClipsAtTheSamePathAreTheSameToScripts) {
  Actions a;
  EmptyClip(a, "twin", 1);
  EmptyClip(a, "twin", 2);
  EmptyClip(a, "other", 3);
  for (double other : {2.0, 3.0}) {
    Call(a, "this", "getInstanceAtDepth", {1.0});
    Call(a, "this", "getInstanceAtDepth", {other});
    a.op(0x66).trace();
  }
  EXPECT_EQ(fixtures::TraceOf(a), (Lines{"true", "false"}));
}

TEST(SwfClips, BytesCountedPerTimelineAndAClassClipKnowsItsConstructor) {
  swfw::Bytes inner;
  swfw::ShowFrame(inner);  // 2 bytes, and the End tag 2 more
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  swfw::Bytes exports;
  exports.u16(1);
  exports.u16(1);
  exports.str("Ball");
  swfw::Tag(tags, 56, exports.b);
  Actions a;
  a.defineFunction("Ball", {}, Actions());
  a.push("Ball").getVariable().push("MovieClip").getVariable().op(0x69);  // extends
  a.push("Ball").getVariable().push("Ball").push(2).push("Object").getVariable();
  a.push("registerClass").op(kCallMethod).op(kPop);
  Do(a, "this", "attachMovie", {"Ball", "b", 1.0});
  EmptyClip(a, "e", 2);
  for (const char* clip : {"b", "e"}) Call(a, clip, "getBytesTotal", {}).trace();
  Path(a, "b.__constructor__").push("Ball").getVariable().op(0x66).trace();
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  std::vector<uint8_t> movie = MakeMovie(tags, 1);
  MovieRun run(movie);
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"4", "0", "true"}));
}

TEST(SwfClips, OnConstructRunsAtOnceAndAnUncaughtThrowIsReported) {
  // MovieClip.prototype.onConstruct = function() { trace(this._name); throw "oops"; }
  Actions ctor;
  ctor.push("this").getVariable().push("_name").op(kGetMember).trace();
  ctor.push("oops").op(0x2A);
  Actions a;
  Path(a, "MovieClip.prototype").push("onConstruct").defineFunction("", {}, ctor);
  a.op(kSetMember);
  EmptyClip(a, "made", 1);
  a.push("after").trace();
  a.push("again").op(0x2A);
  a.push("never").trace();
  EXPECT_EQ(fixtures::TraceOf(a), (Lines{"made", "Warning: Uncaught exception, oops", "after",
                                         "Warning: Uncaught exception, again"}));
}

TEST(SwfClips, LockRootMakesAClipTheRootOfItsSubtree) {
  Actions a;
  EmptyClip(a, "outer", 1);
  Do(a, "outer", "createEmptyMovieClip", {"inner", 1.0});
  Trace(a, "outer._lockroot");
  Trace(a, "outer.inner._root");
  Set(a, "outer", "_lockroot", 1.0);
  Trace(a, "outer._lockroot");
  Trace(a, "outer.inner._root");
  Trace(a, "outer._root");
  Trace(a, "_root");
  EXPECT_EQ(fixtures::TraceOf(a),
            (Lines{"false", "_level0", "true", "_level0.outer", "_level0.outer", "_level0"}));
}

TEST(SwfClips, PositionsAreWholeTwipsAndSoundMethodsNeedASound) {
  Actions a;
  EmptyClip(a, "c", 1);
  Set(a, "c", "_x", 5.52);
  Set(a, "c", "_y", -5.52);
  Trace(a, "c._x");
  Trace(a, "c._y");
  // Sound.prototype.getVolume.call({})
  a.push(0).push(0).op(kInitObject).push(1);
  Path(a, "Sound.prototype.getVolume").push("call").op(kCallMethod).trace();
  EXPECT_EQ(fixtures::TraceOf(a), (Lines{"5.5", "-5.5", "undefined"}));
}

TEST(SwfClips, AScriptWhoseTargetOrClipLeavesTheStage) {
  Actions script;  // the frame script of clip "s"
  script.push("x").push("mine").setVariable();
  script.setTarget("/t");
  script.push("x").push("t's").setVariable();
  script.push("x").getVariable().trace();
  Do(script, "_root.t", "removeMovieClip");
  script.push("x").getVariable().trace();     // the target went: names are s's again
  script.push("this").getVariable().trace();  // under tellTarget, still s
  script.setTarget("");
  Do(script, "this", "removeMovieClip");  // s itself: the script ends here
  script.push("never").trace();
  swfw::Bytes inner;
  swfw::DoAction(inner, script);
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  swfw::Bytes exports;
  exports.u16(1);
  exports.u16(1);
  exports.str("S");
  swfw::Tag(tags, 56, exports.b);
  Actions a;
  EmptyClip(a, "t", 1);
  Do(a, "this", "attachMovie", {"S", "s", 2.0});
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"t's", "mine", "_level0.s"}));
}

TEST(SwfClips, DuplicatesTakeAnInitObjectAndTheActionCountsDepthsFromTheTimeline) {
  swfw::Bytes inner;
  swfw::ShowFrame(inner);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 1, inner.b);
  swfw::Place p;
  p.id = 1;
  p.name = "src";
  swfw::PlaceObject(tags, p);
  Actions a;
  // src.duplicateMovieClip("copy", 5, {tag: "given"})
  a.push("tag").push("given").push(1).op(kInitObject).push(5).push("copy").push(3);
  Path(a, "src").push("duplicateMovieClip").op(kCallMethod).trace();
  Trace(a, "copy.tag");
  Call(a, "copy", "getDepth", {}).trace();
  // The action's depth 16390 is depth 6; the highest depth is 2130706428.
  const std::pair<const char*, double> dups[] = {
      {"d1", 16390.0}, {"d2", 2130706428.0}, {"d3", 2130706429.0}};
  for (const auto& d : dups) {
    a.push("src").push(d.first).push(d.second).op(0x24);
    Call(a, d.first, "getDepth", {}).trace();
  }
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"_level0.copy", "given", "5", "6", "2130690044", "undefined"}));
}

TEST(SwfClips, ALevelReplacedWhileItsClipUnloadsLetsThatClipGo) {
  Actions child;
  EmptyClip(child, "k", 1);
  Path(child, "k").push("onUnload");
  child.defineFunction("", {}, Actions().push("gone").trace()).op(kSetMember);
  swfw::Bytes childTags;
  swfw::DoAction(childTags, child);
  swfw::ShowFrame(childTags);
  std::vector<uint8_t> childMovie = MakeMovie(childTags, 1);
  swfw::Bytes tags;
  for (int i = 0; i < 2; ++i) {
    swfw::DoAction(tags, Actions().getUrl("c.swf", "_level1"));
    swfw::ShowFrame(tags);
  }
  swfw::DoAction(tags, Actions().stop());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3));
  run.player.loader = [&](const std::string& url, const std::string&) {
    return LoadedMovie{childMovie, url};
  };
  // The second load ends frame 2 and queues the unload for frame 3; a
  // collection between them keeps the clip and its handler.
  run.frames(2);
  run.player.collectGarbage();
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"gone"}));
}

// Handlers that run every frame make objects on every call; those no
// script reaches are freed between frames, and what a closure, a variable
// or a shared register holds stays.
TEST(SwfHeap, HandlersEveryFrameDoNotFillTheHeap) {
  Actions a;
  a.push("box").push(0).push("Object").op(0x40).setVariable();
  Set(a, "box", "n", 0.0);
  Actions bump;
  bump.push("t").push(0).push("Object").op(0x40).op(kDefineLocal);
  Path(bump, "box").push("n");
  Path(bump, "box.n").push(1).op(0x47).op(kSetMember);
  a.defineFunction("bump", {}, bump);
  Actions inner;
  inner.push("c").push("c").getVariable().push(1).op(0x47).setVariable();
  inner.push("c").getVariable().op(0x3E);
  Actions counter;
  counter.push("c").push(0).op(kDefineLocal).defineFunction("", {}, inner).op(0x3E);
  a.defineFunction("makeCounter", {}, counter);
  a.push("keep").push(0).push("makeCounter").op(0x3D).setVariable();
  // An object only a shared register holds.
  a.push(0).push("Object").op(0x40).storeRegister(1).op(kPop);
  a.pushRegister(1).push("n").push(7).op(kSetMember);
  for (int i = 0; i < 50; ++i) {
    std::string name = "c" + std::to_string(i);
    EmptyClip(a, name, i);
    a.push(name).getVariable().push("onEnterFrame").push("bump").getVariable().op(kSetMember);
  }
  Actions tick;
  tick.push("last").push(0).push("keep").op(0x3D).setVariable();
  tick.push("kept").pushRegister(1).push("n").op(kGetMember).setVariable();
  a.push("this").getVariable().push("onEnterFrame").defineFunction("", {}, tick).op(kSetMember);
  Drawn d(a);
  for (int f = 1; f < 2000; ++f) d.run.player.advance();
  EXPECT_EQ(d.run.player.getVariable("box.n"), "99950");
  EXPECT_EQ(d.run.player.getVariable("last"), "1999");
  EXPECT_EQ(d.run.player.getVariable("kept"), "7");
  // Three objects a call, 100,000 calls: without collecting, 300,000.
  EXPECT_LT(d.run.player.objectCount(), 60000u);
  EXPECT_TRUE(d.run.player.warnings().empty());
}

// Edit text fields and videos the timeline places are objects of their
// own: found by name and by depth, with the automatic instance names (a
// text field takes one, a video does not), and typeof "object".
TEST(SwfClips, PlacedTextFieldsAndVideosAreObjects) {
  swfw::Bytes tags;
  EmptySprite(tags, 1);
  swfw::Bytes text;  // DefineEditText: id, bounds, no flags, no variable
  text.u16(2);
  swfw::Bits bounds;
  swfw::PutRect(bounds, Rect{0, 2000, 0, 400});
  text.add(bounds.b);
  text.u16(0);
  text.str("");
  swfw::Tag(tags, 37, text.b);
  swfw::Bytes video;  // DefineVideoStream: id, frames, 32 x 24, flags, codec
  for (uint32_t v : {3u, 10u, 32u, 24u}) video.u16(v);
  video.u8(0);
  video.u8(2);
  swfw::Tag(tags, 60, video.b);
  for (auto [depth, id, name] : {std::tuple<int, int, std::string>{1, 1, ""},
                                 {2, 2, ""},
                                 {3, 3, "vid"},
                                 {4, 3, ""},
                                 {5, 2, "field"}}) {
    swfw::Place p;
    p.depth = static_cast<uint16_t>(depth);
    p.id = id;
    p.name = name;
    swfw::PlaceObject(tags, p);
  }
  Actions a;
  Call(a, "_root", "getInstanceAtDepth", {-16382.0}).trace();
  a.push(0);
  Call(a, "_root", "getInstanceAtDepth", {-16382.0}).push("getDepth").op(kCallMethod).trace();
  Call(a, "_root", "getInstanceAtDepth", {-16382.0}).op(0x44).trace();  // typeof
  Trace(a, "_root.vid");
  Trace(a, "vid._name");
  Path(a, "vid").op(0x44).trace();
  Trace(a, "field");
  Trace(a, "field._x");
  Trace(a, "instance1");
  Path(a, "_root.instance1").op(0x44).trace();
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"_level0.instance2", "-16382", "object", "_level0.vid", "vid",
                               "object", "_level0.field", "0", "_level0.instance1", "movieclip"}));
}

// A removed clip's children get their unload handlers before it does,
// and in them `this` still has the path it had.
TEST(SwfClips, RemovingAClipUnloadsItsChildrenFirstWithTheirPaths) {
  Actions unload;
  unload.push("unload ").push("this").getVariable().op(0x47).trace();
  Actions a;
  EmptyClip(a, "outer", 1);
  Do(a, "outer", "createEmptyMovieClip", {std::string("inner"), 1.0});
  Do(a, "outer.inner", "createEmptyMovieClip", {std::string("deepest"), 1.0});
  for (const char* c : {"outer", "outer.inner", "outer.inner.deepest"})
    Path(a, c).push("onUnload").defineFunction("", {}, unload).op(kSetMember);
  Do(a, "outer", "removeMovieClip");
  a.push("removed").trace();
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"removed", "unload _level0.outer.inner.deepest",
                               "unload _level0.outer.inner", "unload _level0.outer"}));
}

// A clip plays the frames its ShowFrame tags make, whatever its header
// says; on the last it stops, running once the tags that follow that
// ShowFrame, and it loops only when it has two frames or more and an End
// tag. Clips run most recently made first, their parent after them; the
// first frame of a clip the timeline places runs where its tag stands among
// the frame's actions.
TEST(SwfClips, SpritesLoopByTheirShowFramesAndEndTag) {
  auto frame = [](int n) {
    swfw::Bytes b;
    swfw::DoAction(b, Actions().push("s" + std::to_string(n)).trace());
    return b;
  };
  struct Case {
    const char* what;
    uint16_t declared;
    std::vector<bool> showAfter;  // a DoAction per entry, then a ShowFrame or not
    bool end;
    Lines traces;
  };
  const Case cases[] = {
      {"two frames, declared one, End", 1, {true, true}, true, {"s1", "s2", "s1", "s2"}},
      {"two frames, no End", 2, {true, true}, false, {"s1", "s2"}},
      {"one frame and a trailing action", 3, {true, false}, true, {"s1", "s2"}},
      {"one frame, declared two", 2, {true}, true, {"s1"}},
      {"no ShowFrame", 2, {false}, true, {"s1"}},
  };
  for (const Case& c : cases) {
    swfw::Bytes body;
    body.u16(1);
    body.u16(c.declared);
    for (std::size_t i = 0; i < c.showAfter.size(); ++i) {
      body.add(frame(static_cast<int>(i + 1)).b);
      if (c.showAfter[i]) swfw::ShowFrame(body);
    }
    if (c.end) body.u16(0);
    swfw::Bytes tags;
    swfw::Tag(tags, 39, body.b, true);
    swfw::Place p;
    p.id = 1;
    swfw::PlaceObject(tags, p);
    for (int f = 1; f <= 4; ++f) swfw::ShowFrame(tags);
    MovieRun run(MakeMovie(tags, 4));
    run.frames(4);
    EXPECT_EQ(run.traces, c.traces) << c.what;
  }

  swfw::Bytes tags;
  swfw::DoAction(tags, Actions().push("root 0").trace());
  for (uint16_t id : {1, 2}) {
    swfw::Bytes sprite;
    for (int f = 1; f <= 2; ++f) {
      swfw::DoAction(sprite, Actions().push(std::to_string(id) + "." + std::to_string(f)).trace());
      swfw::ShowFrame(sprite);
    }
    swfw::DefineSprite(tags, id, 2, sprite.b);
    swfw::Place p;
    p.id = id;
    p.depth = id;
    swfw::PlaceObject(tags, p);
  }
  swfw::DoAction(tags, Actions().push("root 1").trace());
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().push("root 2").trace().stop());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2));
  run.frames(2);
  // The sprites are placed between the root's two actions and run their
  // first frames there; later frames run newest first, the root last.
  EXPECT_EQ(run.traces, (Lines{"root 0", "1.1", "2.1", "root 1", "2.2", "1.2", "root 2"}));
}

}  // namespace
}  // namespace glimmer::swf
