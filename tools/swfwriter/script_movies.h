#pragma once
// Movies whose life is in their scripts, as Flash screen savers are made:
// snow falling through duplicateMovieClip and onEnterFrame, a clock whose
// hands Date turns, and many clips moved with Math.random and _alpha (the
// benchmark's). Written with the action assembler; SWF 6.
#include <cmath>
#include <string>
#include <vector>

#include "tools/swfwriter/swf_shapes.h"
#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swfw {

namespace script {

// Action codes the movies use.
enum : uint8_t {
  kSubtract = 0x0B,
  kMultiply = 0x0C,
  kDivide = 0x0D,
  kNot = 0x12,
  kPop = 0x17,
  kClone = 0x24,
  kDefineLocal = 0x3C,
  kNew = 0x40,
  kModulo = 0x3F,
  kAdd2 = 0x47,
  kLess2 = 0x48,
  kGetMember = 0x4E,
  kSetMember = 0x4F,
  kIncrement = 0x50,
  kCallMethod = 0x52,
  kCallFunction = 0x3D,
};

inline Actions& Get(Actions& a, const std::string& name) { return a.push(name).getVariable(); }
// Math.random() on the stack.
inline Actions& Random(Actions& a) {
  a.push(0);
  Get(a, "Math").push("random");
  return a.op(kCallMethod);
}
// Math.random() * scale + offset.
inline Actions& RandomIn(Actions& a, double scale, double offset) {
  Random(a).push(scale).op(kMultiply);
  return offset != 0 ? a.push(offset).op(kAdd2) : a;
}
// A circle of radius r twips around the origin, from eight quadratic arcs.
inline ShapeBuilder& Circle(ShapeBuilder& b, double r) {
  auto at = [](double v) { return static_cast<int32_t>(std::lround(v)); };
  b.moveTo(at(r), 0);
  for (int i = 0; i < 8; ++i) {
    double a1 = (i + 1) * M_PI / 4, am = (i + 0.5) * M_PI / 4;
    double rc = r / std::cos(M_PI / 8);  // the control point of the arc
    b.curveTo(at(rc * std::cos(am)), at(rc * std::sin(am)), at(r * std::cos(a1)),
              at(r * std::sin(a1)));
  }
  return b;
}
// ExportAssets: one character under a linkage name.
inline void Export(Bytes& out, uint16_t id, const std::string& name) {
  Bytes b;
  b.u16(1);
  b.u16(id);
  b.str(name);
  Tag(out, 56, b.b);
}

}  // namespace script

// Snow: one flake clip duplicated `flakes` times; each falls by its own
// speed and drifts with Math.random in onEnterFrame, coming back at the
// top when it leaves the stage at the bottom. Dark blue 640 x 480, 30 fps;
// the timeline runs on through `frames` empty frames (a saver plays a
// movie to its end), the flakes made in the first.
inline std::vector<uint8_t> SnowMovie(int flakes = 120, int frames = 900) {
  using namespace script;
  Bytes tags;
  SetBackgroundColor(tags, 10, 20, 60);
  ShapeBuilder flake;
  flake.fills.push_back(FillStyle::Solid({255, 255, 255, 255}));
  flake.fill1(1);
  Circle(flake, 80);
  Tag(tags, 22, flake.defineShape(1, {-80, 80, -80, 80}, 2));
  Bytes sprite;
  PlaceObject1(sprite, 1, 1);
  ShowFrame(sprite);
  DefineSprite(tags, 2, 1, sprite.b);
  Place p;
  p.id = 2;
  p.depth = 1;
  p.name = "flake";
  p.hasMatrix = true;
  p.matrix = swf::Matrix::Translate(-400, -400);
  PlaceObject(tags, p);

  Actions a;
  // function fall() { this._y += this.speed; this._x += Math.random() * 2 - 1;
  //                   if (this._y > 490) this._y = -10; }
  Actions fall;
  Get(fall, "this").push("_y");
  Get(fall, "this").push("_y").op(kGetMember);
  Get(fall, "this").push("speed").op(kGetMember).op(kAdd2).op(kSetMember);
  Get(fall, "this").push("_x");
  Get(fall, "this").push("_x").op(kGetMember);
  RandomIn(fall, 2, -1).op(kAdd2).op(kSetMember);
  Get(fall, "this").push("_y").op(kGetMember).push(490).op(kLess2);  // _y < 490
  fall.branchIfTrue("done");
  Get(fall, "this").push("_y").push(-10).op(kSetMember);
  fall.label("done");
  a.defineFunction("fall", {}, fall);
  // for (i = 0; i < flakes; i++) { duplicateMovieClip("flake", "f" + i, i);
  //   c = eval("f" + i); c._x, c._y, c._xscale = c._yscale, c.speed, c._alpha
  //   from Math.random(); c.onEnterFrame = fall; }
  a.push("i").push(0).setVariable();
  a.label("loop");
  Get(a, "i").push(flakes).op(kLess2).op(kNot).branchIfTrue("end");
  a.push("flake").push("f");
  Get(a, "i").op(kAdd2);
  // The action's depth counts from the timeline's: script depth i is
  // 16384 + i, which compilers add as here.
  Get(a, "i").push(16384).op(kAdd2).op(kClone);
  a.push("c").push("f");
  Get(a, "i").op(kAdd2).getVariable().setVariable();
  Get(a, "c").push("_x");
  RandomIn(a, 640, 0).op(kSetMember);
  Get(a, "c").push("_y");
  RandomIn(a, 480, 0).op(kSetMember);
  Get(a, "c").push("_xscale");
  RandomIn(a, 150, 50).op(kSetMember);
  Get(a, "c").push("_yscale");
  Get(a, "c").push("_xscale").op(kGetMember).op(kSetMember);
  Get(a, "c").push("speed");
  RandomIn(a, 3, 1).op(kSetMember);
  Get(a, "c").push("_alpha");
  RandomIn(a, 60, 40).op(kSetMember);
  Get(a, "c").push("onEnterFrame");
  Get(a, "fall").op(kSetMember);
  a.push("i");
  Get(a, "i").op(kIncrement).setVariable();
  a.jump("loop");
  a.label("end");
  DoAction(tags, a);
  for (int f = 0; f < frames; ++f) ShowFrame(tags);
  return Movie(6, {0, 640 * 20, 0, 480 * 20}, 30, frames, tags.b);
}

