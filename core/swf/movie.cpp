#include "core/swf/movie.h"

#include <algorithm>

#include "core/swf/text.h"

namespace glimmer::swf {

int Timeline::labelFrame(const std::string& label) const {
  // Labels fold ASCII case only, in every version.
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return x == y || ((x | 0x20) == (y | 0x20) && (x | 0x20) >= 'a' && (x | 0x20) <= 'z');
           });
  };
  for (const auto& l : labels)
    if (same(l.first, label)) return l.second;
  return 0;
}

MovieDef::MovieDef(const std::vector<uint8_t>& bytes, std::string url)
    : file_(ReadMovieFile(bytes)), url_(std::move(url)) {
  graphics_ = std::make_unique<GraphicsLibrary>(file_.version);
  root_.frameCount = file_.frameCount;
  readTags(file_.tagsOffset, file_.data.size(), root_, 0, true);
  if (root_.frameCount == 0)
    root_.frameCount =
        static_cast<uint16_t>(std::max<std::size_t>(1, root_.frameStarts.size() - 1));
  if (file_.truncated) errors_.push_back("the file ends before the length its header gives");
}

const Timeline* MovieDef::sprite(uint16_t id) const {
  auto it = sprites_.find(id);
  return it == sprites_.end() ? nullptr : &it->second;
}

bool MovieDef::hasCharacter(uint16_t id) const { return sprite(id) || graphics_->has(id); }

bool MovieDef::SkippedOnPurpose(uint16_t code) {
  switch (code) {
    // Sound: read by the sound engine, not by the timeline or the drawing.
    case 14:  // DefineSound
    case 15:  // StartSound
    case 17:  // DefineButtonSound
    case 18:  // SoundStreamHead
    case 19:  // SoundStreamBlock
    case 45:  // SoundStreamHead2
    case 89:  // StartSound2
    // ActionScript 3: its code does not run here; the timeline still plays.
    case 72:  // DoABC
    case 82:  // DoABC2
    case 76:  // SymbolClass
    case 87:  // DefineBinaryData (reachable only from ActionScript 3)
    // Video is not played; its frames show nothing.
    case 38:  // DefineVideo
    case 60:  // DefineVideoStream
    case 61:  // VideoFrame
    // Authoring, debugging and player hints with nothing to show.
    case 3:   // FreeCharacter
    case 24:  // Protect
    case 25:  // PathsArePostScript
    case 29:  // SyncFrame
    case 31:  // FreeAll
    case 40:  // NameCharacter
    case 41:  // ProductInfo
    case 42:  // DefineTextFormat
    case 47:  // GenerateFrame
    case 49:  // GeneratorCommand
    case 50:  // DefineCommandObject
    case 51:  // CharacterSet
    case 52:  // ExternalFont
    case 58:  // EnableDebugger
    case 63:  // DebugID
    case 64:  // EnableDebugger2
    case 66:  // SetTabIndex
    case 74:  // CSMTextSettings
    case 77:  // Metadata
    case 78:  // DefineScalingGrid (drawn unscaled by its grid)
    case 93:  // EnableTelemetry
      return true;

    default:
      return false;
  }
}

// Tags this reader acts on: ShowFrame, DefineSprite, FrameLabel,
// SetBackgroundColor, FileAttributes, ScriptLimits, DoInitAction, ExportAssets,
// ImportAssets (1 and 2), DefineSceneAndFrameLabelData here; PlaceObject 1-4, RemoveObject 1-2 and
// DoAction when their frame runs; drawable characters go to the graphics
// library (GraphicsLibrary::Handles). Everything else is in
// SkippedOnPurpose above or unknown, and is read past.
// The actions of a button, found past its records: DefineButton2 points at
// its list of condition actions, DefineButton has one list after the
// records' end, run on release.
void MovieDef::readButtonActions(uint16_t code, std::size_t bodyOffset, std::size_t length) {
  const uint8_t* body = file_.data.data() + bodyOffset;
  Reader r(body, length);
  uint16_t id = r.u16();
  if (buttonActions_.count(id)) return;  // the first definition wins
  std::vector<ButtonAction> out;
  if (code == kDefineButton2) {
    r.u8();  // track as menu
    std::size_t at = r.pos();
    uint16_t first = r.u16();
    if (first == 0) return;
    std::size_t pos = at + first;
    for (int i = 0; i < 256 && pos + 4 <= length; ++i) {
      Reader c(body + pos, length - pos);
      uint16_t size = c.u16();
      ButtonAction a;
      a.conditions = c.u16();
      a.offset = bodyOffset + pos + 4;
      a.size = size == 0 ? length - pos - 4 : std::min<std::size_t>(size - 4u, length - pos - 4);
      if (size != 0 && size < 4) break;
      out.push_back(a);
      if (size == 0) break;
      pos += size;
    }
  } else {
    while (!r.atEnd()) {
      uint8_t flags = r.u8();
      if (flags == 0) break;
      r.u16();  // character
      r.u16();  // depth
      ReadMatrix(r);
    }
    if (r.remaining() > 0)
      out.push_back({kButtonOverDownToOverUp, bodyOffset + r.pos(), r.remaining()});
  }
  if (!out.empty()) buttonActions_[id] = std::move(out);
}

