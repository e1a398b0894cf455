#pragma once
// The effect catalogue file: a document element whose child nodes are the
// groups, each group's child nodes its entries. It is read by position, not
// by element name, and stays open for the program's life: the tree asks for
// a node's text or id whenever it needs it.
//
// Opening reports what the XML reader says about a missing or malformed file
// (CatalogueError). A group or entry without "name", or an entry without a
// whole-number "effect_id", fails only when that node is asked for.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace glimmer {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EffectsCatalogue {
 public:
  // Reads and parses the file; throws CatalogueError.
  static std::unique_ptr<EffectsCatalogue> Open(const std::string& path);
  // The same from bytes in memory; `name` is what messages call the file.
  static std::unique_ptr<EffectsCatalogue> Parse(const void* data, std::size_t size,
                                                 const std::string& name);
  ~EffectsCatalogue();

  int GroupCount() const;
  int EntryCount(int group) const;
  // Each throws CatalogueError when the attribute is missing or unusable.
  std::string GroupName(int group) const;
  std::string EntryName(int group, int entry) const;
  int32_t EntryId(int group, int entry) const;

 private:
  struct Impl;
  explicit EffectsCatalogue(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Text as a whole number: optional blanks around, optional sign, decimal
// digits, within 32 bits. False for anything else.
bool ParseWholeNumber(const std::string& text, int32_t& value);

}  // namespace glimmer
