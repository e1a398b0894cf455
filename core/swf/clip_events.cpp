// Clip events: the onClipEvent handlers PlaceObject gives a clip, and the
// event methods (onEnterFrame, onLoad, onUnload) scripts give it, queued
// with the frame's actions in the order the reference player runs them.
#include "core/swf/actions.h"
#include "core/swf/player.h"

namespace glimmer::swf {

std::vector<ClipAction> Player::ReadClipActions(Reader& r, int version, const uint8_t* base) {
  // Up to version 5 the event flags are 16 bits, then 32.
  auto flags = [&]() -> uint32_t { return version <= 5 ? r.u16() : r.u32(); };
  std::vector<ClipAction> out;
  r.u16();  // reserved
  flags();  // all events, the union of those below
  for (int i = 0; i < 1024; ++i) {
    uint32_t events = flags();
    if (events == 0) break;
    std::size_t size = r.u32();
    if (size > r.remaining()) size = r.remaining();
    std::size_t start = r.pos();
    if (version >= 6 && (events & 0x20000) && size > 0) {  // key press: its key code
      r.u8();
      --size;
    }
    ClipAction a;
    a.events = events;
    a.offset = static_cast<std::size_t>(r.here() - base);
    a.size = size;
    out.push_back(a);
    r.seek(start + (r.pos() - start) + size);
  }
  return out;
}

void Player::queueClipEvent(MovieClip& clip, uint32_t event, const char* method) {
  auto self = clip.shared_from_this();
  bool removed = event == kEventUnload;
  for (const auto& a : clip.clipActions)
    if (a.events & event) {
      QueuedScript s{self, clip.movie, a.offset, a.size};
      s.evenIfRemoved = removed;
      if (removed) s.keep = self;
      queue_.push_back(std::move(s));
    }
  if (method && clip.object) {
    QueuedScript s{self, clip.movie, 0, 0};
    s.method = method;
    s.evenIfRemoved = removed;
    if (removed) s.keep = self;
    queue_.push_back(std::move(s));
  }
}

void Player::queueUnload(DisplayObject& obj) {
  MovieClip* c = obj.asClip();
  if (!c || !c->parent) return;
  queueClipEvent(*c, kEventUnload, "onUnload");
}

}  // namespace glimmer::swf