// A clock: a face drawn with the drawing methods, and hour, minute and
// second hands (clips h, m, s) that onEnterFrame turns to the local time
// from Date. Light grey 400 x 400, 12 fps, through `frames` frames.
inline std::vector<uint8_t> ClockMovie(int frames = 360) {
  using namespace script;
  Bytes tags;
  SetBackgroundColor(tags, 230, 230, 230);
  // Hands: shapes pointing up from the centre, each in a sprite of its own.
  struct Hand {
    const char* name;
    int32_t halfWidth, length;
    swf::Rgba color;
  } hands[] = {{"h", 120, 1800, {20, 20, 20, 255}},
               {"m", 80, 2800, {20, 20, 20, 255}},
               {"s", 30, 3200, {220, 0, 0, 255}}};
  uint16_t id = 1;
  for (int i = 0; i < 3; ++i) {
    const Hand& h = hands[i];
    ShapeBuilder b;
    b.fills.push_back(FillStyle::Solid(h.color));
    b.fill1(1).rect(-h.halfWidth, -h.length, h.halfWidth, 300);
    Tag(tags, 22, b.defineShape(id, {-h.halfWidth, h.halfWidth, -h.length, 300}, 2));
    Bytes sprite;
    PlaceObject1(sprite, id, 1);
    ShowFrame(sprite);
    DefineSprite(tags, static_cast<uint16_t>(id + 1), 1, sprite.b);
    Place p;
    p.id = id + 1;
    p.depth = static_cast<uint16_t>(10 + i);
    p.name = h.name;
    p.hasMatrix = true;
    p.matrix = swf::Matrix::Translate(200 * 20, 200 * 20);
    PlaceObject(tags, p);
    id = static_cast<uint16_t>(id + 2);
  }
  Actions a;
  // f = createEmptyMovieClip("face", -16384): a white disc with a dark rim
  // and twelve marks, at the lowest depth, beneath the hands.
  a.push("f").push(-16384).push("face").push(2);
  Get(a, "this").push("createEmptyMovieClip").op(kCallMethod).op(kDefineLocal);
  auto call = [&](const char* method, std::vector<double> args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(static_cast<int>(args.size()));
    Get(a, "f").push(method).op(kCallMethod).op(kPop);
  };
  call("lineStyle", {6, 0x303040, 100});
  call("beginFill", {0xFFFFFF, 100});
  const double r = 180;
  call("moveTo", {200 + r, 200});
  for (int i = 0; i < 8; ++i) {
    double a1 = (i + 1) * M_PI / 4, am = (i + 0.5) * M_PI / 4, rc = r / std::cos(M_PI / 8);
    call("curveTo", {200 + rc * std::cos(am), 200 + rc * std::sin(am), 200 + r * std::cos(a1),
                     200 + r * std::sin(a1)});
  }
  call("endFill", {});
  call("lineStyle", {4, 0x303040, 100});
  for (int i = 0; i < 12; ++i) {
    double t = i * M_PI / 6;
    call("moveTo", {200 + 150 * std::cos(t), 200 + 150 * std::sin(t)});
    call("lineTo", {200 + 170 * std::cos(t), 200 + 170 * std::sin(t)});
  }
  // function tick() { var d = new Date(); s._rotation = d.getSeconds() * 6;
  //   m._rotation = d.getMinutes() * 6 + d.getSeconds() / 10;
  //   h._rotation = d.getHours() % 12 * 30 + d.getMinutes() / 2; }
  Actions tick;
  tick.push("d").push(0).push("Date").op(kNew).op(kDefineLocal);
  auto dateCall = [&](const char* method) {
    tick.push(0);
    Get(tick, "d").push(method).op(kCallMethod);
  };
  Get(tick, "s").push("_rotation");
  dateCall("getSeconds");
  tick.push(6).op(kMultiply).op(kSetMember);
  Get(tick, "m").push("_rotation");
  dateCall("getMinutes");
  tick.push(6).op(kMultiply);
  dateCall("getSeconds");
  tick.push(10).op(kDivide).op(kAdd2).op(kSetMember);
  Get(tick, "h").push("_rotation");
  dateCall("getHours");
  tick.push(12).op(kModulo).push(30).op(kMultiply);
  dateCall("getMinutes");
  tick.push(2).op(kDivide).op(kAdd2).op(kSetMember);
  a.defineFunction("tick", {}, tick);
  Get(a, "this").push("onEnterFrame");
  Get(a, "tick").op(kSetMember);
  a.push(0).push("tick").op(kCallFunction).op(kPop);
  DoAction(tags, a);
  for (int f = 0; f < frames; ++f) ShowFrame(tags);
  return Movie(6, {0, 400 * 20, 0, 400 * 20}, 12, frames, tags.b);
}

