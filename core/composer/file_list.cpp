#include "core/composer/file_list.h"

#include <stdexcept>
#include <utility>

namespace glimmer {

void FileList::Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

void FileList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  selected_ = -1;
}

void FileList::Clear() {
  items_.clear();
  selected_ = -1;
}

void FileList::Exchange(int a, int b) {
  if (a < 0 || b < 0 || a >= Count() || b >= Count())
    throw std::out_of_range("List index out of bounds");
  std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
}

void FileList::Assign(std::vector<std::string> items) {
  items_ = std::move(items);
  selected_ = -1;
}

}  // namespace glimmer