void MovieDef::readTags(std::size_t begin, std::size_t end, Timeline& timeline, int nesting,
                        bool isRoot) {
  const uint8_t* d = file_.data.data();
  TagWalker walker(d, begin, end);
  TagHeader tag;
  tag.code = kShowFrame;  // until a tag is read: not End
  timeline.frameStarts.assign(1, begin);
  while (walker.next(tag)) {
    ++tagCounts_[tag.code];
    const uint8_t* body = d + tag.bodyOffset;
    Reader r(body, tag.length);
    try {
      switch (tag.code) {
        case kShowFrame:
          timeline.frameStarts.push_back(walker.pos());
          break;
        case kDefineSprite: {
          uint16_t id = r.u16();
          uint16_t frames = r.u16();
          if (nesting + 1 >= kMaxSpriteNesting) {
            errors_.push_back("sprites nested too deeply");
            break;
          }
          if (sprites_.count(id) || graphics_->has(id)) break;  // the first definition wins
          Timeline& t = sprites_[id];
          t.frameCount = frames;
          readTags(tag.bodyOffset + 4, tag.bodyOffset + tag.length, t, nesting + 1, false);
          if (t.frameCount == 0)
            t.frameCount =
                static_cast<uint16_t>(std::max<std::size_t>(1, t.frameStarts.size() - 1));
          break;
        }
        case kFrameLabel:
          timeline.labels.emplace_back(MovieText(r.cstring(), file_.version),
                                       static_cast<int>(timeline.frameStarts.size()));
          break;
        case kSetBackgroundColor:
          if (!backgroundSet_) {
            background_ = ReadRgb(r);
            backgroundSet_ = true;
          }
          break;
        case 65:  // ScriptLimits: the time limit stays ours
          if (isRoot && r.remaining() >= 2) maxRecursion_ = r.u16();
          break;
        case kFileAttributes:
          if (isRoot && r.remaining() >= 1) as3_ = (r.u8() & 0x08) != 0;
          break;
        case kDoInitAction: {
          uint16_t id = r.u16();
          initActions_.push_back({id,
                                  tag.bodyOffset + 2,
                                  tag.length - 2u,
                                  static_cast<int>(timeline.frameStarts.size()),
                                  {}});
          break;
        }
        case 57:  // ImportAssets
        case 71:  // ImportAssets2
          if (isRoot)
            initActions_.push_back({0, 0, 0, static_cast<int>(timeline.frameStarts.size()),
                                    MovieText(r.cstring(), file_.version)});
          break;
        case kExportAssets: {
          uint16_t n = r.u16();
          for (uint16_t i = 0; i < n; ++i) {
            uint16_t id = r.u16();
            std::string name = MovieText(r.cstring(), file_.version);
            exports_[name] = id;
            exportFrames_[name] = static_cast<int>(timeline.frameStarts.size());
          }
          break;
        }
        case kDefineSceneAndFrameLabelData: {
          if (!isRoot) break;
          uint32_t scenes = r.encodedU32();
          std::vector<Timeline::Scene> list;
          for (uint32_t i = 0; i < scenes && !r.atEnd(); ++i) {
            uint32_t offset = r.encodedU32();
            list.push_back({MovieText(r.cstring(), file_.version),
                            static_cast<int>(std::min<uint32_t>(offset, 65535)) + 1});
          }
          timeline.scenes = std::move(list);
          uint32_t labels = r.encodedU32();
          for (uint32_t i = 0; i < labels && !r.atEnd(); ++i) {
            uint32_t frame = r.encodedU32();
            std::string name = MovieText(r.cstring(), file_.version);
            if (timeline.labelFrame(name) == 0)
              timeline.labels.emplace_back(name,
                                           static_cast<int>(std::min<uint32_t>(frame, 65535)) + 1);
          }
          break;
        }
        case 60: {  // DefineVideoStream: an object to scripts, drawn as nothing
          uint16_t id = r.u16();
          if (!sprites_.count(id) && !graphics_->has(id)) videos_.insert(id);
          break;
        }
        default:
          if (tag.code == 37 && tag.length >= 2) {  // DefineEditText
            uint16_t id = r.u16();
            if (!sprites_.count(id) && !graphics_->has(id) && !videos_.count(id))
              editTexts_.insert(id);
          }
          if (tag.code == kDefineButton || tag.code == kDefineButton2)
            readButtonActions(tag.code, tag.bodyOffset, tag.length);
          if (GraphicsLibrary::Handles(tag.code)) graphics_->define(tag.code, body, tag.length);
          break;
      }
    } catch (const SwfError& e) {
      errors_.push_back(std::string(TagName(tag.code)) + ": " + e.what());
    }
  }
  if (walker.damaged()) errors_.push_back("a tag runs past the end of the movie");
  timeline.hasEnd = !walker.damaged() && tag.code == 0;
  timeline.end = walker.pos();
}

}  // namespace glimmer::swf
