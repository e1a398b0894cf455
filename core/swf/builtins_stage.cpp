// The player's objects around the movie: Stage (size, scaleMode, align,
// onResize), Mouse (hide, show, listeners), Key (isDown, getCode, getAscii,
// listeners, the key constants), System.capabilities as a Windows desktop
// player reports them, $version, and MovieClip's startDrag/stopDrag and
// useHandCursor.
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

constexpr const char* kVersion = "WIN 10,0,45,2";

}  // namespace

// Goes through the object's broadcastMessage as a script would, so one that a script has put in
// its place is the one called. The call runs as if from level 0, with its movie's version, or 6
// when it has no movie. Without level 0 or its script object nothing is sent.
void Vm::broadcast(Object* on, const std::string& message, const std::vector<Value>& args) {
  MovieClip* root = player_.level(0);
  if (!on || !root || !root->object) return;
  const Value* fn = on->lookup("broadcastMessage", false);
  if (!fn || !fn->object()) return;
  Activation a = clipActivation(*root, root->movie, root->movie ? root->movie->version() : 6);
  // broadcastMessage reads its first argument as the handler's name and hands the rest to each
  // listener: "onFullScreen" with {true} becomes {"onFullScreen", true}, and a listener gets
  // onFullScreen(true).
  std::vector<Value> all{Value(message)};
  all.insert(all.end(), args.begin(), args.end());
  try {
    call(a, *fn, on, all);
  } catch (const ScriptLimit& e) {
    player_.warn(e.message);
  } catch (const ScriptThrow& t) {
    uncaught(a, t.value);  // it ends its script; the others were told already
  } catch (...) {
  }
}

