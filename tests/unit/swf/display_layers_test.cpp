// Filters and blend modes as movies place them: PlaceObject3's lists drawn
// around the shapes, the colour transform over the filtered result, blend
// modes against what lies below, alpha and erase needing a layer, masks
// over filtered objects, and hostile lists that must stay cheap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/swf/player.h"
#include "tests/unit/swf/swf_fixtures.h"
#include "tools/swfwriter/look_movie.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;

struct Px {
  int r, g, b;
};

Px At(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return {p[2], p[1], p[0]};
}

::testing::AssertionResult Near(Px got, Px want, int tol = 2) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << ","
         << want.g << "," << want.b << ")";
}

// Pixels to twips for rectangles.
Rect R(int x0, int y0, int x1, int y1) { return {x0 * 20, x1 * 20, y0 * 20, y1 * 20}; }

Bitmap Render(const swfw::Bytes& tags, int frames = 1) {
  fixtures::MovieRun run(MakeMovie(tags, frames));
  run.frames(frames);
  Bitmap target(200, 150, PixelFormat::Bgra32);
  run.player.render(target);
  return target;
}

swfw::Place Placed(uint16_t id, uint16_t depth) {
  swfw::Place p;
  p.id = id;
  p.depth = depth;
  return p;
}

Filter Glow(Rgba color, double blur, double strength) {
  Filter f;
  f.kind = Filter::Kind::Glow;
  f.color = color;
  f.blurX = f.blurY = blur;
  f.strength = strength;
  return f;
}

TEST(SwfLayers, AGlowFromPlaceObject3SurroundsItsShapeAndFadesWithIt) {
  for (bool faded : {false, true}) {
    swfw::Bytes tags;
    swfw::SetBackgroundColor(tags, 255, 255, 255);
    swfw::DefineRectShape(tags, 1, R(80, 55, 120, 95), 255, 0, 0);
    swfw::Place p = Placed(1, 1);
    p.hasFilters = true;
    p.filters = {Glow({0, 0, 255, 255}, 9, 2)};
    if (faded) {
      p.hasColor = true;
      p.color.am = 0.5;
    }
    swfw::PlaceObject(tags, p, 3);
    swfw::ShowFrame(tags);
    Bitmap out = Render(tags);
    // Inside: the shape; well outside: the stage; just outside: the glow at
    // the blurred alpha of the edge (about half) times the strength.
    int k = faded ? 128 : 255;
    EXPECT_TRUE(Near(At(out, 100, 75), {255, 255 - k, 255 - k})) << faded;
    EXPECT_TRUE(Near(At(out, 160, 75), {255, 255, 255})) << faded;
    Px edge = At(out, 121, 75);
    EXPECT_EQ(edge.r, edge.g) << faded;
    EXPECT_GT(edge.b, 250) << faded;
    EXPECT_LT(edge.r, faded ? 200 : 100) << faded;
    // The glow fades out over the blur's reach.
    EXPECT_GT(At(out, 124, 75).r, edge.r) << faded;
    EXPECT_TRUE(Near(At(out, 126, 75), {255, 255, 255})) << faded;
  }
}

TEST(SwfLayers, ALayerLeavesNothingBehindForTheNextFrame) {
  // A glowing square moves between frames; where it was, the next frame
  // shows only the stage (the layer's pixels are kept between frames).
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, R(0, 0, 20, 20), 255, 0, 0);
  swfw::Place p = Placed(1, 1);
  p.hasMatrix = true;
  p.matrix = Matrix::Translate(20 * 20, 20 * 20);
  p.hasFilters = true;
  p.filters = {Glow({0, 0, 255, 255}, 6, 2)};
  swfw::PlaceObject(tags, p, 3);
  swfw::ShowFrame(tags);
  swfw::Place moved;
  moved.depth = 1;
  moved.move = true;
  moved.hasMatrix = true;
  moved.matrix = Matrix::Translate(150 * 20, 100 * 20);
  swfw::PlaceObject(tags, moved);
  swfw::ShowFrame(tags);
  fixtures::MovieRun run(MakeMovie(tags, 2));
  Bitmap target(200, 150, PixelFormat::Bgra32);
  run.frames(1);
  run.player.render(target);
  EXPECT_TRUE(Near(At(target, 30, 30), {255, 0, 0}));
  EXPECT_LT(At(target, 42, 30).r, 250);  // the glow
  run.frames(1);
  run.player.render(target);
  for (int x : {30, 42, 17}) EXPECT_TRUE(Near(At(target, x, 30), {255, 255, 255})) << x;
  EXPECT_TRUE(Near(At(target, 160, 110), {255, 0, 0}));
}

