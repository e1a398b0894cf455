#pragma once
// ActionScript values and objects. Objects live in a Heap owned by the
// player and are freed with it, so scripts may build cycles freely; values
// point into the heap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace glimmer::swf {

class Object;
class DisplayObject;
class Heap;
struct Filter;

class Value {
 public:
  enum class Type : uint8_t { Undefined, Null, Boolean, Number, String, Object };

  Value() = default;
  static Value Null() {
    Value v;
    v.type_ = Type::Null;
    return v;
  }
  Value(bool b) : type_(Type::Boolean), num_(b ? 1 : 0) {}
  Value(double n) : type_(Type::Number), num_(n) {}
  Value(int n) : type_(Type::Number), num_(n) {}
  Value(std::string s) : type_(Type::String), str_(std::move(s)) {}
  Value(const char* s) : type_(Type::String), str_(s) {}
  Value(Object* o) : type_(o ? Type::Object : Type::Null), obj_(o) {}
  // Only a string's text is copied or moved: the stack moves values all
  // the time, and most are numbers and objects.
  Value(const Value& o)
      : type_(o.type_), num_(o.num_), str_(o.isString() ? o.str_ : std::string()), obj_(o.obj_) {}
  Value(Value&& o) noexcept : type_(o.type_), num_(o.num_), obj_(o.obj_) {
    if (isString()) str_ = std::move(o.str_);
  }
  Value& operator=(const Value& o) {
    if (this != &o) assign(o, o.str_);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) assign(o, std::move(o.str_));
    return *this;
  }
  ~Value() = default;

  Type type() const { return type_; }
  bool isUndefined() const { return type_ == Type::Undefined; }
  bool isNull() const { return type_ == Type::Null; }
  bool isNullish() const { return type_ == Type::Undefined || type_ == Type::Null; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isString() const { return type_ == Type::String; }
  bool isBoolean() const { return type_ == Type::Boolean; }
  bool isObject() const { return type_ == Type::Object; }

  double number() const { return num_; }  // Number and Boolean only
  bool boolean() const { return num_ != 0; }
  const std::string& string() const { return str_; }
  Object* object() const { return type_ == Type::Object ? obj_ : nullptr; }

 private:
  template <typename S>
  void assign(const Value& o, S&& text) {
    if (o.isString())
      str_ = std::forward<S>(text);
    else
      str_.clear();
    type_ = o.type_;
    num_ = o.num_;
    obj_ = o.obj_;
  }
  Type type_ = Type::Undefined;
  double num_ = 0;
  std::string str_;
  Object* obj_ = nullptr;
};

// The number as the reference player prints it: integers plainly, others
// with 15 significant digits and its rounding, exponents as "1e+21" and
// "1e-7".
std::string NumberToString(double n);
// The string as a number, as scripts of the version convert it: a decimal
// after leading white space (anything after it makes NaN from version 5
// on, and 0 before), or from version 6 "0x" hexadecimal and "0"-led octal
// as 32-bit integers.
double StringToNumber(const std::string& s, int swfVersion);
// parseFloat's reading: the leading decimal, and with `strict` nothing
// after it.
double ParseFloatPrefix(const std::string& s, bool strict);
// v * 10^e, rounded step by step as the reference player does.
double DecimalShift(double v, int32_t e);

class Activation;
using NativeFunction =
    std::function<Value(Activation& act, Object* thisObject, const std::vector<Value>& args)>;

// A script function: its code (owned by the movie, kept alive by `owner`),
// parameters and the scope chain it was defined in.
struct ScriptFunction {
  std::shared_ptr<const void> owner;
  const uint8_t* code = nullptr;
  std::size_t size = 0;
  int swfVersion = 0;
  std::string name;
  // DefineFunction2: parameters go to registers where the register is non-zero.
  bool isFunction2 = false;
  std::vector<std::pair<uint8_t, std::string>> params;
  uint8_t registerCount = 0;
  uint16_t flags = 0;  // DefineFunction2's preload/suppress flags
  std::vector<Object*> scope;
  int timelineScope = -1;               // the timeline's entry in scope
  std::weak_ptr<DisplayObject> target;  // the timeline it was defined on
  std::string targetPath;               // and that timeline's path then
  const uint8_t* constantsOwner = nullptr;
  std::shared_ptr<const std::vector<std::string>> constants;  // the constant pool at definition
};

