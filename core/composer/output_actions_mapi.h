#pragma once
// TMapiControl: the small mail component of the Build page. It holds the
// message's parts and hands one message to the system's simple-MAPI mail
// layer; how that layer is reached is the MapiTransport's business (the
// Windows side loads the MAPI library on first use).
#include <functional>
#include <string>
#include <vector>

namespace glimmer {

// Recipient classes and results of simple MAPI.
enum class MapiRecipientClass : unsigned { Originator = 0, To = 1, Cc = 2, Bcc = 3 };
constexpr int kMapiSuccess = 0;
constexpr int kMapiUserAbort = 1;

struct MapiRecipient {
  MapiRecipientClass recipientClass = MapiRecipientClass::To;
  std::string name;
  std::string address;  // "SMTP:" + the entry for recipients
};

struct MapiAttachment {
  std::string path;         // full path
  std::string displayName;  // file name without folder
};

// One message as MAPISendMail takes it (no type, date or conversation; flags
// 0; attachments at position -1, not placed in the text).
struct MapiMessageSpec {
  std::string subject, body;
  MapiRecipient originator;
  std::vector<MapiRecipient> recipients;
  std::vector<MapiAttachment> attachments;
};

class MapiTransport {
 public:
  virtual ~MapiTransport() = default;
  // MAPISendMail with no session; with showDialog the flags MAPI_LOGON_UI,
  // MAPI_NEW_SESSION and MAPI_DIALOG, none otherwise. Returns the MAPI
  // result; a missing library or function counts as kMapiUserAbort.
  virtual int SendMail(const MapiMessageSpec& message, bool showDialog) = 0;
};

class TMapiControl {
 public:
  explicit TMapiControl(MapiTransport& transport) : transport_(transport) {}

  std::string Subject;
  std::string Body;
  std::string FromName;
  std::string FromAdress;
  std::vector<std::string> Recipients;
  std::vector<std::string> CopyTo;
  std::vector<std::string> BlindCopyTo;
  std::vector<std::string> AttachedFiles;
  bool ShowDialog = false;

  std::function<void()> OnUserAbort;
  std::function<void(int)> OnMapiError;
  std::function<void()> OnSuccess;

  // The attachments' names without folder, as the last send made them.
  const std::vector<std::string>& DisplayFileName() const { return displayFileName_; }

  // Builds the message from the properties, sends it and raises the
  // notification for the outcome.
  void SendMail();
  MapiMessageSpec BuildMessage();

 private:
  MapiTransport& transport_;
  std::vector<std::string> displayFileName_;
};

}  // namespace glimmer
