#pragma once
// Writes a saver package after the player image that the output file already
// holds, keeping the running total for the trailer. Chunks must come in the
// package order (Settings; Images; Flash items then the placeholder; Music;
// Effects; Options; Frame; End); anything else is a programming error and throws.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/package/settings.h"

namespace glimmer {

class PackageWriter {
 public:
  // `out` is positioned after the head image; the writer appends to it.
  explicit PackageWriter(File& out) : out_(out) {}

  void WriteSettings(const SaverSettings& s);
  void WriteImage(int position, const std::vector<uint8_t>& jpeg);
  // Animations and the placeholder (position -1), copied from their files.
  void WriteFlash(int position, const std::string& path);
  void WriteMusic(int position, const std::string& path);
  void WriteEffects(const EffectSelection& e);
  // Only for a saver that uses one of the options (ShowOptions::AnyOn).
  void WriteOptions(const ShowOptions& o);
  void WriteFrame(const std::string& path);
  // The End chunk and the trailer; returns the package length.
  uint32_t Finish();

  uint32_t total() const { return total_; }

 private:
  void Begin(ChunkKind kind);
  void Header(ChunkKind kind, int64_t length);
  void CopyFile(File& in, int64_t n);
  void WriteMedia(ChunkKind kind, uint8_t index, MediaType type, const std::string& path);

  File& out_;
  int stage_ = -1;
  bool placeholderWritten_ = false;
  uint64_t total_ = 0;
};

// The installer: the setup image, the whole saver, and the saver's length.
void WrapInstaller(const std::vector<uint8_t>& setupImage, const std::string& saverPath,
                   const std::string& installerPath);

// Where the wrapped saver lies inside an installer file.
struct InstallerPayload {
  int64_t offset = 0;
  uint32_t length = 0;
};
// Throws when the last 4 bytes cannot be a saver length for this file.
InstallerPayload FindInstallerPayload(const std::string& installerPath);
// Copies the wrapped saver out to `saverPath`.
void ExtractInstallerPayload(const std::string& installerPath, const std::string& saverPath);
// The same for a payload already found (and checked).
void ExtractInstallerPayload(const std::string& installerPath, const InstallerPayload& payload,
                             const std::string& saverPath);

// Copies n bytes from one open file to another in large blocks.
void CopyBytes(File& in, File& out, int64_t n);

}  // namespace glimmer