class Object {
 public:
  explicit Object(Object* proto = nullptr) : proto_(proto) {}
  virtual ~Object() = default;

  Object* proto() const { return proto_; }
  void setProto(Object* p) { proto_ = p; }

  // Own properties, in the order they were made. `caseless` folds ASCII
  // case, as movies up to version 6 name things.
  // ASSetPropFlags's bits.
  enum : uint8_t { kDontEnum = 1, kDontDelete = 2, kReadOnly = 4 };
  struct Property {
    std::string name;
    Value value;
    bool dontEnum = false;
    bool dontDelete = false;
    bool readOnly = false;
    // addProperty: read and written through these functions instead.
    Object* getter = nullptr;
    Object* setter = nullptr;
    uint32_t accessorId = 0;  // which addProperty made them
    // ASSetPropFlags's higher bits: the property is unseen by scripts of
    // some versions (see hiddenIn). A write clears them.
    uint16_t versionBits = 0;
    bool hiddenIn(int version) const;
  };
  const Property* findOwn(const std::string& name, bool caseless) const;
  Property* findOwn(const std::string& name, bool caseless);
  void set(const std::string& name, Value v, bool caseless);
  void setHidden(const std::string& name, Value v);  // not enumerated
  bool remove(const std::string& name, bool caseless);
  const std::vector<Property>& properties() const { return props_; }

  // Lookup through the prototype chain (at most 256 links, so a loop ends).
  // With a version, properties hidden from its scripts are passed over.
  const Value* lookup(const std::string& name, bool caseless) const;
  const Property* lookupProperty(const std::string& name, bool caseless, int version = 0) const;
  // The own property a script of the version sees.
  const Property* findVisible(const std::string& name, bool caseless, int version) const;
  // A getter/setter pair in place of a plain value.
  void setAccessor(const std::string& name, Object* getter, Object* setter, bool caseless);

  // watch(): a function called with (name, old, new, data) before a write.
  struct Watcher {
    std::string name;
    Value callback;
    Value data;
  };
  std::vector<Watcher> watchers;
  const Watcher* watcherOf(const std::string& name, bool caseless) const;

  // What kind of object this is, for typeof and conversions.
  std::function<Value(Activation&, Object*, const std::vector<Value>&)> native;
  std::unique_ptr<ScriptFunction> script;
  bool isFunction() const { return native != nullptr || script != nullptr; }
  // A movie clip's object knows its clip; the link breaks when the clip goes.
  std::weak_ptr<DisplayObject> display;
  bool isDisplay = false;
  // The clip's path when its object was made: once the clip leaves the
  // stage, the object stands for whichever clip has that path (Vm::live).
  std::string clipPath;
  bool isArray = false;
  // A `super`: calls and members go to the prototype above superHome, on
  // superThis.
  Object* superThis = nullptr;
  Object* superHome = nullptr;
  int superDepth = -1;  // how far up superThis's prototypes superHome was
  // A Date: its time in ms since 1970 UTC (NaN when invalid).
  bool isDate = false;
  double dateTime = 0;
  // The prototypes of the interfaces a class's prototype implements
  // (ImplementsOp), as they were then; a class implements only once.
  std::vector<Object*> interfaces;
  bool implemented = false;
  // A flash.filters object's settings (builtins_filters.cpp).
  std::shared_ptr<Filter> filter;
  // Sound objects and others that carry a primitive.
  Value primitive;
  std::string className = "Object";

 private:
  Object* proto_;
  std::vector<Property> props_;
};

// Owns every object; they are freed together. A limit stops a script that
// makes objects without end.
class Heap {
 public:
  static constexpr std::size_t kMaxObjects = 2'000'000;
  Object* make(Object* proto = nullptr);
  std::size_t size() const { return objects_.size(); }
  // Frees the objects made after the first `keep` that `live` does not
  // hold (collect.cpp); the others keep their addresses.
  void sweep(std::size_t keep, const std::vector<bool>& live);
  const Object* at(std::size_t i) const { return objects_[i].get(); }

 private:
  std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace glimmer::swf
