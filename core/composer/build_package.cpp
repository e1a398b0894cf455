/*
 * Writes a saver's data behind the player program already in the output file, and moves the
 * progress bar as it goes. WritePackage takes the parts in a fixed order, each announced by a
 * step, and the settings it fills in first decide which later parts are written. Pictures come
 * prepared from a PictureQueue, one for each source. BuildProgress keeps the bar's position and
 * passes it to the host.
 */
#include "core/composer/build_package.h"

#include "core/base/file.h"
#include "core/composer/build_pictures.h"
#include "core/composer/captions.h"
#include "core/composer/file_rules.h"
#include "core/package/writer.h"

namespace glimmer {

void BuildProgress::Reset() {
  position_ = 0;
  host_.SetProgress(0);
}

void BuildProgress::Step(const std::string& text) {
  // At the maximum the bar stays put, but the text below is still shown.
  if (position_ + 1 <= kBuildProgressMax) host_.SetProgress(++position_);
  host_.ShowStatusText(text);
}

void BuildProgress::Finish() {
  position_ = kBuildProgressMax;
  host_.SetProgress(position_);
}

bool WritePackage(const BuildRequest& request, const std::string& saverPath,
                  BuildProgress& progress, Dialogs& dialogs, const std::string& title,
                  SaverSettings& currentSettings, const ShortDateFormat& shortDate) {
  progress.Step(build_text::kInitializing);
  File out(saverPath, File::Mode::ReadWrite);
  // Writing must start after the player image; from position 0 it would overwrite the program.
  out.seek(out.size());
  PackageWriter writer(out);

  const SaverSettings settings = FillSettings(request);
  writer.WriteSettings(settings);
  // Copied before any picture is prepared, so the caller has the new settings even when a later
  // part fails.
  currentSettings = settings;

  progress.Step(build_text::kImages);
  if (currentSettings.PictureCount > 0) {
    // A ticked mask without a path counts as no mask; the queue takes an empty path to mean that.
    const bool masked = request.useMask && !request.maskPath.empty();
    PictureQueue pictures(request.sources, currentSettings.ScreenWidth,
                          currentSettings.ScreenHeight, masked ? request.maskPath : std::string(),
                          request.threads, request.options.PanZoom);
    for (std::size_t i = 0; i < request.sources.size(); ++i) {
      // Called once for each source, in order, so picture i belongs to sources[i].
      PreparedPicture picture = pictures.Next();
      if (!picture.supported) {
        // RunBuild refuses such files before it writes; other callers get the
        // same named message.
        dialogs.Message(CannotBuildText({request.sources[i], file_rule_text::kPictures}), title,
                        MsgIcon::None, MsgButtons::Ok);
        return false;  // `out` closes on the way
      }
      writer.WriteImage(static_cast<int>(i), picture.jpeg);
    }
  }

  progress.Step(build_text::kFlash);
  if (currentSettings.FlashCount > 0) {
    for (std::size_t i = 0; i < request.sources.size(); ++i)
      writer.WriteFlash(static_cast<int>(i), request.sources[i]);
    // Index -1 keeps the placeholder apart from the animations, which count from 0.
    writer.WriteFlash(-1, request.placeholderPath);
  }

  progress.Step(build_text::kMusic);
  if (currentSettings.MusicCount > 0)
    for (std::size_t i = 0; i < request.music.size(); ++i)
      writer.WriteMusic(static_cast<int>(i), request.music[i]);

  if (request.kind == SaverKind::Pictures) {
    progress.Step(build_text::kEffects);
    writer.WriteEffects(request.effects);
    ShowOptions options = request.options;
    // Refilled from the sources below, so that captions match the pictures one to one, in list
    // order.
    options.Captions.clear();
    if (options.AnyOn()) {
      if (options.Caption != CaptionMode::None)
        for (const std::string& source : request.sources)
          options.Captions.push_back(PictureCaptionOf(source, shortDate));
      writer.WriteOptions(options);
    }
  }

  progress.Step(build_text::kFrame);
  if (currentSettings.UseFrame == 1) writer.WriteFrame(request.framePath);

  writer.Finish();
  out.close();
  progress.Step(build_text::kFinished);
  // Pictures take seven steps here and other kinds six, without the effects step, so the bar is
  // set to its end directly.
  progress.Finish();
  return true;
}

}  // namespace glimmer
