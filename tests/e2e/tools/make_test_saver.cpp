// Builds a saver for the e2e tests from any head program: the head's bytes,
// then a package of made-up content written by the package writer.
//   make_test_saver HEAD OUT pictures N
//   make_test_saver HEAD OUT flash N
// With two more arguments, SETUP INSTALLER, it also wraps the saver into an
// installer made from SETUP.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/package/writer.h"

int main(int argc, char** argv) {
  using namespace glimmer;
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr, "usage: make_test_saver HEAD OUT pictures|flash N [SETUP INSTALLER]\n");
    return 2;
  }
  try {
    const std::string out = argv[2], kind = argv[3];
    const int n = std::atoi(argv[4]);
    SaverSettings s;
    s.Interval = 5;
    File f(out, File::Mode::Write);
    f.write(ReadWholeFile(argv[1]));
    PackageWriter w(f);
    if (kind == "pictures") {
      s.PictureCount = n;
      w.WriteSettings(s);
      for (int i = 0; i < n; ++i) w.WriteImage(i, std::vector<uint8_t>(1000 + i, 0xAB));
      EffectSelection e;
      e.bytes[1] = 1;
      w.WriteEffects(e);
    } else {
      s.Kind = 1;
      s.FlashCount = n;
      w.WriteSettings(s);
      const std::string movie = out + ".movie.swf";
      WriteWholeFile(movie, std::vector<uint8_t>(77, 'F'));
      for (int i = 0; i < n; ++i) w.WriteFlash(i, movie);
      w.WriteFlash(-1, movie);
      RemoveFile(movie);
    }
    w.Finish();
    f.close();
    if (argc == 7) WrapInstaller(ReadWholeFile(argv[5]), out, argv[6]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_test_saver: %s\n", e.what());
    return 1;
  }
}