// AsBroadcaster and its initialize must be on global_ before this runs, as setupObjectMethods puts
// them there: both lookups are dereferenced unchecked.
void Vm::setupStage() {
  // No clip's script is running during setup, so the calls to initialize get a bare activation
  // with only the machine and a version filled in.
  Activation boot;
  boot.vm = this;
  boot.version = 7;
  Object* broadcaster = global_->lookup("AsBroadcaster", false)->object();
  Value initialize = *broadcaster->lookup("initialize", false);
  auto makeBroadcaster = [&](const char* name) {
    Object* o = heap().make(objectProto_);
    global_->setHidden(name, Value(o));
    // Each object gets a _listeners array of its own here, while the three listener methods are
    // the same function objects on all of them.
    call(boot, initialize, broadcaster, {Value(o)});
    return o;
  };
  // A read-only property read through a native getter.
  auto getter = [&](Object* on, const char* name, NativeFunction get, NativeFunction set = {}) {
    nativeAccessor(on, name, std::move(get), std::move(set));
  };

  // Stage: the movie's size, or under "noScale" the view's; a new scale
  // mode that changes it tells the listeners.
  Object* stage = makeBroadcaster("Stage");
  // The player holds the object itself, so a script that assigns something else to the global name
  // does not change whom the player's messages go to.
  player_.stageObject_ = stage;
  for (bool width : {true, false})
    getter(stage, width ? "width" : "height", [this, width](Activation&, Object*, const auto&) {
      return Value(player_.stageExtent(width));
    });
  // Sets one of the stage's modes and refits the view.
  auto mode = [this](std::string& to, std::string v) {
    // The size has to be read before the mode is stored, since it depends on the mode. For a 550
    // by 400 movie in an 800 by 600 view, going from "showAll" to "noScale" passes on 550 and 400,
    // while stageExtent then answers 800 and 600.
    double w = player_.stageExtent(true), h = player_.stageExtent(false);
    to = std::move(v);
    player_.viewChanged(w, h);
    return Value();
  };
  getter(
      stage, "scaleMode",
      [this](Activation&, Object*, const auto&) { return Value(player_.scaleMode_); },
      [this, mode](Activation& a, Object*, const auto& args) {
        // Matched in lower case but stored in one spelling, so "NOSCALE" reads back as "noScale".
        std::string m = Lower(ToString(a, Arg(args, 0)));
        // Unknown names leave "showAll".
        return mode(player_.scaleMode_, m == "noscale"    ? "noScale"
                                        : m == "exactfit" ? "exactFit"
                                        : m == "noborder" ? "noBorder"
                                                          : "showAll");
      });
  getter(
      stage, "align", [this](Activation&, Object*, const auto&) { return Value(player_.align_); },
      [this, mode](Activation& a, Object*, const auto& args) {
        // The text is searched once for each of the four letters, in either case, so order and
        // repeats in it don't matter: "br" and "BRB" both give "RB". Text with none of them gives
        // an empty alignment.
        std::string in = ToString(a, Arg(args, 0)), out;
        // Kept in the reference's order: L, T, R, B.
        for (char c : {'L', 'T', 'R', 'B'})
          if (std::any_of(in.begin(), in.end(), [c](char x) { return x == c || x == c + 32; }))
            out += c;
        return mode(player_.align_, out);
      });
  // "normal" or "fullScreen" in any case; others are ignored. Its
  // listeners' onFullScreen hears each change.
  getter(
      stage, "displayState",
      [this](Activation&, Object*, const auto&) { return Value(player_.displayState_); },
      [this](Activation& a, Object*, const auto& args) {
        std::string m = Lower(ToString(a, Arg(args, 0)));
        bool full = m == "fullscreen";
        // Setting the state it already has does nothing. From "normal", "FULLSCREEN" makes full
        // true against a current false, so it changes; a second time both are true and no listener
        // is called.
        if ((full || m == "normal") && full != (player_.displayState_ != "normal")) {
          // Stored before the broadcast, so a handler that reads displayState sees the new state,
          // and one that sets the same state again starts no second round.
          player_.displayState_ = full ? "fullScreen" : "normal";
          broadcast(player_.stageObject_, "onFullScreen", {Value(full)});
        }
        return Value();
      });
  stage->setHidden("showMenu", Value(true));

  // Mouse: its listeners hear the pointer; hide and show ask the host.
  Object* mouse = makeBroadcaster("Mouse");
  player_.mouseObject_ = mouse;
  // Both methods answer whether the pointer was showing before the call: a first hide gives 1, a
  // second gives 0, and a show after that gives 0 too.
  native(mouse, "hide", [this](Activation&, Object*, const auto&) {
    bool was = !player_.mouseHidden_;
    player_.mouseHidden_ = true;
    return Value(was ? 1 : 0);
  });
  native(mouse, "show", [this](Activation&, Object*, const auto&) {
    bool was = !player_.mouseHidden_;
    player_.mouseHidden_ = false;
    return Value(was ? 1 : 0);
  });

  // Key: the keys held down, the last one pressed, and the codes by name.
  Object* key = makeBroadcaster("Key");
  player_.keyObject_ = key;
  // These are the Windows virtual key codes, the same numbers isDown takes: Key.isDown(Key.LEFT)
  // asks keyDown about 37.
  static const std::pair<const char*, int> kKeys[] = {
      {"ALT", 18},    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46},
      {"DOWN", 40},   {"END", 35},      {"ENTER", 13},    {"ESCAPE", 27},  {"HOME", 36},
      {"INSERT", 45}, {"LEFT", 37},     {"PGDN", 34},     {"PGUP", 33},    {"RIGHT", 39},
      {"SHIFT", 16},  {"SPACE", 32},    {"TAB", 9},       {"UP", 38}};
  for (const auto& k : kKeys) key->setHidden(k.first, Value(k.second));
  native(key, "isDown", [this](Activation& a, Object*, const auto& args) {
    // NaN and the infinities must not reach the cast, which C++ leaves undefined for them; they
    // count as not held. A fraction is cut off, so 37.9 asks about key 37.
    double c = ToNumber(a, Arg(args, 0));
    return Value(std::isfinite(c) && player_.keyDown(static_cast<int>(c)));
  });
  native(key, "getCode",
         [this](Activation&, Object*, const auto&) { return Value(player_.lastKey_); });
  native(key, "getAscii",
         [this](Activation&, Object*, const auto&) { return Value(player_.lastAscii_); });
  native(key, "isToggled", [this](Activation& a, Object*, const auto& args) {
    double c = ToNumber(a, Arg(args, 0));
    return Value(std::isfinite(c) && player_.keyToggled(static_cast<int>(c)));
  });

  // Selection: what has the focus, and listeners told when it moves.
  Object* selection = makeBroadcaster("Selection");
  player_.selectionObject_ = selection;
  native(selection, "setFocus", [this](Activation& a, Object*, const auto& args) {
    const Value& t = Arg(args, 0);
    MovieClip* c = ThisClip(t.object());
    if (t.isString()) {
      // A path is resolved from the clip whose script is calling, or from level 0 when there is
      // none.
      MovieClip* from = a.target ? a.target->asClip() : player_.level(0);
      c = resolveTarget(a, from, ToString(a, t));
    }
    // A clip must be able to take the focus. With no clip, only null or undefined goes on, as a
    // null clip; a path that leads nowhere gives false and leaves the focus as it was.
    if (c ? !player_.canFocus(*c) : !t.isNullish()) return Value(false);
    player_.setFocus(c);
    return Value(true);
  });
  native(selection, "getFocus", [this](Activation&, Object*, const auto&) {
    MovieClip* f = player_.focus();
    // Checked again at each read, since a clip may have stopped being focusable after it got the
    // focus. The answer is a path, a form setFocus also takes.
    return f && player_.canFocus(*f) ? Value(targetPath(*f, false)) : Value::Null();
  });

  // System.capabilities: a desktop player on Windows.
  Object* system =
      global_->lookup("System", false) ? global_->lookup("System", false)->object() : nullptr;
  // A System object that is already there is kept, along with whatever it holds.
  if (!system) {
    system = heap().make(objectProto_);
    global_->setHidden("System", Value(system));
  }
  Object* caps = heap().make(objectProto_);
  system->setHidden("capabilities", Value(caps));
  // System.IME tells its listeners of composed text, as the other broadcasters do.
  Object* ime = heap().make(objectProto_);
  system->setHidden("IME", Value(ime));
  call(boot, initialize, broadcaster, {Value(ime)});
  static const std::pair<const char*, bool> kFlags[] = {{"avHardwareDisable", false},
                                                        {"hasAccessibility", true},
                                                        {"hasAudio", true},
                                                        {"hasAudioEncoder", true},
                                                        {"hasEmbeddedVideo", true},
                                                        {"hasIME", true},
                                                        {"hasMP3", true},
                                                        {"hasPrinting", true},
                                                        {"hasScreenBroadcast", false},
                                                        {"hasScreenPlayback", false},
                                                        {"hasStreamingAudio", true},
                                                        {"hasStreamingVideo", true},
                                                        {"hasVideoEncoder", true},
                                                        {"isDebugger", false},
                                                        {"localFileReadDisable", false},
                                                        {"windowlessDisable", false}};
  for (const auto& f : kFlags) caps->set(f.first, Value(f.second), false);
  caps->set("language", Value("en"), false);
  caps->set("manufacturer", Value("Adobe Windows"), false);
  caps->set("os", Value("Windows XP"), false);
  caps->set("playerType", Value("ActiveX"), false);
  caps->set("pixelAspectRatio", Value(1), false);
  caps->set("screenColor", Value("color"), false);
  caps->set("screenDPI", Value(72), false);
  caps->set("version", Value(kVersion), false);
  // The screen in logical pixels.
  for (bool x : {true, false})
    getter(caps, x ? "screenResolutionX" : "screenResolutionY",
           [this, x](Activation&, Object*, const auto&) {
             const Player& p = player_;
             // Worked out at each read, so a changed screen or view shows up. A screen size of 0
             // falls back to the view's, and if that isn't positive either, to the stage's.
             int v = x ? (p.screenWidth_ ? p.screenWidth_ : p.viewWidth_)
                       : (p.screenHeight_ ? p.screenHeight_ : p.viewHeight_);
             if (v <= 0) return Value(p.stageExtent(x));
             // Divided by the view's scale to get logical pixels: 3840 at a scale of 2 gives 1920,
             // and 2560 at 1.5 gives 1707.
             return Value(std::round(v / p.viewScale_));
           });
  global_->setHidden("$version", Value(kVersion));
  native(global_, "getVersion", [](Activation&, Object*, const auto&) { return Value(kVersion); });

  // Dragging, and the hand over clips with handlers.
  native(clipProto_, "startDrag", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    double box[4];
    // The bounds count only when all four follow the first argument: startDrag(true, 0, 0, 200,
    // 100) fills box with 0, 0, 200, 100. With fewer, box stays unset and null is passed in its
    // place. The array is local, so the pointer holds only during the call.
    bool constrained = args.size() >= 5;
    for (int i = 0; i < 4 && constrained; ++i) box[i] = ToNumber(a, args[1 + i]);
    player_.startDrag(*c, ToBoolean(a.version, Arg(args, 0)), constrained ? box : nullptr);
    return Value();
  });
  // The clip it is called on plays no part: the player is told to stop without naming one.
  native(clipProto_, "stopDrag", [this](Activation&, Object*, const auto&) {
    player_.stopDrag();
    return Value();
  });
  // Defaults on the prototype: a clip reads true here until a script gives that clip a value of
  // its own.
  clipProto_->setHidden("useHandCursor", Value(true));
  clipProto_->setHidden("enabled", Value(true));
}

}  // namespace glimmer::swf
