#pragma once
// A loaded movie: its file, the dictionary (sprites here, drawable
// characters in the GraphicsLibrary), and the timelines of the root and of
// every sprite as tag ranges per frame, with their labels and scenes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/swf/graphics/graphics.h"
#include "core/swf/movie_file.h"
#include "core/swf/records.h"

namespace glimmer::swf {

// DefineSprite may not hold another; a file that nests them anyway is
// followed this deep and no further.
constexpr int kMaxSpriteNesting = 16;

struct Timeline {
  uint16_t frameCount = 0;  // as declared; frames past the tags are empty
  // The first tag of frame i (0-based); a frame runs to its ShowFrame.
  std::vector<std::size_t> frameStarts;
  std::size_t end = 0;
  std::vector<std::pair<std::string, int>> labels;  // label, frame (1-based)
  struct Scene {
    std::string name;
    int firstFrame = 1;
  };
  std::vector<Scene> scenes;
  int totalFrames() const { return frameCount > 0 ? frameCount : 1; }
  // The frames its ShowFrame tags make, whatever the header declares (one
  // when there is none): a playing clip stops on the last of them, and
  // loops only when there are two or more and the tags end with End.
  int framesLoaded() const { return std::max<int>(1, static_cast<int>(frameStarts.size()) - 1); }
  bool hasEnd = false;
  // The frame (1-based) of a label, compared without case; 0 when missing.
  int labelFrame(const std::string& label) const;
};

// A button's actions and the transitions that run them (DefineButton2's
// condition flags; DefineButton's actions run on release).
struct ButtonAction {
  uint16_t conditions = 0;  // the UI16 of flags as the file stores it, little-endian
  std::size_t offset = 0, size = 0;
};
enum ButtonCondition : uint16_t {
  kButtonIdleToOverUp = 0x01,       // roll over
  kButtonOverUpToIdle = 0x02,       // roll out
  kButtonOverUpToOverDown = 0x04,   // press
  kButtonOverDownToOverUp = 0x08,   // release
  kButtonOverDownToOutDown = 0x10,  // drag out
  kButtonOutDownToOverDown = 0x20,  // drag over
  kButtonOutDownToIdle = 0x40,      // release outside
  kButtonIdleToOverDown = 0x80,
  kButtonOverDownToIdle = 0x100,
  kButtonKeyPressMask = 0xFE00,  // the key code, shifted left by 9
};

struct InitAction {
  uint16_t spriteId;
  std::size_t offset, size;
  int frame = 1;  // of the root timeline, where the tag stands
  // Not empty: an import of that movie's assets instead, whose own init
  // actions then run.
  std::string importUrl;
};

class MovieDef {
 public:
  // Reads the file's bytes; throws SwfError when the header is damaged.
  // Damaged characters are skipped (listed in errors()).
  MovieDef(const std::vector<uint8_t>& bytes, std::string url = {});

  const MovieFile& file() const { return file_; }
  int version() const { return file_.version; }
  const std::string& url() const { return url_; }
  const GraphicsLibrary& graphics() const { return *graphics_; }
  const Timeline& root() const { return root_; }
  // Null for an id that is not a sprite.
  const Timeline* sprite(uint16_t id) const;
  bool hasCharacter(uint16_t id) const;
  bool isButton(uint16_t id) const { return graphics_->buttonRecords(id) != nullptr; }
  // Characters that scripts reach as objects of their own although they
  // are no clips: video streams (never played) and editable text fields.
  bool isVideo(uint16_t id) const { return videos_.count(id) != 0; }
  bool isEditText(uint16_t id) const { return editTexts_.count(id) != 0; }
  Rgba background() const { return background_; }
  bool actionScript3() const { return as3_; }
  // The deepest nesting of calls the movie's ScriptLimits tag allows (0: none given).
  int maxRecursion() const { return maxRecursion_; }
  const std::vector<InitAction>& initActions() const { return initActions_; }
  const std::map<std::string, uint16_t>& exports() const { return exports_; }
  // The root frame whose tags export the name: it is there from that frame on.
  int exportFrame(const std::string& name) const {
    auto it = exportFrames_.find(name);
    return it == exportFrames_.end() ? 1 : it->second;
  }
  // Null for a button without actions.
  const std::vector<ButtonAction>* buttonActions(uint16_t id) const {
    auto it = buttonActions_.find(id);
    return it == buttonActions_.end() ? nullptr : &it->second;
  }

  // How often each tag code occurs, nested tags included.
  const std::map<uint16_t, int>& tagCounts() const { return tagCounts_; }
  // The codes the player reads past on purpose (no drawing or timeline
  // effect of ours), and those it does not know.
  static bool SkippedOnPurpose(uint16_t code);
  const std::vector<std::string>& errors() const { return errors_; }

  const uint8_t* data() const { return file_.data.data(); }

 private:
  void readTags(std::size_t begin, std::size_t end, Timeline& timeline, int nesting, bool isRoot);
  void readButtonActions(uint16_t code, std::size_t bodyOffset, std::size_t length);

  MovieFile file_;
  std::string url_;
  std::unique_ptr<GraphicsLibrary> graphics_;
  Timeline root_;
  std::map<uint16_t, Timeline> sprites_;
  std::map<uint16_t, int> tagCounts_;
  std::map<std::string, uint16_t> exports_;
  std::map<std::string, int> exportFrames_;
  std::vector<InitAction> initActions_;
  std::map<uint16_t, std::vector<ButtonAction>> buttonActions_;
  std::set<uint16_t> videos_, editTexts_;
  std::vector<std::string> errors_;
  Rgba background_{255, 255, 255, 255};
  bool backgroundSet_ = false;
  bool as3_ = false;
  int maxRecursion_ = 0;
};

// Tag codes the timeline acts on.
enum TagCode : uint16_t {
  kEnd = 0,
  kShowFrame = 1,
  kPlaceObject = 4,
  kRemoveObject = 5,
  kDefineButton = 7,
  kSetBackgroundColor = 9,
  kDoAction = 12,
  kPlaceObject2 = 26,
  kRemoveObject2 = 28,
  kDefineButton2 = 34,
  kDefineSprite = 39,
  kFrameLabel = 43,
  kExportAssets = 56,
  kDoInitAction = 59,
  kFileAttributes = 69,
  kPlaceObject3 = 70,
  kDefineSceneAndFrameLabelData = 86,
};

}  // namespace glimmer::swf
