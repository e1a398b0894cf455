#pragma once
// The recently used projects: paths without duplicates (compared without
// regard to case), in the order first used. Entries are only ever appended.
// Kept as "RecentProjList.ini" beside composer: despite the name, plain text
// with one path per line.
#include <string>
#include <vector>

namespace glimmer {

constexpr const char* kRecentListFileName = "RecentProjList.ini";

// Appends the path unless it is already there; true when it was added.
bool AddRecentProject(std::vector<std::string>& list, const std::string& path);
bool HasRecentProject(const std::vector<std::string>& list, const std::string& path);

// The file's lines (empty lines skipped, duplicates dropped); a missing file
// gives an empty list.
std::vector<std::string> LoadRecentList(const std::string& path);
void SaveRecentList(const std::string& path, const std::vector<std::string>& list);

}  // namespace glimmer