TEST(SwfLayers, BlendModesMixWithWhatIsBelow) {
  struct Case {
    BlendMode mode;
    Px want;  // a (100, 200, 50) square over (200, 100, 150)
  } cases[] = {
      {BlendMode::Normal, {100, 200, 50}},
      {BlendMode::Multiply, {78, 78, 29}},
      {BlendMode::Screen, {222, 222, 171}},
      {BlendMode::Lighten, {200, 200, 150}},
      {BlendMode::Darken, {100, 100, 50}},
      {BlendMode::Difference, {100, 100, 100}},
      {BlendMode::Add, {255, 255, 200}},
      {BlendMode::Subtract, {100, 0, 100}},
      {BlendMode::Invert, {55, 155, 105}},
      // Alpha and erase work on a layer; over the stage they draw nothing.
      {BlendMode::Alpha, {200, 100, 150}},
      {BlendMode::Erase, {200, 100, 150}},
  };
  for (const Case& c : cases) {
    swfw::Bytes tags;
    swfw::SetBackgroundColor(tags, 255, 255, 255);
    swfw::DefineRectShape(tags, 1, R(0, 0, 200, 150), 200, 100, 150);
    swfw::DefineRectShape(tags, 2, R(50, 50, 100, 100), 100, 200, 50);
    swfw::PlaceObject(tags, Placed(1, 1), 3);
    swfw::Place top = Placed(2, 2);
    top.blendMode = static_cast<int>(c.mode);
    swfw::PlaceObject(tags, top, 3);
    swfw::ShowFrame(tags);
    Bitmap out = Render(tags);
    EXPECT_TRUE(Near(At(out, 75, 75), c.want)) << BlendModeName(c.mode);
    EXPECT_TRUE(Near(At(out, 150, 75), {200, 100, 150})) << BlendModeName(c.mode);
  }
}

TEST(SwfLayers, EraseAndAlphaCutIntoTheirParentsLayer) {
  for (BlendMode cut : {BlendMode::Erase, BlendMode::Alpha}) {
    swfw::Bytes tags;
    swfw::SetBackgroundColor(tags, 255, 255, 255);
    swfw::DefineRectShape(tags, 1, R(40, 40, 120, 120), 255, 0, 0);
    swfw::DefineRectShape(tags, 2, R(60, 60, 80, 80), 0, 0, 0);
    swfw::Bytes inner;
    swfw::PlaceObject(inner, Placed(1, 1), 3);
    swfw::Place hole = Placed(2, 2);
    hole.blendMode = static_cast<int>(cut);
    hole.hasColor = true;
    hole.color.am = 0.25;
    swfw::PlaceObject(inner, hole, 3);
    swfw::ShowFrame(inner);
    swfw::DefineSprite(tags, 3, 1, inner.b);
    swfw::Place sprite = Placed(3, 1);
    sprite.blendMode = static_cast<int>(BlendMode::Layer);
    swfw::PlaceObject(tags, sprite, 3);
    swfw::ShowFrame(tags);
    Bitmap out = Render(tags);
    // A quarter-opaque square: erase takes a quarter of the layer's alpha
    // away under it, alpha leaves only a quarter; outside it neither
    // touches the layer.
    Px inside = At(out, 70, 70), rest = At(out, 100, 100);
    if (cut == BlendMode::Erase)
      EXPECT_TRUE(Near(inside, {255, 64, 64}));
    else
      EXPECT_TRUE(Near(inside, {255, 191, 191}));
    EXPECT_TRUE(Near(rest, {255, 0, 0})) << BlendModeName(cut);
  }
}

TEST(SwfLayers, AMaskCutsAFilteredObjectAfterItsFilter) {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, R(0, 0, 100, 150), 0, 0, 0);  // the mask: left half
  swfw::DefineRectShape(tags, 2, R(90, 50, 110, 100), 0, 0, 255);
  swfw::Place mask = Placed(1, 1);
  mask.clipDepth = 2;
  swfw::PlaceObject(tags, mask, 3);
  swfw::Place blurred = Placed(2, 2);
  blurred.hasFilters = true;
  Filter blur;
  blur.kind = Filter::Kind::Blur;
  blur.blurX = blur.blurY = 10;
  blurred.filters = {blur};
  swfw::PlaceObject(tags, blurred, 3);
  swfw::ShowFrame(tags);
  Bitmap out = Render(tags);
  // The blur spreads left of the square inside the mask, and nothing shows
  // right of the mask's edge.
  Px spread = At(out, 87, 75);
  EXPECT_LT(spread.r, 250);
  EXPECT_TRUE(Near(At(out, 105, 75), {255, 255, 255}));
  EXPECT_TRUE(Near(At(out, 95, 75), {0, 0, 255}, 40));
}