// `clips` copies of a small gradient dot attached by linkage name, each
// moved every frame by its onEnterFrame (a DefineFunction2 on registers)
// by Math.random, wrapping around the stage, with a new _alpha.
inline std::vector<uint8_t> MovingClipsMovie(int clips, int width, int height) {
  using namespace script;
  Bytes tags;
  SetBackgroundColor(tags, 0, 0, 0);
  ShapeBuilder dot;
  dot.fills.push_back(FillStyle::Gradient(kRadial, swf::Matrix::Scale(0.03, 0.03),
                                          {{0, {255, 240, 200, 255}}, {255, {200, 60, 20, 255}}}));
  dot.fill1(1);
  Circle(dot, 480);
  Tag(tags, 32, dot.defineShape(1, {-480, 480, -480, 480}, 3));
  Bytes sprite;
  PlaceObject1(sprite, 1, 1);
  ShowFrame(sprite);
  DefineSprite(tags, 2, 1, sprite.b);
  Export(tags, 2, "dot");

  Actions a;
  // function move() with `this` in register 1:
  //   this._x = (this._x + Math.random() * 8 - 4 + W) % W; the same for _y;
  //   this._alpha = Math.random() * 100;
  Actions move;
  for (const char* axis : {"_x", "_y"}) {
    double size = axis[1] == 'x' ? width : height;
    move.pushRegister(1).push(axis);
    move.pushRegister(1).push(axis).op(kGetMember);
    RandomIn(move, 8, -4).op(kAdd2).push(size).op(kAdd2).push(size).op(kModulo).op(kSetMember);
  }
  move.pushRegister(1).push("_alpha");
  RandomIn(move, 100, 0).op(kSetMember);
  // Preload this (0x01), suppress arguments (0x08) and super (0x20).
  a.defineFunction2("move", {}, 2, 0x01 | 0x08 | 0x20, move);
  a.push("i").push(0).setVariable();
  a.label("loop");
  Get(a, "i").push(clips).op(kLess2).op(kNot).branchIfTrue("end");
  // c = attachMovie("dot", "d" + i, i)
  a.push("c");
  Get(a, "i");
  a.push("d");
  Get(a, "i").op(kAdd2).push("dot").push(3);
  Get(a, "this").push("attachMovie").op(kCallMethod).setVariable();
  Get(a, "c").push("_x");
  RandomIn(a, width, 0).op(kSetMember);
  Get(a, "c").push("_y");
  RandomIn(a, height, 0).op(kSetMember);
  Get(a, "c").push("onEnterFrame");
  Get(a, "move").op(kSetMember);
  a.push("i");
  Get(a, "i").op(kIncrement).setVariable();
  a.jump("loop");
  a.label("end");
  a.stop();
  DoAction(tags, a);
  ShowFrame(tags);
  return Movie(6, {0, width * 20, 0, height * 20}, 60, 1, tags.b);
}

}  // namespace glimmer::swfw
