// The ActionScript language: coercion and comparison per SWF version,
// functions and closures, prototypes and super, exceptions, objects'
// accessors and watchers, the built-ins, and the order a frame runs in.
#include <gtest/gtest.h>

#include <cmath>

#include "core/swf/player.h"
#include "tests/unit/swf/swf_fixtures.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;
using fixtures::MovieRun;
using fixtures::TraceOf;
using swfw::Actions;
using Lines = std::vector<std::string>;

// Action codes the cases use.
enum : uint8_t {
  kAdd2 = 0x47,
  kLess2 = 0x48,
  kEquals2 = 0x49,
  kStrictEquals = 0x66,
  kGreater = 0x67,
  kToNumber = 0x4A,
  kToString = 0x4B,
  kTypeOf = 0x44,
  kInstanceOf = 0x54,
  kCallFunction = 0x3D,
  kCallMethod = 0x52,
  kNewObject = 0x40,
  kGetMember = 0x4E,
  kSetMember = 0x4F,
  kInitArray = 0x42,
  kReturn = 0x3E,
  kThrow = 0x2A,
  kExtends = 0x69,
  kPop = 0x17,
  kUrShift = 0x65,
  kPushDup = 0x4C,
  kImplementsOp = 0x2C,
};

// new Name(args...) with the arguments given in source order.
Actions& New(Actions& a, const std::string& name) { return a.push(name).op(kNewObject); }

