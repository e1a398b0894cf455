#include "core/composer/output_actions.h"

#include "core/base/file.h"

namespace glimmer {

namespace {

// Every action needs the saver of the last build; without it the user is
// told to build first.
bool SaverBuilt(const OutputTarget& target, OutputServices& services) {
  if (target.ready && !target.saverPath.empty() && FileExists(target.saverPath)) return true;
  services.dialogs.Message(output_text::kBuildFirst, services.title, MsgIcon::Information,
                           MsgButtons::Ok);
  return false;
}

}  // namespace

void btnPreviewClick(const OutputTarget& target, OutputServices& services) {
  if (!SaverBuilt(target, services)) return;
  // A saver started without arguments opens its settings, as Windows's
  // "Configure" expects; the show is /s. Whether it started is not reported.
  services.shell.Run("\"" + target.saverPath + "\" /s");
}

void btnSetupClick(const OutputTarget& target, OutputServices& services) {
  if (!SaverBuilt(target, services)) return;
  if (target.type == OutputType::Installer) {
    services.shell.OpenVerb(target.installerPath, "");
    return;
  }
  InstallAsScreenSaver(target.saverPath, services.registry, services.shell);
  services.shell.Run(output_text::kDisplaySettings);
}

void InstallAsScreenSaver(const std::string& saverPath, Registry& registry, Shell& shell) {
  if (!FileExists(saverPath)) return;
  if (!registry.CreateKey(output_text::kDesktopKey)) return;
  registry.WriteString(output_text::kDesktopKey, output_text::kSaverValue, saverPath);
  shell.BroadcastSettingChange();
}

void actMailFileToExecute(const OutputTarget& target, OutputServices& services,
                          TMapiControl& mapi) {
  if (!SaverBuilt(target, services)) return;
  mapi.Recipients.clear();
  mapi.AttachedFiles.clear();
  mapi.Subject = output_text::kMailSubject;
  mapi.Recipients.push_back(output_text::kMailPlaceholder);
  mapi.AttachedFiles.push_back(target.type == OutputType::Installer ? target.installerPath
                                                                    : target.saverPath);
  mapi.ShowDialog = true;
  mapi.SendMail();  // nothing is reported, whatever the outcome
}

}  // namespace glimmer