TEST(SwfLayers, HostileFilterListsStayCheap) {
  // 255 filters of the largest blur at the best quality each, on a shape
  // that covers the stage: the frame's filter budget lets a few run, the
  // frame ends, and the shape's colour stays (what the layer cut off goes
  // on as the colour at the cut).
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, R(-500, -500, 700, 650), 0, 128, 0);
  swfw::Place p = Placed(1, 1);
  p.hasFilters = true;
  Filter huge;
  huge.kind = Filter::Kind::Blur;
  huge.blurX = huge.blurY = 255;
  huge.passes = 15;
  p.filters.assign(255, huge);
  swfw::PlaceObject(tags, p, 3);
  // A lying count on another depth: the one filter present still draws,
  // the fields after the damaged list are lost.
  swfw::DefineRectShape(tags, 2, R(20, 20, 40, 40), 255, 0, 0);
  swfw::Bytes body;
  body.u8(0x02);  // character
  body.u8(0x01);  // filter list
  body.u16(2);
  body.u16(2);
  swfw::PutFilterList(body, {Glow({0, 0, 255, 255}, 4, 1)}, 40);
  swfw::Tag(tags, 70, body.b);
  swfw::ShowFrame(tags);
  Bitmap out = Render(tags);
  EXPECT_TRUE(Near(At(out, 100, 75), {0, 128, 0}, 3));
  EXPECT_TRUE(Near(At(out, 30, 30), {255, 0, 0}));
}

}  // namespace
}  // namespace glimmer::swf

// ---- flash.filters and the clip's properties ------------------------------------