TEST(SwfLanguage, CoercionAndComparisonPerVersion) {
  struct Case {
    const char* name;
    int version;
    Actions code;
    Lines expected;
  };
  std::vector<Case> cases;
  auto undefinedPlus = [] { return Actions().pushUndefined().push("x").op(kAdd2).trace(); };
  cases.push_back({"undefined joins as empty before 7", 6, undefinedPlus(), {"x"}});
  cases.push_back({"undefined joins as its name from 7", 7, undefinedPlus(), {"undefinedx"}});
  auto undefinedNumber = [] { return Actions().pushUndefined().op(kToNumber).trace(); };
  cases.push_back({"undefined is 0 before 7", 6, undefinedNumber(), {"0"}});
  cases.push_back({"undefined is NaN from 7", 7, undefinedNumber(), {"NaN"}});
  auto caseless = [] {
    return Actions().push("Foo").push(1).setVariable().push("foo").getVariable().trace();
  };
  cases.push_back({"names fold case before 7", 6, caseless(), {"1"}});
  cases.push_back({"names keep case from 7", 7, caseless(), {"undefined"}});
  cases.push_back({"null equals undefined",
                   7,
                   Actions().pushNull().pushUndefined().op(kEquals2).trace(),
                   {"true"}});
  cases.push_back({"null is not strictly undefined",
                   7,
                   Actions().pushNull().pushUndefined().op(kStrictEquals).trace(),
                   {"false"}});
  cases.push_back(
      {"string equals number", 7, Actions().push("0x10").push(16).op(kEquals2).trace(), {"true"}});
  cases.push_back({"boolean equals number",
                   7,
                   Actions().pushBool(true).push(1).op(kEquals2).trace(),
                   {"true"}});
  cases.push_back({"less with NaN is undefined",
                   7,
                   Actions().push("a").push(1).op(kLess2).trace(),
                   {"undefined"}});
  cases.push_back({"strings compare as strings",
                   7,
                   Actions().push("b").push("a").op(kGreater).trace(),
                   {"true"}});
  cases.push_back({"ushift of -1", 7, Actions().push(-1).push(28).op(kUrShift).trace(), {"15"}});
  auto noShift = [] { return Actions().push(-3).push(0).op(kUrShift).trace(); };
  cases.push_back({"ushift by 0 reads signed up to 8", 8, noShift(), {"-3"}});
  cases.push_back({"ushift by 0 is unsigned after 8", 9, noShift(), {"4294967293"}});
  auto names = [] {
    return Actions()
        .push("_root")
        .getVariable()
        .trace()
        .push("_global")
        .getVariable()
        .op(kTypeOf)
        .trace()
        .push("_root")
        .push("b")
        .setVariable()
        .push("_root")
        .getVariable()
        .trace();
  };
  cases.push_back({"version 4 has no special names", 4, names(), {"undefined", "undefined", "b"}});
  cases.push_back({"special names from 5", 5, names(), {"_level0", "object", "_level0"}});
  cases.push_back({"special names keep case from 7",
                   7,
                   Actions().push("_LeVeL0").getVariable().trace(),
                   {"undefined"}});
  Actions v4Function;
  v4Function.defineFunction("f", {}, Actions().push(1).push(1).op(kEquals2).trace());
  v4Function.push(1).push(1).op(kEquals2).trace().push(0).push("f").op(kCallFunction);
  cases.push_back({"a function in a version 4 movie runs by 5", 4, v4Function, {"1", "true"}});
  auto getDepth = [] {
    return Actions()
        .push("_root")
        .getVariable()
        .push("getDepth")
        .op(kGetMember)
        .op(kTypeOf)
        .trace()
        .push("_root")
        .getVariable()
        .push("getNextHighestDepth")
        .op(kGetMember)
        .op(kTypeOf)
        .trace();
  };
  cases.push_back({"Flash 6 clip methods unseen by 5", 5, getDepth(), {"undefined", "undefined"}});
  cases.push_back({"Flash 7 clip methods unseen by 6", 6, getDepth(), {"function", "undefined"}});
  cases.push_back({"clip methods of 7", 7, getDepth(), {"function", "function"}});
  // getProperty("", _x) with indexes that are and are not numbers.
  auto getProperty = [](const char* index) {
    return Actions().push("").push(index).op(0x22).op(kTypeOf).trace();
  };
  cases.push_back({"a property index reads as a number", 6, getProperty("-0.8"), {"number"}});
  cases.push_back({"a property index that is no number", 6, getProperty("x"), {"undefined"}});
  cases.push_back({"a clip adds as an object",
                   8,
                   Actions()
                       .push("_root")
                       .getVariable()
                       .push(1)
                       .op(kAdd2)
                       .trace()
                       .push("_root")
                       .getVariable()
                       .push("x")
                       .op(kAdd2)
                       .trace(),
                   {"NaN", "_level0x"}});
  cases.push_back({"version 4 comparisons make booleans",
                   4,
                   Actions().push(3).push(2).op(0x0F).op(kPushDup).trace().op(kTypeOf).trace(),
                   {"0", "boolean"}});
  // setProperty converts its value as the property reads it: o traces
  // which of its methods ran.
  Actions conversions;
  conversions.push("o").push("valueOf").defineFunction(
      "", {}, Actions().push("v").trace().push(5).op(kReturn));
  conversions.push("toString")
      .defineFunction("", {}, Actions().push("t").trace().push("n").op(kReturn));
  conversions.push(2).op(0x43).setVariable();
  for (int index : {0, 13, 15}) conversions.push("").push(index).push("o").getVariable().op(0x23);
  cases.push_back({"setProperty converts its value", 6, conversions, {"v", "t"}});
  Actions deletePath;
  deletePath.push("o").push("a").push(1).push("b").push(2).push(2).op(0x43).setVariable();
  deletePath.push("o.a").op(0x3B).trace().push("o:b").op(0x3B).trace();
  deletePath.push("o").getVariable().push("a").op(kGetMember).trace();
  deletePath.push("o.x.y").op(0x3B).trace();
  cases.push_back({"delete with a path", 7, deletePath, {"true", "true", "undefined", "false"}});
  // instanceof reads the class's own prototype as stored; a primitive one
  // becomes an object through the String of the moment.
  Actions classes;
  classes.push("_global").getVariable().push("String");
  classes.defineFunction("", {"v"}, Actions().push("made").trace()).op(kSetMember);
  classes.push("k").push("prototype").push("p").push(1).op(0x43).setVariable();
  classes.push(0).op(0x43).push("k").getVariable().op(kInstanceOf).trace();
  classes.push("s").push("Object").getVariable().op(kInstanceOf).trace();
  classes.push("k2").push("__proto__").push("prototype").push("Object").getVariable();
  classes.push("prototype").op(kGetMember).push(1).op(0x43).push(1).op(0x43).setVariable();
  classes.push(0).op(0x43).push("k2").getVariable().op(kInstanceOf).trace();
  cases.push_back({"instanceof and its class", 8, classes, {"made", "false", "false", "false"}});
  // A function kept in a local variable and called by name runs on the
  // locals that hold it.
  Actions inner;
  inner.push("this").getVariable().push("x").op(kGetMember).trace();
  Actions outer;
  outer.push("x").push("local").op(0x3C).push("g").defineFunction("", {}, inner).op(0x3C);
  outer.push(0).push("g").op(kCallFunction).op(kPop);
  Actions localCall;
  localCall.defineFunction("outer", {}, outer).push(0).push("outer").op(kCallFunction);
  cases.push_back({"a local function runs on the locals", 6, localCall, {"local"}});
  Actions declare;
  declare.push("/:g").op(0x41).push("_root").getVariable().push("g").op(kGetMember);
  declare.pushNull().op(kEquals2).trace();
  declare.push(1).push("g").push(1).push("_root").getVariable().push("hasOwnProperty");
  declare.op(kCallMethod).trace();
  cases.push_back({"var with a path declares it there", 6, declare, {"true", "true"}});
  cases.push_back({"typeof",
                   7,
                   Actions()
                       .push(1)
                       .op(kTypeOf)
                       .trace()
                       .push("s")
                       .op(kTypeOf)
                       .trace()
                       .pushNull()
                       .op(kTypeOf)
                       .trace()
                       .push("Math")
                       .getVariable()
                       .op(kTypeOf)
                       .trace()
                       .push("_root")
                       .getVariable()
                       .op(kTypeOf)
                       .trace(),
                   {"number", "string", "null", "object", "movieclip"}});
  // 3 instanceof Number; new Number(3) instanceof Number; its valueOf
  Actions boxed;
  boxed.push(3).push("Number").getVariable().op(kInstanceOf).trace();
  boxed.push(3).push(1);
  New(boxed, "Number").push("Number").getVariable().op(kInstanceOf).trace();
  boxed.push(0).push(255).push("toString").op(kCallMethod).trace();
  boxed.push(16).push(1).push(255).push("toString").op(kCallMethod).trace();
  cases.push_back({"primitives and their boxes", 7, boxed, {"false", "true", "255", "ff"}});
  // {valueOf: function() { return 5 }} + 1 calls valueOf first
  Actions valueOf;
  Actions five;
  five.push(5).op(kReturn);
  valueOf.push("o").push("valueOf").defineFunction("", {}, five).push(1).op(0x43).setVariable();
  valueOf.push("o").getVariable().push(1).op(kAdd2).trace();
  cases.push_back({"add2 asks valueOf", 6, valueOf, {"6"}});
  auto nan = [] { return Actions().push("NaN").getVariable(); };
  cases.push_back({"NaN is unknown to version 4", 4, nan().trace(), {"undefined"}});
  cases.push_back(
      {"NaN equals NaN", 7, nan().push("NaN").getVariable().op(kEquals2).trace(), {"true"}});
  cases.push_back(
      {"the string NaN is no NaN", 7, nan().push("NaN").op(kEquals2).trace(), {"false"}});
  // _global has no valueOf, so it equals undefined; an object's valueOf is
  // itself, so it does not.
  auto global = [] { return Actions().push("_global").getVariable(); };
  for (int v : {5, 6})
    cases.push_back(
        {"_global == undefined", v, global().pushUndefined().op(kEquals2).trace(), {"true"}});
  cases.push_back({"{} == undefined",
                   7,
                   Actions().push(0).op(0x43).pushUndefined().op(kEquals2).trace(),
                   {"false"}});
  // Object(1) == 1 and Object(1) == Object(1)
  auto boxOne = [](Actions& a) -> Actions& {
    return a.push(1).push(1).push("Object").op(kCallFunction);
  };
  Actions boxes;
  boxOne(boxes).push(1).op(kEquals2).trace();
  boxOne(boxes);
  boxOne(boxes).op(kEquals2).trace();
  cases.push_back({"boxed numbers", 7, boxes, {"true", "false"}});
  cases.push_back(
      {"{} < 1 is false", 7, Actions().push(0).op(0x43).push(1).op(kLess2).trace(), {"false"}});
  // Strings as numbers: only leading white space; octal and hexadecimal
  // integers from version 6, with no sign before "0x".
  auto number = [](const char* text) { return Actions().push(text).op(kToNumber).trace(); };
  cases.push_back({"text after a number", 5, number("5 "), {"NaN"}});
  cases.push_back({"text after a number, version 4", 4, number("5 x"), {"5"}});
  cases.push_back({"leading space", 7, number(" \t5"), {"5"}});
  cases.push_back({"octal from 6", 6, number("010"), {"8"}});
  cases.push_back({"decimal before 6", 5, number("010"), {"10"}});
  cases.push_back({"hex wraps to 32 bits", 7, number("0xFFFFFFFF"), {"-1"}});
  cases.push_back({"no sign before 0x", 7, number("-0x10"), {"NaN"}});
  auto parseFloat = [](const char* text) {
    return Actions().push(text).push(1).push("parseFloat").op(kCallFunction).trace();
  };
  cases.push_back({"parseFloat passes a second point", 7, parseFloat("1.5.5e3"), {"1.55"}});
  cases.push_back({"parseFloat's exponent wraps", 7, parseFloat("1e4294967297"), {"10"}});
  cases.push_back({"parseFloat takes the leading number", 7, parseFloat(" -3.5e1x"), {"-35"}});
  // (NaN).toString(2): the most negative integer's digits, as the reference prints them
  cases.push_back(
      {"NaN in radix 2",
       7,
       Actions().push(2).push(1).push("NaN").getVariable().push("toString").op(kCallMethod).trace(),
       {"-/0000000000000000000000000000000"}});
  cases.push_back({"true prints as 1 in version 4",
                   4,
                   Actions().push(1).push(1).op(0x0E).push("x").op(0x21).trace(),
                   {"1x"}});
  cases.push_back(
      {"a carriage return ends a traced line", 7, Actions().push("a\rb").trace(), {"a\nb"}});
  // f = function(x, y) { trace(typeof this); return y; }
  // f.call(5); f.apply(null, {length: 2, 1: "b"}); trace(f.call(undefined) == undefined)
  Actions fBody;
  fBody.push("this").getVariable().op(kTypeOf).trace().push("y").getVariable().op(kReturn);
  Actions callApply;
  callApply.push("f").defineFunction("", {"x", "y"}, fBody).setVariable();
  callApply.push(5).push(1).push("f").getVariable().push("call").op(kCallMethod).op(kPop);
  callApply.push("length").push(2).push("1").push("b").push(2).op(0x43).pushNull().push(2);
  callApply.push("f").getVariable().push("apply").op(kCallMethod).trace();
  cases.push_back({"call and apply", 7, callApply, {"object", "object", "b"}});
  // new Error("boom") prints its message; new Error() the prototype's.
  Actions errors;
  New(errors.push("boom").push(1), "Error").trace();
  New(errors.push(0), "Error").push("name").op(kGetMember).trace();
  cases.push_back({"Error", 7, errors, {"boom", "Error"}});
  auto parseInt = [](const char* text) {
    return Actions().push(text).push(1).push("parseInt").op(kCallFunction).trace();
  };
  cases.push_back({"parseInt reads a leading 0 as octal", 7, parseInt("-0100"), {"-64"}});
  cases.push_back({"parseInt: octal needs octal digits only", 7, parseInt("0100z"), {"100"}});
  cases.push_back({"parseInt: no sign before 0x", 7, parseInt("-0x10"), {"NaN"}});
  cases.push_back({"parseInt of nothing",
                   7,
                   Actions().push(0).push("parseInt").op(kCallFunction).trace(),
                   {"undefined"}});
  cases.push_back({"Math.min of nothing",
                   7,
                   Actions().push(0).push("Math").getVariable().push("min").op(kCallMethod).trace(),
                   {"Infinity"}});
  // a = [1, 2, 3]; a.length = 1; trace(a); a[3] = 4; trace(a.length); trace([2, 1].sort(true))
  Actions lengths;
  lengths.push("a").push(3).push(2).push(1).push(3).op(kInitArray).setVariable();
  lengths.push("a").getVariable().push("length").push(1).op(kSetMember);
  lengths.push("a").getVariable().trace();
  lengths.push("a").getVariable().push("3").push(4).op(kSetMember);
  lengths.push("a").getVariable().push("length").op(kGetMember).trace();
  lengths.pushBool(true)
      .push(1)
      .push(1)
      .push(2)
      .push(2)
      .op(kInitArray)
      .push("sort")
      .op(kCallMethod);
  lengths.trace();
  cases.push_back({"array lengths and sort's arguments", 7, lengths, {"1", "4", "undefined"}});
  auto upperThis = [] { return Actions().push("THIS").getVariable().trace(); };
  cases.push_back({"THIS is this before 7", 6, upperThis(), {"_level0"}});
  cases.push_back({"THIS is no name from 7", 7, upperThis(), {"undefined"}});
  for (auto& c : cases) EXPECT_EQ(TraceOf(c.code, c.version), c.expected) << c.name;
}

