// Object.prototype's methods (addProperty, watch, unwatch, valueOf,
// toString, isPropertyEnumerable, isPrototypeOf), Object.registerClass,
// ASSetPropFlags and AsBroadcaster.
#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

bool IsFunction(const Value& v) { return v.object() && v.object()->isFunction(); }

// The names ASSetPropFlags is given: a list "a,b" (any other object as its
// text), an array, or null for all.
std::vector<std::string> NameList(Activation& a, const Value& v) {
  std::vector<std::string> out;
  if (Object* o = v.object(); o && o->isArray) {
    for (const auto& e : ArrayElements(a, o)) out.push_back(Vm::ToString(a, e));
    return out;
  }
  // Split at the commas; a comma at the end adds no empty name. (Streams are
  // not used for this: they pull the locale machinery into the player.)
  const std::string text = Vm::ToString(a, v);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

// Equality as == has it for a listener list: undefined and null alike,
// primitives by value, objects by identity.
bool Same(Activation& a, const Value& x, const Value& y) {
  if (x.isNullish() || y.isNullish()) return x.isNullish() && y.isNullish();
  if (x.isObject() || y.isObject()) return x.object() == y.object();
  if (x.isString() && y.isString()) return x.string() == y.string();
  return Vm::ToNumber(a, x) == Vm::ToNumber(a, y);
}

Object* Listeners(Object* self) {
  const Value* l = self ? self->lookup("_listeners", false) : nullptr;
  return l ? l->object() : nullptr;
}

}  // namespace

