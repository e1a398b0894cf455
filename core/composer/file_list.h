#pragma once
// The two file lists of the wizard (pictures or animations, and music): full
// UTF-8 paths in show or play order, duplicates allowed, with the selection
// and the hint the list box carries. The window mirrors this list; the
// composer state is the one that changes it.
#include <string>
#include <vector>

namespace glimmer {

// The most items the source list takes when files are added: as many as a
// project file gives back, so that a saved project loads whole.
constexpr int kMaxListItems = 4096;

class FileList {
 public:
  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const std::string& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

  // -1 when nothing is selected.
  int Selected() const { return selected_; }
  // An index outside the list clears the selection, as a list box does.
  void Select(int index);
  bool HasSelection() const { return selected_ >= 0; }
  const std::string& SelectedPath() const { return Item(selected_); }

  void Add(const std::string& path) { items_.push_back(path); }
  // Removes one item; the selection is cleared (callers choose the next one).
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  // Replaces every item (project load); no selection afterwards.
  void Assign(std::vector<std::string> items);

  // The list's hint: the path of the item last previewed.
  std::string hint;

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace glimmer