TEST(SwfLanguage, PropertyVersionBitsHideByVersion) {
  // o.p = 1; ASSetPropFlags(o, "p", bits); trace(o.p); o.p = 2; trace(o.p)
  struct Case {
    int bits, version;
    Lines expected;
  };
  const Case cases[] = {{0x80, 5, {"undefined", "2"}},  {0x80, 6, {"1", "2"}},
                        {0x100, 6, {"undefined", "2"}}, {0x100, 7, {"1", "2"}},
                        {0x400, 6, {"undefined", "2"}}, {0x1000, 7, {"undefined", "2"}},
                        {0x1000, 8, {"1", "2"}},        {0x4000, 9, {"undefined", "2"}},
                        {0x4000, 10, {"1", "2"}}};
  for (const auto& c : cases) {
    Actions a;
    a.push("o").push(0).op(0x43).setVariable();
    a.push("o").getVariable().push("p").push(1).op(kSetMember);
    a.push(c.bits).push("p").push("o").getVariable().push(3).push("ASSetPropFlags");
    a.op(kCallFunction).op(kPop);
    a.push("o").getVariable().push("p").op(kGetMember).trace();
    // A write makes it seen again.
    a.push("o").getVariable().push("p").push(2).op(kSetMember);
    a.push("o").getVariable().push("p").op(kGetMember).trace();
    EXPECT_EQ(TraceOf(a, c.version), c.expected) << c.bits << " in " << c.version;
  }
}

// A clip value outlives its clip as the path the clip was made with: gone,
// it reads as empty text and has no properties; a new clip at that path
// takes its place.
TEST(SwfLanguage, AClipValueIsItsPathOnceTheClipIsGone) {
  Actions a;
  auto make = [&a](const char* name, int depth) -> Actions& {
    return a.push(depth)
        .push(name)
        .push(2)
        .push("this")
        .getVariable()
        .push("createEmptyMovieClip")
        .op(kCallMethod);
  };
  auto clip = [&a]() -> Actions& { return a.push("clip").getVariable(); };
  a.push("clip");
  make("a", 1).setVariable();
  clip().push("_name").push("b").op(kSetMember);
  clip().trace();
  a.push(0);
  clip().push("removeMovieClip").op(kCallMethod).op(kPop);
  a.push("[");
  clip().op(kAdd2).push("]").op(kAdd2).trace();
  clip().push("_x").op(kGetMember).trace();
  clip().op(kTypeOf).trace();
  make("a", 2).op(kPop);
  clip().trace();
  clip().push("_name").op(kGetMember).trace();
  // Digits after "_level" name the level, whatever follows them.
  a.push("_level0x").getVariable().trace();
  EXPECT_EQ(TraceOf(a, 8),
            (Lines{"_level0.b", "[]", "undefined", "movieclip", "_level0.a", "a", "_level0"}));
}

TEST(SwfLanguage, ScopesRegistersAndTheStack) {
  // _global.a = {b: {c: "global"}}; a = {b: "timeline"};
  // trace(eval("a.b.c")); trace(eval("a.b")): each scope is tried in turn.
  Actions a;
  a.push("_global").getVariable().push("a").push("b").push("c").push("global").push(1).op(0x43);
  a.push(1).op(0x43).op(kSetMember);
  a.push("a").push("b").push("timeline").push(1).op(0x43).setVariable();
  a.push("a.b.c").getVariable().trace();
  a.push("a.b").getVariable().trace();
  // Register 3 belongs to the frame; a DefineFunction2 function with two
  // registers reads and writes it there.
  Actions body;
  body.pushRegister(3).trace().push("function").storeRegister(3).op(kPop);
  a.push("frame").storeRegister(3).op(kPop);
  a.defineFunction2("f", {}, 2, 0, body);
  a.push(0).push("f").op(kCallFunction).op(kPop);
  a.pushRegister(3).trace();
  // A throw drops what its try block pushed, and only that.
  a.push("kept");
  a.tryBlock(Actions().push("dropped").push("e").op(kThrow), "e", Actions(), Actions());
  a.trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"global", "timeline", "frame", "function", "kept"}));
}

// What one script of a frame leaves on the stack, the next one of that
// frame pops; a new frame starts with none.
TEST(SwfLanguage, AFramesScriptsShareOneStack) {
  swfw::Bytes sprite;
  swfw::DoAction(sprite, Actions().trace().push("from the sprite"));
  swfw::ShowFrame(sprite);
  swfw::Bytes tags;
  swfw::DoAction(tags, Actions().push("from the root"));
  swfw::DefineSprite(tags, 1, 1, sprite.b);
  swfw::Place p;
  p.id = 1;
  swfw::PlaceObject(tags, p);
  swfw::DoAction(tags, Actions().trace());
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().trace().stop());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2, 8));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"from the root", "from the sprite", "undefined"}));
}

// C implements the interfaces pushed before it: instanceof finds their
// prototypes as they were then, nested ones too, and C implements once.
TEST(SwfLanguage, ImplementsRecordsPrototypesOnce) {
  Actions a;
  for (const char* name : {"C", "I", "J", "K", "N"}) a.defineFunction(name, {}, Actions());
  a.push("o").push(0);
  New(a, "C").setVariable();
  auto implement = [&](const char* cls, std::vector<const char*> ifaces) {
    for (const char* i : ifaces) a.push(i).getVariable();
    a.push(static_cast<int>(ifaces.size())).push(cls).getVariable().op(kImplementsOp);
  };
  auto check = [&](const char* cls) {
    a.push("o").getVariable().push(cls).getVariable().op(kInstanceOf).trace();
  };
  implement("C", {});
  check("I");
  implement("C", {"I"});
  implement("C", {"J"});  // ignored: C has its interfaces
  implement("I", {"N"});
  check("I");
  check("J");
  check("N");
  // K gets a new prototype after D implements it: D still has the old one,
  // which G = {prototype: old} names.
  a.defineFunction("D", {}, Actions());
  a.push("o").push(0);
  New(a, "D").setVariable();
  implement("D", {"K"});
  a.push("G").push("prototype").push("K").getVariable().push("prototype").op(kGetMember);
  a.push(1).op(0x43).setVariable();
  a.push("K").getVariable().push("prototype").push(0).push("Object").op(kNewObject).op(kSetMember);
  check("K");
  check("G");
  EXPECT_EQ(TraceOf(a, 7), (Lines{"false", "true", "false", "true", "false", "true"}));
}

// A primitive's members and `this` come from an object the global String,
// Number or Boolean of the moment makes; one that is no constructor makes
// none, and a call's `this` is then the global object.
TEST(SwfLanguage, PrimitivesBecomeObjectsOfTheGlobalConstructors) {
  Actions a;
  // function S(v) { trace("S " + v); } S.prototype.tag = "mine"; _global.String = S;
  a.defineFunction("S", {"v"}, Actions().push("S ").push("v").getVariable().op(kAdd2).trace());
  a.push("S").getVariable().push("prototype").op(kGetMember).push("tag").push("mine");
  a.op(kSetMember);
  a.push("_global").getVariable().push("String").push("S").getVariable().op(kSetMember);
  a.push("abc").push("tag").op(kGetMember).trace();
  a.push("abc").push("length").op(kGetMember).trace();
  // _global.Number = "x"; f.call(1) finds this === _global.
  a.push("_global").getVariable().push("Number").push("x").op(kSetMember);
  a.defineFunction(
      "f", {},
      Actions().push("this").getVariable().push("_global").getVariable().op(kStrictEquals).trace());
  a.push(1).push(1).push("f").getVariable().push("call").op(kCallMethod).op(kPop);
  a.push(2).push("valueOf").op(kGetMember).trace();
  // P.prototype = true: a new P's __proto__ is that boolean.
  a.defineFunction("P", {}, Actions());
  a.push("P").getVariable().push("prototype").pushBool(true).op(kSetMember);
  a.push(0).push("P").op(kNewObject).push("__proto__").op(kGetMember).op(kTypeOf).trace();
  EXPECT_EQ(TraceOf(a, 8),
            (Lines{"S abc", "mine", "S abc", "undefined", "true", "undefined", "boolean"}));
}

