#pragma once
// Where loadMovieNum and loadMovie find movies: local files only, a
// relative name beside the movie that asks. Nothing is fetched from a
// network.
#include <string>

#include "core/swf/player.h"

namespace glimmer::swf {

// Throws SwfError for a network address or a file that cannot be read.
LoadedMovie LoadLocalMovie(const std::string& url, const std::string& base);

}  // namespace glimmer::swf
