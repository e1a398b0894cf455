#include "core/composer/output_actions_mapi.h"

#include "core/base/text.h"

namespace glimmer {

MapiMessageSpec TMapiControl::BuildMessage() {
  MapiMessageSpec m;
  m.subject = Subject;
  m.body = Body;
  m.originator = {MapiRecipientClass::Originator, FromName, FromAdress};
  auto add = [&](const std::vector<std::string>& entries, MapiRecipientClass c) {
    for (const std::string& e : entries) m.recipients.push_back({c, e, "SMTP:" + e});
  };
  add(Recipients, MapiRecipientClass::To);
  add(CopyTo, MapiRecipientClass::Cc);
  add(BlindCopyTo, MapiRecipientClass::Bcc);
  displayFileName_.clear();
  for (const std::string& path : AttachedFiles) {
    displayFileName_.push_back(ExtractFileName(path));
    m.attachments.push_back({path, displayFileName_.back()});
  }
  return m;
}

void TMapiControl::SendMail() {
  const MapiMessageSpec message = BuildMessage();
  const int result = transport_.SendMail(message, ShowDialog);
  if (result == kMapiSuccess) {
    if (OnSuccess) OnSuccess();
  } else if (result == kMapiUserAbort) {
    if (OnUserAbort) OnUserAbort();
  } else if (OnMapiError) {
    OnMapiError(result);
  }
}

}  // namespace glimmer