TEST(SwfLanguage, ForInOrderAndArrayRewrites) {
  // P = {}; P.c = 3; o = {}; o.__proto__ = P; o.a = 1; o.b = 2; for (k in o) trace(k);
  Actions a;
  a.push("P").push(0).op(0x43).setVariable();
  a.push("P").getVariable().push("c").push(3).op(kSetMember);
  a.push("o").push(0).op(0x43).setVariable();
  a.push("o").getVariable().push("__proto__").push("P").getVariable().op(kSetMember);
  a.push("o").getVariable().push("a").push(1).op(kSetMember);
  a.push("o").getVariable().push("b").push(2).op(kSetMember);
  a.push("o").getVariable().op(0x55);
  a.label("next").storeRegister(0).pushNull().op(kEquals2).branchIfTrue("done");
  a.pushRegister(0).trace().jump("next").label("done");
  // arr = [1, 2, 3]; element 0 read-only and undeletable: reverse and shift
  // leave it.
  a.push("arr").push(3).push(2).push(1).push(3).op(kInitArray).setVariable();
  a.push(6).push("0").push("arr").getVariable().push(3).push("ASSetPropFlags");
  a.op(kCallFunction).op(kPop);
  a.push(0).push("arr").getVariable().push("reverse").op(kCallMethod).trace();
  a.push(0).push("arr").getVariable().push("shift").op(kCallMethod).trace();
  a.push("arr").getVariable().trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"c", "b", "a", "1,2,1", "1", "1,1"}));
}

TEST(SwfLanguage, ClipScalesRotationAndSize) {
  // A 50 x 20 px rectangle in clip "c".
  swfw::Bytes sprite;
  swfw::Place inner;
  inner.id = 1;
  swfw::PlaceObject(sprite, inner);
  swfw::ShowFrame(sprite);
  swfw::Bytes tags;
  swfw::DefineRectShape(tags, 1, {0, 1000, 0, 400}, 255, 0, 0);
  swfw::DefineSprite(tags, 2, 1, sprite.b);
  swfw::Place outer;
  outer.id = 2;
  outer.name = "c";
  swfw::PlaceObject(tags, outer);
  auto prop = [](Actions& a, const char* name) {
    a.push("c").getVariable().push(name).op(kGetMember).trace();
  };
  auto set = [](Actions& a, const char* name, double v) {
    a.push("c").getVariable().push(name).push(v).op(kSetMember);
  };
  Actions a;
  // _rotation 182 wraps to -178 and -98 reads back exactly.
  set(a, "_rotation", 182);
  prop(a, "_rotation");
  set(a, "_rotation", -98);
  prop(a, "_rotation");
  set(a, "_rotation", 0);
  // _width 100 doubles the x scale and leaves y alone; _height then 10 halves y.
  set(a, "_width", 100);
  prop(a, "_xscale");
  prop(a, "_yscale");
  set(a, "_height", 10);
  prop(a, "_height");
  prop(a, "_yscale");
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1, 8));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"-178", "-98", "200", "100", "10", "50"}));
}

TEST(SwfLanguage, AWatcherThatSetsItsOwnPropertyStopsAtTheNestingLimit) {
  // n = 0; o.watch("p", function(name, old, v) { n++; o.p = v; return v; }); o.p = 1; trace(n)
  Actions watcher;
  watcher.push("n").push("n").getVariable().op(0x50).setVariable();
  watcher.push("o").getVariable().push("p").push("v").getVariable().op(kSetMember);
  watcher.push("v").getVariable().op(kReturn);
  Actions a;
  a.push("n").push(0).setVariable();
  a.push("o").push(0).op(0x43).setVariable();
  a.defineFunction("", {"name", "old", "v"}, watcher).push("p").push(2);
  a.push("o").getVariable().push("watch").op(kCallMethod).op(kPop);
  a.push("o").getVariable().push("p").push(1).op(kSetMember);
  a.push("n").getVariable().trace();
  a.push("o").getVariable().push("p").op(kGetMember).trace();
  // Up to version 6 nothing nests: the watcher's own write is plain.
  EXPECT_EQ(TraceOf(a, 6), (Lines{"1", "1"}));
  EXPECT_EQ(TraceOf(a, 7), (Lines{"65", "1"}));
}

// o.watch("p", w); o.addProperty("p", g, null): the watcher hears of the
// change to undefined, its answer is what the pair holds, and the pair
// keeps its watcher.
TEST(SwfLanguage, AddPropertyTellsTheWatcher) {
  Actions watcher;
  watcher.push("old").getVariable().push("->").op(kAdd2).push("v").getVariable().op(kAdd2).trace();
  watcher.push("from the watcher").op(kReturn);
  Actions a;
  a.push("o").push(0).op(0x43).setVariable();
  a.defineFunction("", {"name", "old", "v"}, watcher).push("p").push(2);
  a.push("o").getVariable().push("watch").op(kCallMethod).op(kPop);
  // The getter reads its own property: too deep, so the value kept.
  a.pushNull();
  a.defineFunction("", {}, Actions().push("o").getVariable().push("p").op(kGetMember).op(kReturn));
  a.push("p").push(3).push("o").getVariable().push("addProperty").op(kCallMethod).trace();
  a.push("o").getVariable().push("p").op(kGetMember).trace();
  a.push("p").push(1).push("o").getVariable().push("unwatch").op(kCallMethod).trace();
  EXPECT_EQ(TraceOf(a, 6), (Lines{"->", "true", "from the watcher", "false"}));
}

TEST(SwfLanguage, ClosuresFromVersion6Only) {
  // function outer() { var secret = "inner"; return function() { return secret; } }
  // secret = "timeline"; trace(outer()());
  Actions innerBody;
  innerBody.push("secret").getVariable().op(kReturn);
  Actions outerBody;
  outerBody.push("secret").push("inner").op(0x3C);  // DefineLocal
  outerBody.defineFunction("", {}, innerBody).op(kReturn);
  Actions a;
  a.defineFunction("outer", {}, outerBody);
  a.push("secret").push("timeline").setVariable();
  a.push(0).push("outer").op(kCallFunction).push(0).op(0x4D).pushUndefined().op(kCallMethod);
  a.trace();
  EXPECT_EQ(TraceOf(a, 6), (Lines{"inner"}));
  EXPECT_EQ(TraceOf(a, 5), (Lines{"timeline"}));
}

TEST(SwfLanguage, PrototypesExtendsAndSuper) {
  // function A(n) { trace("A " + n); }  A.prototype.hello = function() { return "A.hello"; }
  // function B() { super(7); }  B extends A;
  // B.prototype.hello = function() { return "B+" + super.hello(); }
  // b = new B(); trace(b.hello()); trace(b instanceof A);
  Actions aBody;
  aBody.push("A ").push("n").getVariable().op(kAdd2).trace();
  Actions aHello;
  aHello.push("A.hello").op(kReturn);
  Actions bBody;
  bBody.push(7).push(1).push("super").getVariable().pushUndefined().op(kCallMethod).op(kPop);
  Actions bHello;
  bHello.push("B+").push(0).push("super").getVariable().push("hello").op(kCallMethod);
  bHello.op(kAdd2).op(kReturn);
  Actions a;
  a.defineFunction("A", {"n"}, aBody);
  a.push("A").getVariable().push("prototype").op(kGetMember).push("hello");
  a.defineFunction("", {}, aHello).op(kSetMember);
  a.defineFunction("B", {}, bBody);
  a.push("B").getVariable().push("A").getVariable().op(kExtends);
  a.push("B").getVariable().push("prototype").op(kGetMember).push("hello");
  a.defineFunction("", {}, bHello).op(kSetMember);
  a.push("b").push(0);
  New(a, "B").setVariable();
  a.push(0).push("b").getVariable().push("hello").op(kCallMethod).trace();
  a.push("b").getVariable().push("A").getVariable().op(kInstanceOf).trace();
  // function C() { super(); } C.prototype = new B(): super() written as a call of
  // the name finds the B that made C's prototype, and B's own super() A.
  a.defineFunction("C", {}, Actions().push(0).push("super").op(kCallFunction).op(kPop));
  a.push("C").getVariable().push("prototype").push(0);
  New(a, "B").op(kSetMember);
  a.push(0);
  New(a, "C").op(kPop);
  // function D() { super(8); } as a plain call of "super"; D extends A.
  a.defineFunction("D", {}, Actions().push(8).push(1).push("super").op(kCallFunction).op(kPop));
  a.push("D").getVariable().push("A").getVariable().op(kExtends);
  a.push(0).push("D").op(kNewObject).op(kPop);
  EXPECT_EQ(TraceOf(a, 7), (Lines{"A 7", "B+A.hello", "true", "A 7", "A 7", "A 8"}));
}

