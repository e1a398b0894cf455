/*
 * Answers platform calls from memory: a registry kept in nested maps, dialogs fed from queues of
 * scripted answers, and a shell and media player that write down what they were asked. The dialog
 * methods store the request before they look for an answer, so a test can inspect it even when
 * nothing was scripted. Registry paths go through Fold on both writing and reading, so the two
 * spellings need not match.
 */
#include "tests/support/fakes.h"

#include "core/base/text.h"

namespace glimmer {

// Lowercases the path and strips backslashes from both ends, so "\Software\App\" and
// "software\app" name one key. Backslashes inside the path stay.
std::string FakeRegistry::Fold(const std::string& s) {
  std::string k = LowerAscii(s);
  while (!k.empty() && k.front() == '\\') k.erase(k.begin());
  while (!k.empty() && k.back() == '\\') k.pop_back();
  return k;
}

bool FakeRegistry::CreateKey(const std::string& key) {
  if (failOpen) return false;
  // The lookup itself adds an empty key when there is none, and leaves the values of an existing
  // key alone.
  keys_[Fold(key)];
  return true;
}

RegistryValue FakeRegistry::Read(const std::string& key, const std::string& name) {
  // Uses find, not the indexing operator, because indexing would create the key and HasKey would
  // then report it.
  auto k = keys_.find(Fold(key));
  if (k == keys_.end()) return {};
  auto v = k->second.find(LowerAscii(name));
  return v == k->second.end() ? RegistryValue{} : v->second;
}

void FakeRegistry::WriteString(const std::string& key, const std::string& name,
                               const std::string& value) {
  RegistryValue v;
  v.type = RegistryValue::Type::String;
  v.text = value;
  Set(key, name, v);
}

void FakeRegistry::WriteBinary(const std::string& key, const std::string& name,
                               const std::vector<uint8_t>& value) {
  Set(key, name, RegistryValue::Binary(value));
}

bool FakeRegistry::HasKey(const std::string& key) const { return keys_.count(Fold(key)) != 0; }

// Makes the key if it is missing and replaces a value of the same name, whatever failOpen says.
void FakeRegistry::Set(const std::string& key, const std::string& name, RegistryValue v) {
  keys_[Fold(key)][LowerAscii(name)] = std::move(v);
}

MsgAnswer FakeDialogs::Message(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) {
  shown.push_back({text, caption, icon, buttons});
  if (!answers.empty()) {
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                            : MsgAnswer::Ok;
}

std::vector<std::string> FakeDialogs::OpenFiles(const OpenFileRequest& request) {
  openRequests.push_back(request);
  if (openAnswers.empty()) return {};
  auto a = openAnswers.front();
  openAnswers.pop_front();
  return a;
}

std::optional<std::string> FakeDialogs::SaveFile(const SaveFileRequest& request) {
  saveRequests.push_back(request);
  // An empty queue gives the same result as a scripted nullopt.
  if (saveAnswers.empty()) return std::nullopt;
  auto a = saveAnswers.front();
  saveAnswers.pop_front();
  return a;
}

std::optional<std::string> FakeDialogs::BrowseFolder(const std::string& title,
                                                     const std::string& initialFolder) {
  folderRequests.push_back({title, initialFolder});
  if (folderAnswers.empty()) return std::nullopt;
  auto a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

bool FakeShell::OpenDefault(const std::string& target, Show show) {
  calls.push_back({"open-default", target, show == Show::Maximized ? "maximized" : "normal"});
  return succeed;
}

bool FakeShell::OpenVerb(const std::string& target, const std::string& parameters) {
  calls.push_back({"open", target, parameters});
  return succeed;
}

bool FakeShell::Run(const std::string& commandLine) {
  calls.push_back({"run", commandLine, ""});
  return succeed;
}

void FakeMediaPlayer::Open(const std::string& path) {
  log.push_back("open " + path);
  // Thrown after the log entry but before the state changes, so openedPath and mode keep what they
  // held before the call.
  if (!failOpenWith.empty()) throw std::runtime_error(failOpenWith);
  openedPath = path;
  mode = ModeValue::Stopped;
}

void FakeMediaPlayer::Play() {
  log.push_back("play");
  mode = ModeValue::Playing;
}

void FakeMediaPlayer::Stop() {
  log.push_back("stop");
  mode = ModeValue::Stopped;
}

void FakeMediaPlayer::Close() {
  log.push_back("close");
  mode = ModeValue::NotReady;
  openedPath.clear();
}

}  // namespace glimmer