namespace glimmer::swf {
namespace {

// A little of the assembler for these scripts.
struct Script {
  swfw::Actions a;
  Script& var(const std::string& n) {
    a.push(n).getVariable();
    return *this;
  }
  Script& get(const std::string& member) {
    a.push(member).op(0x4E);
    return *this;
  }
  // new flash.filters.KIND(args...), the arguments already pushed last first.
  Script& make(const std::string& kind, int argc) {
    a.push(argc);
    var("flash").get("filters");
    a.push(kind).op(0x53);
    return *this;
  }
  Script& store(const std::string& n) {  // value on the stack into variable n
    a.push(n).op(0x4D).setVariable();    // StackSwap: name under the value
    return *this;
  }
  Script& trace(const std::string& obj, const std::string& member) {
    var(obj).get(member);
    a.trace();
    return *this;
  }
  // obj.member = value (pushed by `value`).
  template <class F>
  Script& set(const std::string& obj, const std::string& member, F value) {
    var(obj);
    a.push(member);
    value(a);
    a.op(0x4F);
    return *this;
  }
};

TEST(SwfFilterScripts, FilterObjectsKeepTheirSettingsInRange) {
  Script s;
  s.a.push(20).push(2.5).push(300);
  s.make("BlurFilter", 3).store("f");
  s.trace("f", "blurX").trace("f", "blurY").trace("f", "quality");
  s.a.push(300).push(8).push(8).push(2).push(0x00FF00);
  s.make("GlowFilter", 5).store("g");
  s.trace("g", "alpha").trace("g", "strength").trace("g", "color").trace("g", "inner");
  s.a.push(405).push(5);
  s.make("DropShadowFilter", 2).store("d");
  s.trace("d", "angle").trace("d", "distance").trace("d", "blurX");
  s.make("BevelFilter", 0).store("b");
  s.trace("b", "type");
  s.set("b", "type", [](swfw::Actions& a) { a.push("full"); }).trace("b", "type");
  s.set("b", "type", [](swfw::Actions& a) { a.push("bogus"); }).trace("b", "type");
  // clone() copies: the original keeps its blur.
  s.a.push(0);
  s.var("f").a.push("clone").op(0x52);
  s.store("c");
  s.set("c", "blurX", [](swfw::Actions& a) { a.push(3); });
  s.trace("f", "blurX").trace("c", "blurX");
  // Gradient stops: ratios in 0..255 set how many stops there are, and
  // alphas come only for those (opaque by default).
  s.make("GradientGlowFilter", 0).store("gg");
  // InitArray takes the first element last: [-5, 300, 1].
  s.set("gg", "ratios", [](swfw::Actions& a) { a.push(1).push(300).push(-5).push(3).op(0x42); });
  s.var("gg").get("ratios");
  s.a.trace();
  s.var("gg").get("alphas");
  s.a.trace();
  std::vector<std::string> want = {"255",   "2.5", "15", "1",       "255",   "65280",
                                   "false", "45",  "5",  "4",       "inner", "full",
                                   "full",  "255", "3",  "0,255,1", "1,1,1"};
  EXPECT_EQ(fixtures::TraceOf(s.a), want);
}

// DisplacementMapFilter's mapPoint: whole numbers from the object's x and
// y, nothing without both; a conversion that throws leaves the lowest
// integer there and ends the script once the point is set.
TEST(SwfFilterScripts, DisplacementMapPointTakesWholeNumbers) {
  const struct {
    std::function<void(swfw::Actions&)> point;
    std::vector<std::string> traces;
  } kCases[] = {
      {[](swfw::Actions& a) { a.push("x").push(1).push("y").push(2).push(2).op(0x43); },
       {"set", "(x=1, y=2)"}},
      {[](swfw::Actions& a) { a.push("x").push(1.9).push("y").push(-2.5).push(2).op(0x43); },
       {"set", "(x=1, y=-2)"}},
      {[](swfw::Actions& a) { a.push("x").push(1).push(1).op(0x43); }, {"set", "(x=0, y=0)"}},
      {[](swfw::Actions& a) { a.pushBool(true); }, {"set", "(x=0, y=0)"}},
      // x's valueOf throws: y is still taken, and the script ends.
      {[](swfw::Actions& a) {
         a.push("x").push("valueOf");
         a.defineFunction("", {}, swfw::Actions().push("no").op(0x2A)).push(1).op(0x43);
         a.push("y").push(8).push(2).op(0x43);
       },
       {"Warning: Uncaught exception, no", "(x=-2147483648, y=8)"}},
  };
  for (const auto& c : kCases) {
    Script s;
    s.make("DisplacementMapFilter", 0).store("f");
    s.set("f", "mapPoint", c.point);
    s.a.push("set").trace();
    Script later;
    later.trace("f", "mapPoint");
    swfw::Bytes tags;
    swfw::DoAction(tags, s.a);
    swfw::DoAction(tags, later.a);
    swfw::ShowFrame(tags);
    fixtures::MovieRun run(MakeMovie(tags, 1));
    run.frames(1);
    EXPECT_EQ(run.traces, c.traces) << c.traces[1];
  }
}

TEST(SwfFilterScripts, AClipsFiltersAndBlendModeAreCopiesAndNames) {
  Script s;
  s.a.push(4).push(4).push(4);
  s.make("BlurFilter", 3).store("f");
  // _root.filters = [f, "not a filter", f]
  s.set("_root", "filters", [](swfw::Actions& a) {
    a.push("f").getVariable().push("not a filter").push("f").getVariable().push(3).op(0x42);
  });
  s.var("_root").get("filters").get("length");
  s.a.trace();
  // Changing an element of the list read back changes nothing on the clip.
  s.var("_root").get("filters").store("list");
  s.var("list").a.push(0).op(0x4E);
  s.store("first");
  s.set("first", "blurX", [](swfw::Actions& a) { a.push(100); });
  s.var("_root").get("filters").a.push(0).op(0x4E);
  s.get("blurX");
  s.a.trace();
  s.trace("_root", "cacheAsBitmap");
  for (auto v : {std::string("n3"), std::string("screen"), std::string("3"), std::string("n99"),
                 std::string("u")}) {
    s.set("_root", "blendMode", [&](swfw::Actions& a) {
      if (v == "n3")
        a.push(3);
      else if (v == "n99")
        a.push(99);
      else if (v == "u")
        a.pushUndefined();
      else
        a.push(v);
    });
    s.trace("_root", "blendMode");
  }
  std::vector<std::string> want = {"2",      "4",      "true",   "multiply",
                                   "screen", "screen", "screen", "normal"};
  EXPECT_EQ(fixtures::TraceOf(s.a), want);

  // Before version 8 these are a clip's own variables.
  Script old;
  old.set("_root", "filters", [](swfw::Actions& a) { a.push(5); });
  old.trace("_root", "filters");
  old.trace("_root", "blendMode");
  EXPECT_EQ(fixtures::TraceOf(old.a, 6), (std::vector<std::string>{"5", "undefined"}));
}

TEST(SwfFilterScripts, AFilterSetByScriptDraws) {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, R(80, 55, 120, 95), 255, 0, 0);
  swfw::Bytes inner;
  swfw::PlaceObject(inner, Placed(1, 1));
  swfw::ShowFrame(inner);
  swfw::DefineSprite(tags, 2, 1, inner.b);
  swfw::Place p = Placed(2, 1);
  p.name = "box";
  swfw::PlaceObject(tags, p);
  Script s;
  s.set("box", "filters", [](swfw::Actions& a) {
    a.push(2).push(9).push(9).push(1).push(0x0000FF).push(5);
    a.push("flash").getVariable().push("filters").op(0x4E).push("GlowFilter").op(0x53);
    a.push(1).op(0x42);
  });
  s.set("box", "blendMode", [](swfw::Actions& a) { a.push("multiply"); });
  swfw::DoAction(tags, s.a);
  swfw::ShowFrame(tags);
  Bitmap out = Render(tags);
  EXPECT_TRUE(Near(At(out, 100, 75), {255, 0, 0}));
  Px edge = At(out, 121, 75);
  EXPECT_GT(edge.b, 250);
  EXPECT_LT(edge.r, 100);
  EXPECT_TRUE(Near(At(out, 160, 75), {255, 255, 255}));

