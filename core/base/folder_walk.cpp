#include "core/base/folder_walk.h"

#include <algorithm>

namespace glimmer {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// -1, 0 or 1 in name order; 0 for names that differ only in case or in
// the leading zeros of a number.
int CompareNames(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      const std::size_t si = i, sj = j;
      while (i < a.size() && IsDigit(a[i])) ++i;
      while (j < b.size() && IsDigit(b[j])) ++j;
      // Without leading zeros the longer run is the larger number.
      if (i - si != j - sj) return i - si < j - sj ? -1 : 1;
      const int c = a.compare(si, i - si, b, sj, j - sj);
      if (c != 0) return c < 0 ? -1 : 1;
      continue;
    }
    const unsigned char x = Folded(a[i]), y = Folded(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  const bool aLeft = i < a.size(), bLeft = j < b.size();
  return aLeft == bLeft ? 0 : aLeft ? 1 : -1;
}

struct Walker {
  const std::function<bool(const std::string&)>& take;
  const FolderWalkLimits& limits;
  const FolderReader& read;
  FolderWalk result;
  std::size_t entries = 0;
  std::vector<std::string> ancestors;  // the folders being walked, outermost first

  void Stop(FolderWalk::Stop why) {
    // A limit that ends the walk outranks one that only left folders out.
    if (result.stop == FolderWalk::Stop::None || result.stop == FolderWalk::Stop::Depth)
      result.stop = why;
  }
  bool Stopped() const {
    return result.stop != FolderWalk::Stop::None && result.stop != FolderWalk::Stop::Depth;
  }

  // false when the folder could not be read.
  bool Walk(const std::string& folder) {
    std::optional<std::vector<FolderEntry>> listed = read(folder);
    if (!listed) return false;
    std::vector<FolderEntry>& list = *listed;
    std::sort(list.begin(), list.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return NameLess(a.name, b.name); });
    ancestors.push_back(folder);
    for (int pass = 0; pass < 2 && !Stopped(); ++pass) {
      const bool folders = pass == 1;
      for (const FolderEntry& e : list) {
        if (e.folder != folders || e.hidden) continue;
        if (++entries > limits.entries) {
          Stop(FolderWalk::Stop::Entries);
          break;
        }
        const std::string path = JoinPath(folder, e.name);
        if (!folders) {
          if (!take(path)) continue;
          if (result.files.size() >= limits.files) {
            Stop(FolderWalk::Stop::Files);
            break;
          }
          result.files.push_back(path);
        } else if (static_cast<int>(ancestors.size()) > limits.depth) {
          Stop(FolderWalk::Stop::Depth);
        } else if (std::none_of(ancestors.begin(), ancestors.end(),
                                [&](const std::string& a) { return SameFolder(path, a); })) {
          Walk(path);  // one that cannot be read is left out
          if (Stopped()) break;
        }
      }
    }
    ancestors.pop_back();
    return true;
  }
};

}  // namespace

bool NameLess(const std::string& a, const std::string& b) {
  const int c = CompareNames(a, b);
  return c != 0 ? c < 0 : a < b;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
#ifdef _WIN32
  return folder + '\\' + name;
#else
  return folder + '/' + name;
#endif
}

FolderWalk WalkFolderTree(const std::string& folder,
                          const std::function<bool(const std::string&)>& take,
                          const FolderWalkLimits& limits, const FolderReader& read) {
  Walker w{take, limits, read, {}, 0, {}};
  if (!w.Walk(folder)) w.result.stop = FolderWalk::Stop::Unread;
  return std::move(w.result);
}

}  // namespace glimmer