TEST(SwfLanguage, SuperIntoABuiltInSetsUpThis) {
  // function X() { trace(typeof super(args...)); }  X extends Ctor;
  // x = new X(); then each check on x. super() makes the existing `this`
  // the built-in: an array with its length and methods, a Date with its time.
  struct Case {
    const char* ctor;
    std::vector<Value> args;
    std::vector<std::pair<const char*, int>> checks;  // method (with no arguments) or member (-1)
    Lines expected;
  };
  const Case cases[] = {
      {"Array",
       {Value("foo"), Value("bar")},
       {{"length", -1}, {"shift", 0}, {"length", -1}, {"toString", 0}},
       {"object", "2", "foo", "1", "bar"}},
      {"Array", {Value(3)}, {{"length", -1}}, {"object", "3"}},
      {"Date", {Value(123456)}, {{"getTime", 0}, {"getUTCSeconds", 0}}, {"object", "123456", "3"}},
      {"Boolean", {Value(true)}, {{"valueOf", 0}}, {"boolean", "true"}},
      {"Number", {Value(12.5)}, {{"valueOf", 0}}, {"number", "12.5"}},
      {"String", {Value("hello")}, {{"length", -1}, {"toUpperCase", 0}}, {"string", "5", "HELLO"}},
      {"flash.geom.Point", {Value(1), Value(2)}, {{"x", -1}, {"y", -1}}, {"object", "1", "2"}},
      {"Sound", {Value("_level0")}, {{"getVolume", 0}}, {"object", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctor);
    Actions body;
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
      it->isString() ? body.push(it->string()) : body.push(it->number());
    body.push(static_cast<int>(c.args.size())).push("super").getVariable().pushUndefined();
    body.op(kCallMethod);
    body.op(kTypeOf);
    body.trace();
    Actions a;
    a.defineFunction("X", {}, body);
    a.push("X").getVariable().push(c.ctor).getVariable().op(kExtends);
    a.push("x").push(0);
    New(a, "X").setVariable();
    for (const auto& [name, call] : c.checks) {
      if (call < 0)
        a.push("x").getVariable().push(name).op(kGetMember).trace();
      else
        a.push(0).push("x").getVariable().push(name).op(kCallMethod).trace();
    }
    EXPECT_EQ(TraceOf(a, 8), c.expected);
  }
  // Called plainly from a method, the built-ins make new objects and leave
  // `this` alone: o.f = function() { Array(1, 2); Date(5); trace(this.length); }
  Actions f;
  f.push(2).push(1).push(2).push("Array").op(kCallFunction).op(kPop);
  f.push(5).push(1).push("Date").op(kCallFunction).op(kPop);
  f.push("this").getVariable().push("length").op(kGetMember).trace();
  f.push(0).push("this").getVariable().push("getTime").op(kCallMethod).trace();
  Actions a;
  a.push("o").push(0).op(0x43).setVariable();
  a.push("o").getVariable().push("f").defineFunction("", {}, f).op(kSetMember);
  a.push(0).push("o").getVariable().push("f").op(kCallMethod).op(kPop);
  EXPECT_EQ(TraceOf(a, 8), (Lines{"undefined", "undefined"}));

  // A super follows this's prototype as it is when used:
  // K.prototype.m = function() { this.__proto__ = {__proto__: Array.prototype,
  //   __constructor__: Array}; var z = super; z("a", "b"); trace(this.length); }
  Actions m;
  m.push("this").getVariable().push("__proto__").push("__proto__");
  m.push("Array").getVariable().push("prototype").op(kGetMember);
  m.push("__constructor__").push("Array").getVariable().push(2).op(0x43).op(kSetMember);
  m.push("z").push("super").getVariable().op(0x3C);
  m.push("b").push("a").push(2).push("z").op(kCallFunction).op(kPop);
  m.push("this").getVariable().push("length").op(kGetMember).trace();
  Actions b;
  b.defineFunction("K", {}, Actions());
  b.push("K").getVariable().push("prototype").op(kGetMember).push("m");
  b.defineFunction("", {}, m).op(kSetMember);
  b.push(0).push(0);
  New(b, "K").push("m").op(kCallMethod).op(kPop);
  EXPECT_EQ(TraceOf(b, 8), (Lines{"2"}));
}

TEST(SwfLanguage, DefineFunction2RegistersAndPreloads) {
  // function f(x in r3) with this in r1 and arguments in r2:
  // trace(r3); trace(r2.length); trace(typeof arguments)
  Actions body;
  body.pushRegister(3).trace();
  body.pushRegister(2).push("length").op(kGetMember).trace();
  body.push("arguments").getVariable().op(kTypeOf).trace();
  Actions a;
  a.defineFunction2("f", {{3, "x"}}, 4, 0x0001 | 0x0004, body);
  a.push("b").push("a").push(2).push("f").op(kCallFunction).op(kPop);
  EXPECT_EQ(TraceOf(a, 7), (Lines{"a", "2", "undefined"}));
}

TEST(SwfLanguage, ThisRegistersAndNamesAsTheReferenceHasThem) {
  // function f() { this = 5; g(); trace(this); } function g() { trace(typeof this); }
  // this = "frame"; f(); trace(this): `this` is a local of each function.
  Actions f, g;
  f.push("this").push(5).setVariable().push(0).push("g").op(kCallFunction).op(kPop);
  f.push("this").getVariable().trace();
  g.push("this").getVariable().op(kTypeOf).trace();
  Actions a;
  a.defineFunction("f", {}, f).defineFunction("g", {}, g);
  a.push("this").push("frame").setVariable().push(0).push("f").op(kCallFunction).op(kPop);
  a.push("this").getVariable().trace();
  // A root has no _parent, so preloading _parent and _global puts _global in r1.
  a.defineFunction2("p", {}, 2, 0x0080 | 0x0100 | 0x0002 | 0x0008 | 0x0020,
                    Actions().pushRegister(1).op(kTypeOf).trace());
  a.push(0).push("p").op(kCallFunction).op(kPop);
  // _root = "fake" makes a variable of that name; _parent and _global too.
  a.push("_root").push("fake").setVariable().push("_root").getVariable().trace();
  a.push("_global").push("fake2").setVariable().push("_global").getVariable().trace();
  // Level names: _flashN too, N from the leading digits wrapped to 32 bits.
  for (const char* n : {"_flash0", "_level4294967296", "_level0a", "_level-1", "_level2"})
    a.push(n).getVariable().op(kTypeOf).trace();
  // addProperty needs a setter or null, and keeps the value the watcher sees as old.
  a.push("o").push("v").push(1).push(1).op(0x43).setVariable();
  a.defineFunction("", {}, Actions().push("getter").op(kReturn)).push("v").push(2);
  a.push("o").getVariable().push("addProperty").op(kCallMethod).trace();
  a.pushNull().defineFunction("", {}, Actions().push("getter").op(kReturn)).push("v").push(3);
  a.push("o").getVariable().push("addProperty").op(kCallMethod).trace();
  a.defineFunction("", {"n", "old"}, Actions().push("old").getVariable().trace());
  a.push("v").push(2).push("o").getVariable().push("watch").op(kCallMethod).op(kPop);
  a.push("o").getVariable().push("v").push(7).op(kSetMember);
  // A prototype chain without end stops the whole script.
  a.push("o").getVariable().push("__proto__").push("o").getVariable().op(kSetMember);
  a.push("o").getVariable().push("missing").op(kGetMember).trace();
  a.push("never").trace();
  EXPECT_EQ(TraceOf(a, 7),
            (Lines{"movieclip", "5", "frame", "object", "fake", "fake2", "movieclip", "movieclip",
                   "movieclip", "undefined", "undefined", "false", "true", "1"}));

  // The four registers of the timeline's scripts start empty in each block.
  swfw::Bytes tags;
  swfw::DoAction(tags, Actions().push(42).storeRegister(0).op(kPop).pushRegister(0).trace());
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().pushRegister(0).trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2, 7));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"42", "undefined"}));
}

