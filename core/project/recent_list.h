#pragma once
// The recently used projects: paths without duplicates (compared without
// regard to case), in the order first used. Entries are only ever appended.
// Kept as "RecentProjList.ini" beside composer: despite the name, plain text
// with one path per line.
#include <string>
#include <vector>

namespace glimmer {

class RecentList {
 public:
  static constexpr const char* kFileName = "RecentProjList.ini";

  // Replaces the entries by the file's lines (empty lines skipped, duplicates
  // dropped); a missing file leaves the list empty.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // Appends the path unless it is already there; true when it was added.
  bool Add(const std::string& path);
  bool Contains(const std::string& path) const;
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace glimmer
