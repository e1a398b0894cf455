#pragma once
// The files under a folder, for adding a whole folder of pictures at once:
// its files and those of its subfolders, in the order a person reads the
// names, with the entries a person does not see left out and limits that
// keep a folder that links back into itself (or a whole disk) from holding
// the program up.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glimmer {

// One entry of a folder as the system lists it.
struct FolderEntry {
  std::string name;
  bool folder = false;
  bool hidden = false;  // hidden or system on Windows, a leading dot elsewhere
};
// The files and folders in a folder, in the system's order, without "." and
// "..", devices and entries that cannot be looked at (a link to nothing);
// nullopt when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ReadFolder(const std::string& folder);
// Whether two paths name the same folder (a link, a junction or another
// spelling of it); false when either cannot be looked at.
bool SameFolder(const std::string& a, const std::string& b);

// Name order: letters without regard to ASCII case, and runs of digits by
// their value, so "IMG 9" comes before "img 10". Names equal in that order
// still have a fixed one (their bytes).
bool NameLess(const std::string& a, const std::string& b);

// `name` inside `folder`, with the system's separator unless the folder
// already ends with one.
std::string JoinPath(const std::string& folder, const std::string& name);

struct FolderWalkLimits {
  int depth = 32;                // folder levels below the one given
  std::size_t files = 4096;      // files taken
  std::size_t entries = 100000;  // names looked at, files and folders
};

struct FolderWalk {
  enum class Stop {
    None,     // the whole tree was walked
    Unread,   // the folder itself could not be read
    Files,    // the files limit was reached
    Entries,  // the entries limit was reached
    Depth     // folders below the depth limit were left out
  };
  std::vector<std::string> files;  // full paths
  Stop stop = Stop::None;
};

using FolderReader = std::function<std::optional<std::vector<FolderEntry>>(const std::string&)>;

// The files under `folder` that `take` accepts (it gets the full path), in
// name order: a folder's own files first, then each of its subfolders with
// everything in it. Hidden entries are left out, and so are folders that
// cannot be read and a subfolder that is one of the folders it lies in (a
// link back up the tree).
FolderWalk WalkFolderTree(const std::string& folder,
                          const std::function<bool(const std::string&)>& take,
                          const FolderWalkLimits& limits = {},
                          const FolderReader& read = ReadFolder);

}  // namespace glimmer