TEST(SwfLanguage, CallsKnowTheirCallerConstructorAndThis) {
  // function inner() { trace(arguments.caller == outer); } function outer() { inner(); }
  Actions inner, outer;
  inner.push("arguments").getVariable().push("caller").op(kGetMember);
  inner.push("outer").getVariable().op(kEquals2).trace();
  outer.push(0).push("inner").op(kCallFunction).op(kPop);
  Actions a;
  a.defineFunction("inner", {}, inner).defineFunction("outer", {}, outer);
  a.push(0).push("outer").op(kCallFunction).op(kPop);
  // From a frame script the caller is null.
  a.push(0).push("inner").op(kCallFunction).op(kPop);
  // o = {name: "o", f: function() { trace(this.name); }}; with (o) f();
  a.push("o").push("name").push("o").push("f");
  a.defineFunction("", {},
                   Actions().push("this").getVariable().push("name").op(kGetMember).trace());
  a.push(2).op(0x43).setVariable();
  a.push("o").getVariable().withBlock(Actions().push(0).push("f").op(kCallFunction).op(kPop));
  // A missing member is asked of __resolve: o.__resolve = function(n) { return n + "!"; }
  a.push("o").getVariable().push("__resolve");
  a.defineFunction("", {"n"}, Actions().push("n").getVariable().push("!").op(kAdd2).op(kReturn));
  a.op(kSetMember).push("o").getVariable().push("x").op(kGetMember).trace();
  // Function(v) is v; Function() a bare object.
  a.push(7).push(1).push("Function").op(kCallFunction).trace();
  a.push(0).push("Function").op(kCallFunction).op(kTypeOf).trace();
  // new F() has F as its own constructor up to version 6 only.
  a.defineFunction("F", {}, Actions());
  a.push("constructor").push(1);
  New(a.push(0), "F").push("hasOwnProperty").op(kCallMethod).trace();
  Lines common{"true", "false", "o", "x!", "7", "object"};
  Lines v6 = common, v7 = common;
  v6.push_back("true");
  v7.push_back("false");
  EXPECT_EQ(TraceOf(a, 6), v6);
  EXPECT_EQ(TraceOf(a, 7), v7);
}

TEST(SwfLanguage, AccessorRecursionAndTheMoviesCallLimit) {
  // o.addProperty("p", function() { return o.p; }, function(v) { o.p = "f"; }); o.p = "b";
  // trace(o.p): the setter's own writes stop at the limit, and the outermost
  // write is the value the too-deep getter gives.
  Actions a;
  a.push("o").push(0).op(0x43).setVariable();
  a.defineFunction("", {"v"}, Actions().push("o").getVariable().push("p").push("f").op(kSetMember));
  a.defineFunction("", {}, Actions().push("o").getVariable().push("p").op(kGetMember).op(kReturn));
  a.push("p").push(3).push("o").getVariable().push("addProperty").op(kCallMethod).op(kPop);
  a.push("o").getVariable().push("p").push("b").op(kSetMember);
  a.push("o").getVariable().push("p").op(kGetMember).trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"b"}));

  // A movie's ScriptLimits tag of 3: function r() { trace("r"); r(); } runs
  // twice, and the failing call ends the script.
  Actions r;
  r.defineFunction("r", {}, Actions().push("r").trace().push(0).push("r").op(kCallFunction));
  r.push(0).push("r").op(kCallFunction).push("never").trace();
  swfw::Bytes tags;
  swfw::Tag(tags, 65, {3, 0, 10, 0});
  swfw::DoAction(tags, r);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1, 7));
  run.frames(1);
  EXPECT_EQ(run.traces, (Lines{"r", "r"}));
}

TEST(SwfLanguage, NativeObjectsFlagListsAndPrototypeValues) {
  // f = new flash.filters.BlurFilter(10, 20); BlurFilter.call(f, 1, 2): a
  // second constructor call leaves the filter as it was.
  Actions a;
  a.push("f").push(20).push(10).push(2).push("flash.filters").getVariable().push("BlurFilter");
  a.op(0x53).setVariable();
  a.push(2).push(1).push("f").getVariable().push(3).push("flash.filters.BlurFilter").getVariable();
  a.push("call").op(kCallMethod).op(kPop);
  a.push("f").getVariable().push("blurX").op(kGetMember).trace();
  // ASSetPropFlags(o, {toString: function() { return "a"; }}, 1): the
  // object's text names the properties.
  a.push("o").push("a").push(1).push("b").push(2).push(2).op(0x43).setVariable();
  a.push(1).push("toString").defineFunction("", {}, Actions().push("a").op(kReturn));
  a.push(1).op(0x43).push("o").getVariable().push(3).push("ASSetPropFlags").op(kCallFunction);
  a.op(kPop).push("a").push(1).push("o").getVariable().push("isPropertyEnumerable");
  a.op(kCallMethod).trace();
  // __proto__ holds any value; delete takes the prototype away.
  a.push("o").getVariable().push("__proto__").push(5).op(kSetMember);
  a.push("o").getVariable().push("__proto__").op(kGetMember).trace();
  a.push("o").getVariable().push("__proto__").pushNull().op(kSetMember);
  a.push("o").getVariable().push("__proto__").op(kGetMember).trace();
  a.push("p").push(0).op(0x43).setVariable();
  a.push("p").getVariable().push("__proto__").op(0x3A).op(kPop);
  a.push("p").getVariable().push("toString").op(kGetMember).op(kTypeOf).trace();
  EXPECT_EQ(TraceOf(a, 8), (Lines{"10", "false", "5", "null", "undefined"}));
}

TEST(SwfLanguage, BuiltInsByNumber) {
  Actions a;
  // ASnative(100, 0)("&"): escape; the index wraps to 32 bits, past 16 it names none.
  a.push("&").push(1).push(0).push(100).push(2).push("ASnative").op(kCallFunction);
  a.pushUndefined().op(kCallMethod).trace();
  a.push(4294967296.0).push(100).push(2).push("ASnative").op(kCallFunction).op(kTypeOf).trace();
  a.push(65536).push(100).push(2).push("ASnative").op(kCallFunction).op(kTypeOf).trace();
  // A Math number past its methods converts two arguments and gives NaN.
  a.push("noisy").push("valueOf");
  a.defineFunction("", {}, Actions().push("valueOf").trace().push(2).op(kReturn));
  a.push(1).op(0x43).setVariable();
  a.push("noisy").getVariable().push("noisy").getVariable().push("noisy").getVariable();
  a.push(3).push(50).push(200).push(2).push("ASnative").op(kCallFunction);
  a.pushUndefined().op(kCallMethod).trace();
  // d = new Date(1234); ASSetNative(d, 103, ",t,8hidden", 15): t is getTime
  // (index 16), and "hidden" is for version 8 movies only.
  a.push("d").push(1234).push(1);
  New(a, "Date").setVariable();
  a.push(15).push(",t,8hidden").push(103).push("d").getVariable().push(4);
  a.push("ASSetNative").op(kCallFunction).op(kPop);
  a.push(0).push("d").getVariable().push("t").op(kCallMethod).trace();
  a.push("d").getVariable().push("hidden").op(kGetMember).op(kTypeOf).trace();
  // ASnew(): true in a function run by new only.
  a.push("ASnew").push(0).push(2).push(2).push("ASnative").op(kCallFunction).setVariable();
  a.defineFunction("F", {}, Actions().push(0).push("ASnew").op(kCallFunction).trace());
  a.push(0).push("F").op(kCallFunction).op(kPop).push(0);
  New(a, "F").op(kPop);
  EXPECT_EQ(TraceOf(a, 7), (Lines{"%26", "function", "undefined", "valueOf", "valueOf", "NaN",
                                  "1234", "undefined", "false", "true"}));
}

TEST(SwfLanguage, ExceptionsRunCatchAndFinally) {
  Actions body;
  body.push("thrown").op(kThrow).push("not reached").trace();
  Actions onCatch;
  onCatch.push("caught ").push("e").getVariable().op(kAdd2).trace();
  Actions onFinally;
  onFinally.push("finally").trace();
  Actions a;
  a.tryBlock(body, "e", onCatch, onFinally);
  a.push("after").trace();
  // An uncaught throw ends the script, not the movie, and the log tells of it.
  Actions rethrow;
  rethrow.push("again").op(kThrow);
  a.tryBlock(Actions().push(1).op(kThrow), "e", rethrow, Actions().push("finally 2").trace());
  a.push("never").trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"caught thrown", "finally", "after", "finally 2",
                                  "Warning: Uncaught exception, again"}));
  Actions error;
  error.push("oops").push(1).push("Error").op(kNewObject).op(kThrow);
  EXPECT_EQ(TraceOf(error, 7), (Lines{"Warning: Uncaught exception, oops"}));
}

