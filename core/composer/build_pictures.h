#pragma once
// The pictures of a build, prepared on a few worker threads and handed back
// in list order: decode (shrunk while decoding where the codec can), fit to
// the screen size on black (a little larger for pan-and-zoom, PanZoomCanvas),
// the mask when chosen, JPEG at quality 80. A JPEG without a mask goes
// from its decoded planes to the encoder without RGB in between
// (DecodeJpegToYccCanvas); the rest go through a bitmap. The
// writer takes them one by one in order, so the saver is byte for byte the
// one a single thread writes, and only a few pictures are in flight at once.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/jpeg_codec.h"

namespace glimmer {

struct PreparedPicture {
  bool supported = true;  // false: the ending is none of the picture kinds
  std::vector<uint8_t> jpeg;
};

// The mask, decoded and stretched to the screen size on first use; its
// failure is every picture's failure, as when each picture decodes it.
class SharedMask {
 public:
  SharedMask(std::string path, int width, int height);
  const Bitmap& Get();  // throws the decoder's error
  // The mask as decoded, for a picture of another size than the screen's
  // (pan-and-zoom), which stretches it itself.
  const Bitmap& Decoded();

 private:
  void Load();
  std::string path_;
  int width_, height_;
  std::mutex mutex_;
  bool loaded_ = false;
  Bitmap decoded_, mask_;
  std::exception_ptr error_;
};

// One picture, start to end. `mask` may be null (no mask). With panZoom the
// picture is prepared on PanZoomCanvas, between the screen size and 1.25
// times it. `scratch`, when given, keeps the canvas's memory from one
// picture to the next (fresh pages cost more than the copy of a canvas).
PreparedPicture PreparePicture(const std::string& path, int width, int height, SharedMask* mask,
                               bool panZoom = false, YccCanvas* scratch = nullptr);

// The number of threads a build uses for `requested` (0: one per processor).
int BuildThreads(int requested, std::size_t pictures);

class PictureQueue {
 public:
  // maskPath empty: no mask. threads 1 prepares each picture inside Next.
  PictureQueue(std::vector<std::string> paths, int width, int height, const std::string& maskPath,
               int threads, bool panZoom = false);
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  // The next picture in list order; rethrows the error of that picture.
  PreparedPicture Next();

 private:
  struct Slot {
    PreparedPicture picture;
    std::exception_ptr error;
  };
  void Work();
  void Stop();  // ends and joins the workers

  std::vector<std::string> paths_;
  int width_, height_;
  bool panZoom_;
  std::unique_ptr<SharedMask> mask_;
  std::size_t window_;  // pictures started but not yet taken, at most

  std::mutex mutex_;
  // Apart, so that a finished picture wakes only Next and a taken one only
  // one worker, not every thread each time.
  std::condition_variable room_;   // a worker may start a picture, or stop
  std::condition_variable ready_;  // a picture is done
  std::size_t started_ = 0;        // next index a worker takes
  std::size_t taken_ = 0;          // next index Next hands out
  bool stop_ = false;
  std::map<std::size_t, Slot> done_;
  std::vector<std::thread> workers_;
  YccCanvas scratch_;  // for the pictures Next prepares itself
};

}  // namespace glimmer
