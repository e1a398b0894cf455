#include "tools/glimmer-swf/input_events.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/base/text.h"
#include "core/swf/player.h"

namespace glimmer::swf {

namespace {

// Just enough JSON for the event list: strict grammar, shallow nesting.
struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* member(const char* name) const {
    for (const auto& m : members)
      if (m.first == name) return &m.second;
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}

  Json document() {
    Json v = value(0);
    space();
    if (i_ != s_.size()) fail("text after the list");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error("input: " + why + " at byte " + std::to_string(i_));
  }
  void space() {
    while (i_ < s_.size() && std::strchr(" \t\r\n", s_[i_]) && s_[i_]) ++i_;
  }
  bool eat(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  void expect(char c) {
    if (!eat(c)) fail(std::string("'") + c + "' expected");
  }
  void word(const char* w) {
    std::size_t n = std::strlen(w);
    if (s_.substr(i_, n) != w) fail("unknown value");
    i_ += n;
  }

  Json value(int depth) {
    if (depth > 8) fail("nesting too deep");
    space();
    if (i_ >= s_.size()) fail("value expected");
    Json v;
    char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.type = Json::Type::Object;
      if (eat('}')) return v;
      do {
        space();
        std::string name = string();
        for (const auto& m : v.members)
          if (m.first == name) fail("\"" + name + "\" given twice");
        expect(':');
        v.members.emplace_back(std::move(name), value(depth + 1));
      } while (eat(','));
      expect('}');
    } else if (c == '[') {
      ++i_;
      v.type = Json::Type::Array;
      if (eat(']')) return v;
      do v.items.push_back(value(depth + 1));
      while (eat(','));
      expect(']');
    } else if (c == '"') {
      v.type = Json::Type::String;
      v.text = string();
    } else if (c == 't' || c == 'f') {
      v.type = Json::Type::Bool;
      v.number = c == 't';
      word(c == 't' ? "true" : "false");
    } else if (c == 'n') {
      word("null");
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.type = Json::Type::Number;
      v.number = number();
    } else {
      fail("value expected");
    }
    return v;
  }

  double number() {
    std::size_t start = i_;
    auto digits = [&] {
      std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      if (i_ == from) fail("number expected");
    };
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0')
      ++i_;
    else
      digits();
    if (i_ < s_.size() && s_[i_] == '.') ++i_, digits();
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      digits();
    }
    return std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr);
  }

  unsigned hex4() {
    if (s_.size() - i_ < 4) fail("bad \\u escape");
    unsigned u = 0;
    for (int k = 0; k < 4; ++k) {
      char h = s_[i_++];
      int d = h >= '0' && h <= '9'   ? h - '0'
              : h >= 'a' && h <= 'f' ? h - 'a' + 10
              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                     : -1;
      if (d < 0) fail("bad \\u escape");
      u = u * 16 + static_cast<unsigned>(d);
    }
    return u;
  }

  std::string string() {
    if (i_ >= s_.size() || s_[i_] != '"') fail("string expected");
    ++i_;
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) fail("unterminated string");
      unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return out;
      if (c < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) fail("unterminated string");
      char e = s_[i_++];
      const char* from = "\"\\/bfnrt";
      const char* to = "\"\\/\b\f\n\r\t";
      if (const char* p = std::strchr(from, e); p && e) {
        out += to[p - from];
      } else if (e == 'u') {
        unsigned cp = hex4();
        if (cp >= 0xD800 && cp < 0xDC00) {
          if (s_.substr(i_, 2) != "\\u") fail("lone surrogate");
          i_ += 2;
          unsigned lo = hex4();
          if (lo < 0xDC00 || lo > 0xDFFF) fail("lone surrogate");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          fail("lone surrogate");
        }
        AppendUtf8(out, cp);
      } else {
        fail("bad escape");
      }
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// One UTF-8 character, or -1.
long OneCharacter(const std::string& s) {
  if (s.empty()) return -1;
  unsigned char c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n == 0 || s.size() != n) return -1;
  long cp = n == 1 ? c : c & (0x3F >> (n - 1));
  for (std::size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[k]);
    if ((t & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (t & 0x3F);
  }
  return cp;
}

// The key a character is typed with on a US keyboard.
int KeyOfCharacter(long c) {
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<int>(c);
  static const char kKeys[] = ";:=+,<-_.>/?`~[{\\|]}'\"";
  static const int kCodes[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
  if (c > 0 && c < 128)
    if (const char* p = std::strchr(kKeys, static_cast<int>(c))) return kCodes[(p - kKeys) / 2];
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  if (c > 0 && c < 128)
    if (const char* p = std::strchr(kShiftedDigits, static_cast<int>(c)))
      return static_cast<int>('0' + (p - kShiftedDigits));
  return 0;
}

struct NamedKey {
  const char* name;
  int code, ascii;
};
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", 8, 8},   {"Tab", 9, 9},          {"Enter", 13, 13},       {"LeftShift", 16, 0},
    {"RightShift", 16, 0}, {"LeftControl", 17, 0}, {"RightControl", 17, 0}, {"LeftAlt", 18, 0},
    {"RightAlt", 18, 0},   {"CapsLock", 20, 0},    {"Escape", 27, 27},      {"Space", 32, 32},
    {"PageUp", 33, 0},     {"PageDown", 34, 0},    {"End", 35, 0},          {"Home", 36, 0},
    {"ArrowLeft", 37, 0},  {"ArrowUp", 38, 0},     {"ArrowRight", 39, 0},   {"ArrowDown", 40, 0},
    {"Insert", 45, 0},     {"Delete", 46, 127},
};