TEST(SwfLanguage, GlobalFunctionsAndSpecialNames) {
  Actions a;
  a.push(0).push("isNaN").op(kCallFunction).trace();
  a.push(0).push("isFinite").op(kCallFunction).trace();
  // A prototype's _global does not hide the real one.
  a.push("MovieClip").getVariable().push("prototype").op(kGetMember);
  a.push("_global").push("bad").op(kSetMember);
  a.push("_global").getVariable().op(kTypeOf).trace();
  // f[o]() with o's text empty calls f itself.
  Actions says;
  says.push("f").trace();
  Actions empty;
  empty.push("").op(kReturn);
  a.push("f").defineFunction("", {}, says).setVariable();
  a.push("o").push("toString").defineFunction("", {}, empty).push(1).op(0x43).setVariable();
  a.push(0).push("f").getVariable().push("o").getVariable().op(kCallMethod).op(kPop);
  // A toString that throws: the plain name is traced, then the error goes on.
  Actions throws;
  throws.push("oops").op(kThrow);
  a.push("t").push("toString").defineFunction("", {}, throws).push(1).op(0x43).setVariable();
  a.tryBlock(Actions().push("t").getVariable().trace(), "e",
             Actions().push("caught ").push("e").getVariable().op(kAdd2).trace(), Actions());
  // _lockroot makes a clip the _root of what is below it.
  a.push("c").push(1).push("c").push(2).push("this").getVariable();
  a.push("createEmptyMovieClip").op(kCallMethod).setVariable();
  a.push("d").push(1).push("d").push(2).push("c").getVariable();
  a.push("createEmptyMovieClip").op(kCallMethod).setVariable();
  a.push("d").getVariable().push("_root").op(kGetMember).trace();
  a.push("c").getVariable().push("_lockroot").pushBool(true).op(kSetMember);
  a.push("d").getVariable().push("_root").op(kGetMember).trace();
  // System.IME broadcasts with AsBroadcaster's own methods.
  a.push("System").getVariable().push("IME").op(kGetMember).push("addListener").op(kGetMember);
  a.push("AsBroadcaster").getVariable().push("addListener").op(kGetMember);
  a.op(kStrictEquals).trace();
  EXPECT_EQ(TraceOf(a, 8), (Lines{"true", "false", "object", "f", "[type Object]", "caught oops",
                                  "_level0", "_level0.c", "true"}));
}

TEST(SwfLanguage, AccessorsWatchersAndPropertyFlags) {
  Actions getter;
  getter.push("got").op(kReturn);
  Actions setter;
  setter.push("set ").push("v").getVariable().op(kAdd2).trace();
  Actions watcher;  // function(name, old, new) { trace(name + ":" + old + ">" + new); return 9; }
  watcher.push("name").getVariable().push(":").op(kAdd2).push("old").getVariable().op(kAdd2);
  watcher.push(">").op(kAdd2).push("nu").getVariable().op(kAdd2).trace().push(9).op(kReturn);
  Actions a;
  a.push("o").push(0).op(0x43).setVariable();
  // o.addProperty("p", getter, setter); trace(o.p); o.p = 4;
  a.defineFunction("", {"v"}, setter).defineFunction("", {}, getter).push("p").push(3);
  a.push("o").getVariable().push("addProperty").op(kCallMethod).trace();
  a.push("o").getVariable().push("p").op(kGetMember).trace();
  a.push("o").getVariable().push("p").push(4).op(kSetMember);
  // o.watch("w", watcher); o.w = 1; trace(o.w);
  a.defineFunction("", {"name", "old", "nu"}, watcher).push("w").push(2);
  a.push("o").getVariable().push("watch").op(kCallMethod).op(kPop);
  a.push("o").getVariable().push("w").push(1).op(kSetMember);
  a.push("o").getVariable().push("w").op(kGetMember).trace();
  // ASSetPropFlags(o, "w", 4): read-only, so o.w = 2 changes nothing, though
  // the watcher still hears of it.
  a.push(4).push("w").push("o").getVariable().push(3).push("ASSetPropFlags").op(kCallFunction);
  a.op(kPop).push("o").getVariable().push("w").push(2).op(kSetMember);
  a.push("o").getVariable().push("w").op(kGetMember).trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"true", "got", "set 4", "w:undefined>1", "9", "w:9>2", "9"}));
}

TEST(SwfLanguage, ArraysAndStrings) {
  auto method = [](Actions& a, const char* object, const char* name, int argc) -> Actions& {
    return a.push(argc).push(object).getVariable().push(name).op(kCallMethod);
  };
  Actions a;
  // arr = [3, 1, 10, 2]
  a.push("arr").push(2).push(10).push(1).push(3).push(4).op(kInitArray).setVariable();
  method(a, "arr", "sort", 0).trace();  // as strings
  a.push(16);                           // Array.NUMERIC | Array.DESCENDING
  a.push(2).op(0x0A);
  method(a, "arr", "sort", 1).trace();
  a.push(8);  // RETURNINDEXEDARRAY: the order, the array unchanged
  method(a, "arr", "sort", 1).trace();
  a.push("y").push("x").push(2).push(1);
  method(a, "arr", "splice", 4).trace();
  method(a, "arr", "reverse", 0).trace();
  a.push(-2);
  method(a, "arr", "slice", 1).trace();
  a.push("s").push("a,b,,c").setVariable();
  a.push(",");
  method(a, "s", "split", 1).push("length").op(kGetMember).trace();
  a.push("b");
  method(a, "s", "lastIndexOf", 1).trace();
  a.push(-3);
  method(a, "s", "slice", 1).trace();
  a.push("a b+%41%2x").push(1).push("unescape").op(kCallFunction).trace();
  a.push("a b").push(1).push("escape").op(kCallFunction).trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"1,10,2,3", "10,3,2,1", "3,0,2,1", "3,2", "1,y,x,10", "x,10", "4",
                                  "2", ",,c", "a b A", "a%20b"}));
}

// Text is indexed in UTF-16 units; versions 5 and 6 differ at the edges.
TEST(SwfLanguage, StringMethodsCountUtf16Units) {
  const std::string emoji = "\xF0\x9F\x98\x8B";  // U+1F60B, two units
  struct Case {
    const char* name;
    int version;
    std::string text;
    const char* method;
    std::vector<double> args;  // NaN stands for undefined
    std::string expected;
  };
  const double u = std::nan("");
  const Case cases[] = {
      {"length counts units", 6, "a" + emoji, "length", {}, "3"},
      {"charAt gives half a pair", 6, "a" + emoji, "charAt", {1}, "\xEF\xBF\xBD"},
      {"charCodeAt gives a surrogate", 6, "a" + emoji, "charCodeAt", {2}, "56843"},
      {"charCodeAt past the end", 6, "ab", "charCodeAt", {5}, "NaN"},
      {"charCodeAt past the end in 5", 5, "ab", "charCodeAt", {5}, "0"},
      {"indexes wrap at 32 bits", 6, "hello", "charAt", {4294967297.0}, "e"},
      {"indexOf starts at a unit", 6, emoji + "ab", "indexOf", {}, "2"},
      {"substr with a negative count", 6, "hello world", "substr", {3, -4}, "lo worl"},
      {"substr to the end with a negative count", 6, "hello world", "substr", {3, -3}, ""},
      {"substring swaps", 6, "HELLO", "substring", {3, 0}, "HEL"},
      {"slice without arguments", 6, "HELLO", "slice", {}, "undefined"},
      {"slice from undefined", 6, "HELLO", "slice", {u, u}, "HELLO"},
      {"split without a separator", 6, "a,b", "split", {u, 0}, "1"},
      {"split without a separator in 5", 5, "a,b,c", "split", {u}, "3"},
      {"toLowerCase beyond ASCII",
       6,
       "\xC3\x84\xC7\xB1\xD0\x96",
       "toLowerCase",
       {},
       "\xC3\xA4\xC7\xB3\xD0\xB6"},
      {"toUpperCase keeps what it does not know",
       6,
       "\xC8\xBA" + emoji,
       "toUpperCase",
       {},
       "\xC8\xBA" + emoji},
  };
  for (const Case& c : cases) {
    Actions a;
    bool length = std::string(c.method) == "length";
    if (c.method == std::string("indexOf")) {
      a.push("a").push(1).push(c.text).push(c.method).op(kCallMethod);
    } else if (length) {
      a.push(c.text).push("length").op(kGetMember);
    } else {
      for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
        std::isnan(*it) ? a.pushUndefined() : a.push(*it);
      a.push(static_cast<int>(c.args.size())).push(c.text).push(c.method).op(kCallMethod);
      if (c.method == std::string("split")) a.push("length").op(kGetMember);
    }
    a.trace();
    EXPECT_EQ(TraceOf(a, c.version), Lines{c.expected}) << c.name;
  }
}

// Case-blind names fold beyond ASCII, as toLowerCase does.
TEST(SwfLanguage, CaselessNamesFoldAsToLowerCase) {
  Actions a;
  a.push("\xC3\x84").push(1).setVariable().push("\xC3\xA4").getVariable().trace();
  a.push("\xC7\xB1").push(2).setVariable().push("\xC7\xB2").getVariable().trace();
  a.push("\xC8\xBA").push(3).setVariable().push("\xE2\xB1\xA5").getVariable().trace();
  EXPECT_EQ(TraceOf(a, 6), (Lines{"1", "2", "undefined"}));
}