void Vm::setupObjectMethods() {
  Object* objectCtor = global_->findOwn("Object", false)->value.object();
  native(objectProto_, "addProperty", [this](Activation& a, Object* self, const auto& args) {
    std::string name = ToString(a, Arg(args, 0));
    Value getter = Arg(args, 1), setter = Arg(args, 2);
    // The setter may be null (a read-only property) but not left out.
    if (!self || name.empty() || !IsFunction(getter) || !(IsFunction(setter) || setter.isNull()))
      return Value(false);
    // A watcher of the name is told of the change to undefined, and what it
    // answers is the value kept under the pair.
    Value kept;
    const Object::Watcher* w = self->watcherOf(name, a.caseless());
    bool watched = w != nullptr;  // the call may change the watchers
    if (watched) {
      const Object::Property* own = self->findOwn(name, a.caseless());
      Value callback = w->callback, data = w->data;
      kept = call(a, callback, self, {Value(name), own ? own->value : Value(), Value(), data});
    }
    self->setAccessor(name, getter.object(), IsFunction(setter) ? setter.object() : nullptr,
                      a.caseless());
    Object::Property* p = self->findOwn(name, a.caseless());
    if (watched && p) p->value = kept;
    return Value(true);
  });
  native(objectProto_, "watch", [](Activation& a, Object* self, const auto& args) {
    if (!self || args.size() < 2 || !IsFunction(args[1])) return Value(false);
    std::string name = ToString(a, args[0]);
    for (auto& w : self->watchers)
      if (w.name == name) {
        w.callback = args[1];
        w.data = Arg(args, 2);
        return Value(true);
      }
    if (self->watchers.size() >= 4096) return Value(false);
    self->watchers.push_back({name, args[1], Arg(args, 2)});
    return Value(true);
  });
  native(objectProto_, "unwatch", [](Activation& a, Object* self, const auto& args) {
    if (!self) return Value(false);
    std::string name = ToString(a, Arg(args, 0));
    // A getter/setter pair keeps its watcher.
    const Object::Property* own = self->findOwn(name, a.caseless());
    if (own && (own->getter || own->setter)) return Value(false);
    for (auto it = self->watchers.begin(); it != self->watchers.end(); ++it)
      if (it->name == name) {
        self->watchers.erase(it);
        return Value(true);
      }
    return Value(false);
  });
  native(objectProto_, "valueOf",
         [](Activation&, Object* self, const auto&) { return self ? Value(self) : Value(); });
  native(objectProto_, "toString", [](Activation&, Object* self, const auto&) {
    return Value(self && self->isFunction() ? "[type Function]" : "[object Object]");
  });
  native(objectProto_, "isPropertyEnumerable", [](Activation& a, Object* self, const auto& args) {
    const Object::Property* p =
        self ? self->findOwn(ToString(a, Arg(args, 0)), a.caseless()) : nullptr;
    return Value(p != nullptr && !p->dontEnum);
  });
  native(objectProto_, "isPrototypeOf", [](Activation&, Object* self, const auto& args) {
    Object* o = Arg(args, 0).object();
    for (Object* p = o ? o->proto() : nullptr; p && self; p = p->proto())
      if (p == self) return Value(true);
    return Value(false);
  });
  // The class a linkage name's clips are made as.
  native(objectCtor, "registerClass", [this](Activation& a, Object*, const auto& args) {
    // A constructor registers the name, null or undefined clears it;
    // anything else is refused.
    if (args.size() < 2 || !(IsFunction(args[1]) || args[1].isNullish())) return Value(false);
    std::string name = ToString(a, args[0]);
    if (name.empty()) return Value(false);
    name = ClassKey(a.version, name);
    if (args[1].isNullish())
      registeredClasses_.erase(name);
    else
      registeredClasses_[name] = args[1].object();
    return Value(true);
  });

  native(global_, "ASSetPropFlags", [](Activation& a, Object*, const auto& args) {
    Object* o = Arg(args, 0).object();
    if (!o) return Value();
    int set = ToInt32(Vm::ToNumber(a, Arg(args, 2)));
    int clear = args.size() > 3 ? ToInt32(Vm::ToNumber(a, args[3])) : 0;
    auto apply = [&](Object::Property& p) {
      int flags = (p.dontEnum ? Object::kDontEnum : 0) | (p.dontDelete ? Object::kDontDelete : 0) |
                  (p.readOnly ? Object::kReadOnly : 0) | p.versionBits;
      flags = ((flags & ~clear) | set) & 0xFFFF;
      p.dontEnum = flags & Object::kDontEnum;
      p.dontDelete = flags & Object::kDontDelete;
      p.readOnly = flags & Object::kReadOnly;
      p.versionBits = static_cast<uint16_t>(flags & ~7);
    };
    if (Arg(args, 1).isNull()) {
      for (const auto& p : o->properties()) apply(*o->findOwn(p.name, false));
    } else {
      for (const auto& n : NameList(a, Arg(args, 1)))
        if (Object::Property* p = o->findOwn(n, a.caseless())) apply(*p);
    }
    return Value();
  });

  // Error: what scripts throw. Its prototype's message and name are
  // ordinary, enumerable properties; toString gives the message.
  Object* errorProto = heap().make(objectProto_);
  Object* errorCtor =
      native(global_, "Error", [this](Activation& a, Object* self, const auto& args) {
        Value message = Arg(args, 0);
        if (self && !message.isUndefined()) setMember(a, self, "message", message);
        return Value();
      });
  errorCtor->setHidden("prototype", Value(errorProto));
  errorProto->setHidden("constructor", Value(errorCtor));
  errorProto->set("message", Value("Error"), false);
  errorProto->set("name", Value("Error"), false);
  native(errorProto, "toString", [this](Activation& a, Object* self, const auto&) {
    return self ? getMember(a, self, "message") : Value();
  });

  // AsBroadcaster: objects that keep listeners and send them messages.
  Object* broadcaster =
      native(global_, "AsBroadcaster", [](Activation&, Object*, const auto&) { return Value(); });
  Object* broadcasterProto = heap().make(objectProto_);
  broadcaster->setHidden("prototype", Value(broadcasterProto));
  broadcasterProto->setHidden("constructor", Value(broadcaster));
  Object* addListener =
      native(broadcaster, "addListener", [](Activation& a, Object* self, const auto& args) {
        Object* list = Listeners(self);
        if (!list) return Value(true);
        // A listener is there once: an equal one goes first.
        auto items = ArrayElements(a, list);
        for (std::size_t i = 0; i < items.size(); ++i)
          if (Same(a, items[i], Arg(args, 0))) {
            items.erase(items.begin() + static_cast<long>(i));
            break;
          }
        items.push_back(Arg(args, 0));
        SetArrayElements(list, items);
        return Value(true);
      });
  Object* removeListener =
      native(broadcaster, "removeListener", [](Activation& a, Object* self, const auto& args) {
        Object* list = Listeners(self);
        if (!list) return Value(false);
        auto items = ArrayElements(a, list);
        for (std::size_t i = 0; i < items.size(); ++i)
          if (Same(a, items[i], Arg(args, 0))) {
            items.erase(items.begin() + static_cast<long>(i));
            SetArrayElements(list, items);
            return Value(true);
          }
        return Value(false);
      });
  Object* broadcastMessage = native(broadcaster, "broadcastMessage",
                                    [this](Activation& a, Object* self, const auto& args) {
                                      Object* list = Listeners(self);
                                      if (!list || args.empty()) return Value();
                                      std::string name = ToString(a, args[0]);
                                      std::vector<Value> rest(args.begin() + 1, args.end());
                                      auto items = ArrayElements(a, list);
                                      for (const auto& v : items) {
                                        Object* o = v.object();
                                        if (!o) continue;
                                        // A clip taken off the stage hears nothing.
                                        if (o->isDisplay) {
                                          auto d = o->display.lock();
                                          MovieClip* c = d ? d->asClip() : nullptr;
                                          if (!c || (!c->parent && player_.level(c->level) != c))
                                            continue;
                                        }
                                        // An empty name calls the listener itself, as CallMethod
                                        // does.
                                        if (name.empty()) {
                                          call(a, v, nullptr, rest);
                                          continue;
                                        }
                                        const Value* fn = o->lookup(name, a.caseless());
                                        if (fn) call(a, *fn, o, rest);
                                      }
                                      return Value(!items.empty());
                                    });
  native(broadcaster, "initialize",
         [this, addListener, removeListener, broadcastMessage](Activation&, Object*,
                                                               const auto& args) {
           Object* o = Arg(args, 0).object();
           if (!o) return Value();
           o->setHidden("addListener", Value(addListener));
           o->setHidden("removeListener", Value(removeListener));
           o->setHidden("broadcastMessage", Value(broadcastMessage));
           o->setHidden("_listeners", Value(makeArray({})));
           return Value();
         });
}

}  // namespace glimmer::swf
