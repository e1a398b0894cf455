// glimmer-build [--program-folder DIR] [--threads N] PROJECT.gdp
//
// Builds the saver (and installer) that the project names, exactly as
// composer's Build command would after loading the project. The program
// folder holds what lies beside composer: player.exe, setup.exe,
// effects.xml, nofile.swf, Frames/ and Masks/; by default it is the folder
// of this program.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/composer/build_command_line.h"

namespace {

int Usage() {
  std::cerr << "usage: glimmer-build [--program-folder DIR] [--threads N] PROJECT.gdp\n";
  return 2;
}

std::string OwnFolder() {
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::string("./") : exe.parent_path().string() + "/";
}

}  // namespace

int main(int argc, char** argv) {
  glimmer::CommandLineBuild build;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--program-folder" || arg == "--threads") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--threads") {
        try {
          build.threads = std::stoi(value);
        } catch (const std::exception&) {
          return Usage();
        }
        if (build.threads < 0) return Usage();
      } else {
        build.programFolder = value;
      }
    } else if (arg.rfind("--", 0) == 0 || !build.projectPath.empty()) {
      return Usage();
    } else {
      build.projectPath = arg;
    }
  }
  if (build.projectPath.empty()) return Usage();
  if (build.programFolder.empty()) build.programFolder = OwnFolder();
  if (build.programFolder.back() != '/') build.programFolder += '/';
  glimmer::FolderResources resources(build.programFolder);
  return glimmer::BuildProjectFromCommandLine(build, resources, std::cout, std::cerr);
}