// Two halves of a surrogate pair joined make the character.
TEST(SwfLanguage, SurrogateHalvesJoinIntoOneCharacter) {
  auto half = [](Actions& a, int unit) -> Actions& {
    return a.push(unit).push(1).push("String").getVariable().push("fromCharCode").op(kCallMethod);
  };
  Actions a;
  half(half(a, 0xD83D), 0xDE0B).op(kAdd2).trace();
  a.push("s").push("x");
  half(a, 0xD83D).op(kAdd2).setVariable();
  half(a, 0xDE0B).push(1).push("s").getVariable().push("concat").op(kCallMethod);
  a.push("x\xF0\x9F\x98\x8B").op(kEquals2).trace();
  EXPECT_EQ(TraceOf(a, 6), (Lines{"\xF0\x9F\x98\x8B", "true"}));
}

// Version 5 movies hold Windows-1252 text; what leaves the player is UTF-8.
TEST(SwfLanguage, Version5TextIsWindows1252) {
  Actions a;
  a.push("t\xC5\x80").trace().push("t\xC5\x80").push("length").op(kGetMember).trace();
  a.push(0xD801).push(1).push("String").getVariable().push("fromCharCode").op(kCallMethod);
  a.trace();
  EXPECT_EQ(TraceOf(a, 5), (Lines{"t\xC3\x85\xE2\x82\xAC", "3", "\xEF\xBF\xBD"}));
}

TEST(SwfLanguage, AScriptCannotGrowAnArrayWithoutBound) {
  Actions a;
  a.push("before").trace();
  a.push(1e12).push(1);
  New(a, "Array").op(kPop);
  a.push("not reached").trace();
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  swfw::DoAction(tags, Actions().push("frame 2").trace());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 2, 7));
  run.frames(2);
  EXPECT_EQ(run.traces, (Lines{"before", "frame 2"}));
  EXPECT_FALSE(run.player.warnings().empty());
}

// A sprite of two frames, each tracing its number, placed with clip event
// handlers; the root's frame script after it gives it onEnterFrame. The
// sprite's first frame runs where it is placed, its load event after the
// frame's actions.
TEST(SwfLanguage, AFrameRunsInTheReferenceOrder) {
  swfw::Bytes sprite;
  swfw::DoAction(sprite, Actions().push("sprite 1").trace());
  swfw::ShowFrame(sprite);
  swfw::DoAction(sprite, Actions().push("sprite 2").trace());
  swfw::ShowFrame(sprite);
  swfw::Bytes tags;
  swfw::DefineSprite(tags, 1, 2, sprite.b);
  swfw::Place p;
  p.id = 1;
  p.name = "s";
  p.clipActions = {{0x1, Actions().push("clip load").trace().bytes()},
                   {0x2, Actions().push("clip enterFrame").trace().bytes()},
                   {0x4, Actions().push("clip unload").trace().bytes()}};
  swfw::PlaceObject(tags, p);
  Actions root;
  Actions onEnter;
  onEnter.push("onEnterFrame").trace();
  root.push("s").getVariable().push("onEnterFrame").defineFunction("", {}, onEnter);
  root.op(kSetMember).push("root 1").trace();
  swfw::DoAction(tags, root);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 1);
  swfw::DoAction(tags, Actions().push("root 3").trace().stop());
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 3, 7));
  run.frames(3);
  // Tags run in their order: the clip placed before the frame's actions
  // loads and runs its first frame before them, and the one removed
  // before them unloads first.
  EXPECT_EQ(run.traces, (Lines{"clip load", "sprite 1", "root 1",              //
                               "clip enterFrame", "onEnterFrame", "sprite 2",  //
                               "clip unload", "root 3"}));
}

}  // namespace
}  // namespace glimmer::swf

namespace glimmer::swf {
namespace {

TEST(SwfLanguage, DatesInLocalTime) {
  setenv("TZ", "UTC-2", 1);  // two hours east of Greenwich, no summer time
  tzset();
  // d = new Date(2001, 1, 3, 4, 5, 6); trace(d); trace(d.getHours()); trace(d.getUTCHours());
  Actions a;
  a.push("d").push(6).push(5).push(4).push(3).push(1).push(2001).push(6).push("Date");
  a.op(kNewObject).setVariable();
  a.push("d").getVariable().trace();
  a.push(0).push("d").getVariable().push("getHours").op(kCallMethod).trace();
  a.push(0).push("d").getVariable().push("getUTCHours").op(kCallMethod).trace();
  a.push(0).push("d").getVariable().push("getTimezoneOffset").op(kCallMethod).trace();
  // d.setMonth(13) rolls into the next year; Date.UTC(1970, 0, 2) is one day.
  a.push(13).push(1).push("d").getVariable().push("setMonth").op(kCallMethod).op(kPop);
  a.push(0).push("d").getVariable().push("getFullYear").op(kCallMethod).trace();
  a.push(2).push(0).push(1970).push(3).push("Date").getVariable().push("UTC").op(kCallMethod);
  a.trace();
  // Date.UTC(99, 0) is in 1999; Date.UTC(1) needs a month; NaN is an invalid date.
  a.push(0).push(99).push(2).push("Date").getVariable().push("UTC").op(kCallMethod).trace();
  a.push(1).push(1).push("Date").getVariable().push("UTC").op(kCallMethod).trace();
  a.push("n").push("NaN").getVariable().push(1).push("Date").op(kNewObject).setVariable();
  a.push("n").getVariable().trace();
  a.push(0).push("n").getVariable().push("getHours").op(kCallMethod).trace();
  EXPECT_EQ(TraceOf(a, 7), (Lines{"Sat Feb 3 04:05:06 GMT+0200 2001", "4", "2", "-120", "2002",
                                  "86400000", "915148800000", "undefined", "Invalid Date", "NaN"}));
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace glimmer::swf

namespace glimmer::swf {
namespace {

TEST(SwfLanguage, IntervalsAndTimeoutsRunOnTheMovieClock) {
  // n = 0; id = setInterval(function() { n++; trace("tick " + n); if (n == 2) clearInterval(id); },
  // 100); setTimeout(function() { trace("once"); throw "late"; }, 150);
  Actions tick;
  tick.push("n").push("n").getVariable().op(0x50).setVariable();
  tick.push("tick ").push("n").getVariable().op(kAdd2).trace();
  tick.push("n").getVariable().push(2).op(kEquals2).op(0x12).branchIfTrue("end");
  tick.push("id").getVariable().push(1).push("clearInterval").op(kCallFunction).op(kPop);
  tick.label("end");
  Actions once;
  once.push("once").trace().push("late").op(kThrow);
  Actions a;
  a.push("n").push(0).setVariable();
  a.push("id").push(100).defineFunction("", {}, tick).push(2).push("setInterval");
  a.op(kCallFunction).setVariable();
  a.push(150).defineFunction("", {}, once).push(2).push("setTimeout").op(kCallFunction).op(kPop);
  // Without a delay there is no timer.
  a.defineFunction("", {}, once).push(1).push("setInterval").op(kCallFunction).op(kTypeOf).trace();
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1, 7));
  for (int i = 0; i < 5; ++i) {
    run.player.setTimeMs(i * 100.0);
    run.player.advance();
  }
  // Timers due before the next frame run in the order they fall due; a
  // throw nobody catches is reported as a frame script's is, and ends that
  // call only.
  EXPECT_EQ(run.traces,
            (Lines{"undefined", "tick 1", "once", "Warning: Uncaught exception, late", "tick 2"}));

  // An interval shorter than a frame runs several times in it.
  Actions fast;
  fast.push("k").push("k").getVariable().op(0x50).setVariable().push("k").getVariable().trace();
  fast.push("k").getVariable().push(3).op(kEquals2).op(0x12).branchIfTrue("end");
  fast.push("id").getVariable().push(1).push("clearInterval").op(kCallFunction).op(kPop);
  fast.label("end");
  Actions b;
  b.push("k").push(0).setVariable();
  b.push("id").push(10).defineFunction("", {}, fast).push(2).push("setInterval");
  b.op(kCallFunction).setVariable();
  swfw::Bytes tags2;
  swfw::DoAction(tags2, b);
  swfw::ShowFrame(tags2);
  MovieRun run2(MakeMovie(tags2, 1, 7));
  run2.player.advance();
  EXPECT_EQ(run2.traces, (Lines{"1", "2", "3"}));
}

}  // namespace
}  // namespace glimmer::swf
