#include "core/catalogue/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

#include "core/base/file.h"

namespace glimmer {

struct EffectsCatalogue::Impl {
  pugi::xml_document doc;
  // Position lookups are constant time; the handles point into doc.
  std::vector<pugi::xml_node> groups;
  std::vector<std::vector<pugi::xml_node>> entries;
};

namespace {

std::string Where(int group) { return "group " + std::to_string(group + 1); }
std::string Where(int group, int entry) {
  return "entry " + std::to_string(entry + 1) + " of group " + std::to_string(group + 1);
}

std::string NameOf(const pugi::xml_node& node, const std::string& where) {
  pugi::xml_attribute a = node.attribute("name");
  if (!a) throw CatalogueError("The " + where + " of the effect catalogue has no \"name\"");
  return a.value();
}

// Line and column of a byte offset, as a person counts them.
std::string Position(const char* data, std::size_t size, std::ptrdiff_t offset) {
  std::size_t end = offset < 0 ? 0 : std::min(size, static_cast<std::size_t>(offset));
  int line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (data[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ParseWholeNumber(const std::string& text, int32_t& value) {
  std::size_t i = 0, n = text.size();
  auto blank = [&](std::size_t k) { return std::isspace(static_cast<unsigned char>(text[k])); };
  while (i < n && blank(i)) ++i;
  while (n > i && blank(n - 1)) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > int64_t(1) << 31) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

EffectsCatalogue::EffectsCatalogue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EffectsCatalogue::~EffectsCatalogue() = default;

std::unique_ptr<EffectsCatalogue> EffectsCatalogue::Open(const std::string& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const FileError& e) {
    throw CatalogueError(e.what());
  }
  return Parse(bytes.data(), bytes.size(), path);
}

std::unique_ptr<EffectsCatalogue> EffectsCatalogue::Parse(const void* data, std::size_t size,
                                                          const std::string& name) {
  auto impl = std::make_unique<Impl>();
  // The default options drop blank text between elements, comments and
  // processing instructions, so only the groups and entries are nodes.
  pugi::xml_parse_result r = impl->doc.load_buffer(data, size, pugi::parse_default);
  if (!r)
    throw CatalogueError("The effect catalogue \"" + name +
                         "\" cannot be read: " + r.description() + " (" +
                         Position(static_cast<const char*>(data), size, r.offset) + ")");
  for (pugi::xml_node g : impl->doc.document_element().children()) {
    impl->groups.push_back(g);
    impl->entries.emplace_back();
    for (pugi::xml_node e : g.children()) impl->entries.back().push_back(e);
  }
  return std::unique_ptr<EffectsCatalogue>(new EffectsCatalogue(std::move(impl)));
}

int EffectsCatalogue::GroupCount() const { return static_cast<int>(impl_->groups.size()); }

int EffectsCatalogue::EntryCount(int group) const {
  return static_cast<int>(impl_->entries.at(group).size());
}

std::string EffectsCatalogue::GroupName(int group) const {
  return NameOf(impl_->groups.at(group), Where(group));
}

std::string EffectsCatalogue::EntryName(int group, int entry) const {
  return NameOf(impl_->entries.at(group).at(entry), Where(group, entry));
}

int32_t EffectsCatalogue::EntryId(int group, int entry) const {
  pugi::xml_attribute a = impl_->entries.at(group).at(entry).attribute("effect_id");
  if (!a)
    throw CatalogueError("The " + Where(group, entry) +
                         " of the effect catalogue has no \"effect_id\"");
  int32_t id = 0;
  if (!ParseWholeNumber(a.value(), id))
    throw CatalogueError("The \"effect_id\" of the " + Where(group, entry) +
                         " of the effect catalogue is not a whole number: " + a.value());
  return id;
}

}  // namespace glimmer
