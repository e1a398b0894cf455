#pragma once
// The ActionScript 1/2 machine: action records run on a value stack with a
// constant pool, registers and a scope chain (global object, the timeline,
// function locals, with-blocks). Timelines, paths and loads go through the
// Player.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/swf/display.h"
#include "core/swf/value.h"

namespace glimmer::swf {

class Player;

// A script went past the per-frame limit of actions or time.
struct ScriptLimit {
  std::string message;
};

// A script's throw, caught by Try; one nobody catches ends the script.
struct ScriptThrow {
  Value value;
};

class Activation {
 public:
  int version = 0;
  std::shared_ptr<const MovieDef> def;
  std::shared_ptr<const std::vector<std::string>> constants;  // the constant pool
  std::vector<Value> registers;                               // a DefineFunction2 function's own
  std::vector<Object*> scope;  // outermost first: global, timeline, locals, with
  // Which entry of scope is the timeline, which tellTarget replaces; -1
  // when there is none.
  int timelineScope = -1;
  std::shared_ptr<DisplayObject> base;    // the clip the script belongs to
  std::shared_ptr<DisplayObject> target;  // changed by setTarget / tellTarget
  Object* thisObject = nullptr;
  Object* locals = nullptr;   // null in frame scripts
  Object* callee = nullptr;   // the script function running, for arguments.caller
  bool constructing = false;  // the function runs for `new`
  int callDepth = 0;
  class Vm* vm = nullptr;
  bool caseless() const { return version <= 6; }
};

class Vm {
 public:
  explicit Vm(Player& player);

  // Runs a frame's (or init) actions with the clip as this and target.
  void runScript(const std::shared_ptr<MovieClip>& clip, const std::shared_ptr<const MovieDef>& def,
                 std::size_t offset, std::size_t size);
  // Calls the clip's method of this name, if it has one, with no arguments.
  void runMethod(const std::shared_ptr<MovieClip>& clip, const std::string& name);
  // A throw no script caught ended a script.
  void uncaught(Activation& a, const Value& thrown);
  // The class Object.registerClass gave the character's linkage name, or
  // null; and its constructor run on a clip (builtins_clip.cpp).
  Object* registeredClass(const MovieDef& def, uint16_t characterId) const;
  Object* registeredClass(int version, const std::string& linkageName) const;
  static std::string ClassKey(int version, const std::string& linkageName);
  void construct(const std::shared_ptr<MovieClip>& clip, Object* cls);
  // A new clip's object (prototype MovieClip).
  Object* makeClipObject(MovieClip& clip);
  // Starts the limits of one frame.
  void beginFrame();
  // Calls the setInterval/setTimeout functions that are due.
  void runTimers();
  // Between frames, with no script running: frees the objects no script
  // can reach any more, once the heap has grown enough since the last time
  // (collect.cpp). Objects made while the built-ins were set up stay.
  void collect(bool always = false);
  // Calls onSoundComplete of the Sound objects whose sound has ended
  // (builtins_sound.cpp).
  void pollSounds();

  // The host's variable access, relative to a root.
  void setVariableFromHost(MovieClip& root, const std::string& path, const std::string& value);
  Value getVariableFromHost(MovieClip& root, const std::string& path);

  // Conversions, with the movie's version.
  static double ToNumber(Activation& act, const Value& v);
  static std::string ToString(Activation& act, const Value& v);
  static bool ToBoolean(int version, const Value& v);
  // A Date's text, in local time.
  static std::string DateToString(double t);

  // `home` is the prototype the function was found on, where its `super`
  // starts (this's prototype when not given).
  Value call(Activation& caller, const Value& fn, Object* thisObject,
             const std::vector<Value>& args, Object* home = nullptr);
  // The `super` of a function running on `self` from prototype `home`.
  Object* makeSuper(Object* self, Object* home);
  Object* global() const { return global_; }
  // Calls broadcastMessage(message, args...) on an AsBroadcaster object,
  // as level 0's timeline.
  void broadcast(Object* on, const std::string& message, const std::vector<Value>& args);
  // A native function as a hidden property of `on`.
  Object* native(Object* on, const std::string& name, NativeFunction fn);
  // A property of `on` read (and, with `set`, written) through native
  // functions, hidden from for..in like the player's own properties.
  Object::Property* nativeAccessor(Object* on, const std::string& name, NativeFunction get,
                                   NativeFunction set = {});
  Object* makeArray(const std::vector<Value>& items);
  // A script's read and write of o.name: getters, setters, watchers and
  // clip properties included.
  Value getMember(Activation& act, Object* o, const std::string& name);
  void setMember(Activation& act, Object* o, const std::string& name, const Value& v);
  // A String, Number or Boolean object holding the primitive.
  Object* box(const Value& v);
  // The object a primitive stands for, made by the global String, Number
  // or Boolean of the moment (a script may replace them, getters and all);
  // undefined when that is no constructor. Others are themselves. With
  // `plain`, the built-in with its own prototype makes nothing and sets it.
  Value toObject(Activation& act, const Value& v, bool* plain = nullptr);
  Object* arrayProto() const { return arrayProto_; }
  // What a built-in constructor sets up: its `this` when new or super()
  // called it, null when it was called plainly.
  Object* initThis() const { return initThis_; }
  Object* objectProto() const { return objectProto_; }
  Player& player() { return player_; }
  Heap& heap();

