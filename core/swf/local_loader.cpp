#include "core/swf/local_loader.h"

#include "core/base/file.h"

namespace glimmer::swf {

namespace {

bool Absolute(const std::string& p) {
  return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() > 1 && p[1] == ':');
}

}  // namespace

LoadedMovie LoadLocalMovie(const std::string& url, const std::string& base) {
  std::string path = url;
  for (const char* scheme : {"file:///", "file://"})
    if (path.compare(0, std::string(scheme).size(), scheme) == 0) {
      path = path.substr(std::string(scheme).size());
      // file:///C:/x stays C:/x; file:///home/x becomes /home/x.
      if (!(path.size() > 1 && path[1] == ':')) path = "/" + path;
      break;
    }
  if (path.find("://") != std::string::npos)
    throw SwfError("movies are loaded from local files only");
  if (!Absolute(path)) {
    std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) path = base.substr(0, slash + 1) + path;
  }
  try {
    return {ReadWholeFile(path), path};
  } catch (const FileError& e) {
    throw SwfError(e.what());
  }
}

}  // namespace glimmer::swf