struct EventShape {
  const char* type;
  InputEvent::Kind kind;
  const char* fields[3];  // besides "type"; a leading '?' marks one that may be left out
};
constexpr EventShape kShapes[] = {
    {"Wait", InputEvent::Kind::Wait, {}},
    {"MouseMove", InputEvent::Kind::MouseMove, {"pos", "?btn"}},
    {"MouseDown", InputEvent::Kind::MouseDown, {"pos", "btn"}},
    {"MouseUp", InputEvent::Kind::MouseUp, {"pos", "btn"}},
    {"KeyDown", InputEvent::Kind::KeyDown, {"key"}},
    {"KeyUp", InputEvent::Kind::KeyUp, {"key"}},
    {"TextInput", InputEvent::Kind::Other, {"codepoint"}},
    {"TextControl", InputEvent::Kind::Other, {"code"}},
    {"SetClipboardText", InputEvent::Kind::Other, {"text"}},
    {"FocusGained", InputEvent::Kind::Other, {}},
    {"FocusLost", InputEvent::Kind::Other, {}},
    {"ImePreedit", InputEvent::Kind::Other, {"text", "cursor"}},
};

InputEvent ReadEvent(const Json& e) {
  if (e.type != Json::Type::Object) throw std::runtime_error("not an object");
  const Json* type = e.member("type");
  if (!type || type->type != Json::Type::String) throw std::runtime_error("no \"type\"");
  const EventShape* shape = nullptr;
  for (const auto& s : kShapes)
    if (type->text == s.type) shape = &s;
  if (!shape) throw std::runtime_error("unknown type \"" + type->text + "\"");
  for (const auto& m : e.members) {
    bool known = m.first == "type";
    for (const char* f : shape->fields)
      known = known || (f && m.first == (f[0] == '?' ? f + 1 : f));
    if (!known) throw std::runtime_error("unknown field \"" + m.first + "\"");
  }
  for (const char* f : shape->fields)
    if (f && f[0] != '?' && !e.member(f)) throw std::runtime_error(std::string("no \"") + f + "\"");
  InputEvent out;
  out.kind = shape->kind;
  if (const Json* pos = e.member("pos")) {
    if (pos->type != Json::Type::Array || pos->items.size() != 2 ||
        pos->items[0].type != Json::Type::Number || pos->items[1].type != Json::Type::Number)
      throw std::runtime_error("\"pos\" is not [x, y]");
    out.x = pos->items[0].number;
    out.y = pos->items[1].number;
    if (!(std::fabs(out.x) <= 1e6 && std::fabs(out.y) <= 1e6))
      throw std::runtime_error("\"pos\" is out of range");
  }
  if (const Json* btn = e.member("btn")) {
    if (btn->type != Json::Type::String ||
        (btn->text != "Left" && btn->text != "Middle" && btn->text != "Right"))
      throw std::runtime_error("\"btn\" is not Left, Middle or Right");
    out.button = btn->text == "Left" ? 1 : btn->text == "Right" ? 2 : 4;
  }
  if (const Json* key = e.member("key")) {
    bool found = false;
    if (key->type == Json::Type::String) {
      for (const auto& k : kNamedKeys)
        if (key->text == k.name) out.code = k.code, out.ascii = k.ascii, found = true;
    } else if (const Json* ch = key->member("Char"); key->type == Json::Type::Object &&
                                                     key->members.size() == 1 && ch &&
                                                     ch->type == Json::Type::String) {
      long c = OneCharacter(ch->text);
      found = c >= 0x20 && c <= 0x10FFFF && c != 0x7F;
      out.code = KeyOfCharacter(c);
      out.ascii = static_cast<int>(c);
    }
    if (!found) throw std::runtime_error("unknown \"key\"");
  }
  // The text events are checked for their shape only.
  for (const char* f : {"codepoint", "code", "text"})
    if (const Json* t = e.member(f); t && t->type != Json::Type::String)
      throw std::runtime_error(std::string("\"") + f + "\" is not a string");
  if (const Json* c = e.member("cursor"); c && c->type != Json::Type::Null) {
    if (c->type != Json::Type::Array || c->items.size() != 2 ||
        c->items[0].type != Json::Type::Number || c->items[1].type != Json::Type::Number)
      throw std::runtime_error("\"cursor\" is not null or [from, to]");
  }
  return out;
}

}  // namespace

std::vector<InputEvent> ParseInputEvents(std::string_view json) {
  if (json.size() > (64u << 20)) throw std::runtime_error("input: the file is over 64 MB");
  Json doc = JsonReader(json).document();
  if (doc.type != Json::Type::Array) throw std::runtime_error("input: not a list of events");
  std::vector<InputEvent> out;
  out.reserve(doc.items.size());
  for (std::size_t i = 0; i < doc.items.size(); ++i) {
    try {
      out.push_back(ReadEvent(doc.items[i]));
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("input: event " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  return out;
}

void ApplyInputEvent(Player& player, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp:
      player.mouseMove(e.x, e.y);
      if (e.kind != K::MouseMove) player.mouseButton(e.kind == K::MouseDown, e.button);
      break;
    case K::KeyDown:
    case K::KeyUp:
      player.key(e.kind == K::KeyDown, e.code, e.ascii);
      break;
    case K::Wait:
    case K::Other:
      break;
  }
}

}  // namespace glimmer::swf