  // The clip's bounds in twips under m; false when it draws nothing.
  // `edges`: without the lines' widths (getRect).
  bool clipBounds(const DisplayObject& obj, const Matrix& m, Rect& out, bool edges = false);
  // A new clip of the character (0: empty) at the internal depth of parent,
  // replacing what stood there. Null when the parent is full.
  MovieClip* attachClip(MovieClip& parent, uint16_t id, const std::string& name, int depth,
                        bool textField = false);

  // Clip paths.
  MovieClip* resolveTarget(Activation& act, MovieClip* start, const std::string& path);
  std::string targetPath(const DisplayObject& obj, bool slashes) const;
  // A clip's object while the clip is on the stage (or leaving it this
  // frame, its unload handlers to run); after that the object of the clip
  // now at the path it was made with, as the reference keeps clip values
  // as paths, or null. Other objects are themselves.
  Object* live(Object* o) const;

 private:
  friend struct Interp;
  // A fresh activation on a clip's timeline, the clip being this and target.
  Activation clipActivation(MovieClip& clip, std::shared_ptr<const MovieDef> def, int version);
  void setupGlobals();
  // One per family of built-ins, each in a builtins_*.cpp of its own.
  void setupArray();
  void setupString();
  void setupGlobalFunctions();
  void setupNumberAndBoolean();
  void setupClipMethods();
  void setupDate();
  void setupTimers();
  void setupMath();
  void setupObjectMethods();
  // Built-ins of the player around the language (builtins_drawing.cpp,
  // builtins_color.cpp, builtins_geom.cpp, builtins_stage.cpp).
  void setupDrawing();
  void setupColor();
  void setupGeom();
  void setupStage();
  void setupSound();
  void setupFilters();
  // ASnative and ASSetNative's numbered built-ins (builtins_global.cpp).
  void setupNativeIds();

  Player& player_;
  Object* global_ = nullptr;
  Object* objectProto_ = nullptr;
  Object* clipProto_ = nullptr;
  Object* textFieldProto_ = nullptr;
  Object* videoProto_ = nullptr;
  Object* buttonProto_ = nullptr;
  Object* functionProto_ = nullptr;
  Object* arrayProto_ = nullptr;
  Object* soundProto_ = nullptr;
  Object* stringProto_ = nullptr;
  Object* numberProto_ = nullptr;
  Object* booleanProto_ = nullptr;
  struct Timer {
    long id = 0;
    Value function;          // or
    Object* self = nullptr;  // an object's method by name
    std::string method;
    std::string path;  // when self is a clip, its target path
    std::vector<Value> args;
    double period = 0, next = 0;  // ms on the movie's clock
    bool repeat = true;
    std::weak_ptr<DisplayObject> base;
    int version = 0;
  };
  std::vector<Timer> timers_;
  long lastTimerId_ = 0;
  std::size_t builtinObjects_ = 0, liveAfterCollect_ = 0;
  // Sound objects whose started sound may still play.
  std::vector<Object*> playingSounds_;
  // The registers of frame scripts and DefineFunction functions.
  static constexpr std::size_t kGlobalRegisters = 4;
  Value globalRegisters_[kGlobalRegisters];
  // What a frame's scripts leave on the stack: the next one of the frame
  // finds it there.
  std::vector<Value> sharedStack_;
  // The _xscale, _yscale and _rotation scripts gave a clip, with the matrix
  // they made (a, b, c, d), so reading them back gives the same numbers.
  struct ClipTransform {
    std::weak_ptr<DisplayObject> clip;
    double a = 1, b = 0, c = 0, d = 1;
    double xscale = 100, yscale = 100, rotation = 0;
  };
  std::map<const DisplayObject*, ClipTransform> clipTransforms_;
  // Getter, setter and watcher calls in progress, per object and name.
  std::map<std::pair<const Object*, std::string>, int> propertyCalls_;
  // The built-ins by number, category << 16 | index.
  std::map<uint32_t, Object*> nativeIds_;
  bool constructNext_ = false;       // the next call is a construction
  bool superNext_ = false;           // or super() on an existing object
  bool refuseConstruction_ = false;  // a native constructor's `new` gives undefined
  Object* initThis_ = nullptr;
  // Object.registerClass: linkage name to constructor.
  std::map<std::string, Object*> registeredClasses_;
  // Scripts may use this much of the thread's stack (Windows gives 1 MiB).
  // AddressSanitizer's frames are about ten times larger, so the budget grows
  // with them and scripts reach the same depth.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::ptrdiff_t kMaxScriptStack = 12 * 384 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr std::ptrdiff_t kMaxScriptStack = 12 * 384 * 1024;
#else
  static constexpr std::ptrdiff_t kMaxScriptStack = 384 * 1024;
#endif
#else
  static constexpr std::ptrdiff_t kMaxScriptStack = 384 * 1024;
#endif
  const char* stackBase_ = nullptr;
  long actions_ = 0;
  std::chrono::steady_clock::time_point frameStart_;
  double frameStartWall_ = 0;
};

}  // namespace glimmer::swf