  // The root's own filters blur the whole level.
  Script root;
  root.set("_root", "filters", [](swfw::Actions& a) {
    a.push(1).push(12).push(12).push(3);
    a.push("flash").getVariable().push("filters").op(0x4E).push("BlurFilter").op(0x53);
    a.push(1).op(0x42);
  });
  swfw::Bytes plain;
  swfw::SetBackgroundColor(plain, 255, 255, 255);
  swfw::DefineRectShape(plain, 1, R(80, 55, 120, 95), 255, 0, 0);
  swfw::PlaceObject(plain, Placed(1, 1));
  swfw::DoAction(plain, root.a);
  swfw::ShowFrame(plain);
  Bitmap blurred = Render(plain);
  Px outside = At(blurred, 122, 75), inside = At(blurred, 118, 75);
  EXPECT_LT(outside.g, 250);
  EXPECT_GT(inside.g, 5);
  EXPECT_TRUE(Near(At(blurred, 100, 75), {255, 0, 0}));
}

}  // namespace
}  // namespace glimmer::swf

namespace glimmer::swf {
namespace {

TEST(SwfLayers, LayersNestedPastTheLimitDrawAsPlainObjects) {
  // Twelve sprites, each inside the last with a small blur; the innermost
  // holds a red square at half alpha. The layers stop at the limit, and what
  // is deeper still draws with its colour transform.
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  swfw::DefineRectShape(tags, 1, R(90, 65, 110, 85), 255, 0, 0);
  uint16_t inner = 1;
  for (uint16_t id = 2; id <= 13; ++id) {
    swfw::Bytes body;
    swfw::Place p = Placed(inner, 1);
    p.hasFilters = true;
    Filter blur;
    blur.kind = Filter::Kind::Blur;
    blur.blurX = blur.blurY = 3;  // a whole box keeps a flat colour exactly
    p.filters = {blur};
    if (inner == 1) {
      p.hasColor = true;
      p.color.am = 0.5;
    }
    swfw::PlaceObject(body, p, 3);
    swfw::ShowFrame(body);
    swfw::DefineSprite(tags, id, 1, body.b);
    inner = id;
  }
  swfw::PlaceObject(tags, Placed(inner, 1), 3);
  swfw::ShowFrame(tags);
  Bitmap out = Render(tags);
  EXPECT_TRUE(Near(At(out, 100, 75), {255, 128, 128}, 3));
  EXPECT_TRUE(Near(At(out, 150, 75), {255, 255, 255}));
}

TEST(SwfLayers, TheMovieOfEveryFilterAndBlendModePlays) {
  fixtures::MovieRun run(swfw::LookMovie());
  run.frames(1);
  Bitmap out(640, 500, PixelFormat::Bgra32);
  run.player.render(out);
  // The glow's yellow ring around the second circle.
  Px ring = At(out, 273, 50);
  EXPECT_GT(ring.r, 200);
  EXPECT_GT(ring.g, 200);
  EXPECT_LT(ring.b, 120);
  // Subtract: white taken from the backdrop leaves black.
  EXPECT_TRUE(Near(At(out, 400, 350), {0, 0, 0}));
  // Erase cuts through its layer to the backdrop (which only changes
  // along x), and leaves the rest of the blue circle.
  EXPECT_TRUE(Near(At(out, 572, 450), At(out, 572, 412)));
  EXPECT_TRUE(Near(At(out, 537, 450), {40, 80, 200}));
}

}  // namespace
}  // namespace glimmer::swf
