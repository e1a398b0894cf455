#pragma once
// How an error reaches the user: its own message, with a full stop added
// when the last character sorts after the full stop ("." and "!" get none).
#include <stdexcept>
#include <string>

namespace glimmer {

// Raised to leave a handler without showing anything.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "aborted"; }
};

inline std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace glimmer
