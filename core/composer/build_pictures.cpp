/*
 * Prepares pictures as JPEG data, in parallel, and hands them out in list order. Workers claim
 * indexes under a mutex, prepare pictures outside it and store each result or exception in a map
 * by index; Next waits for the index whose turn it is. A limit on how far workers may run ahead
 * bounds the memory held. All workers share one mask, loaded on first use. PreparePicture does the
 * work for a single picture and also serves Next directly when there are no workers.
 */
#include "core/composer/build_pictures.h"

#include <algorithm>
#include <new>

#include "core/base/file.h"
#include "core/composer/build.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "core/imaging/resample.h"

namespace glimmer {

SharedMask::SharedMask(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height) {}

void SharedMask::Load() {
  if (loaded_) return;
  // Set before the attempt, so a mask that fails is not decoded again; the stored error is thrown
  // to each caller instead.
  loaded_ = true;
  try {
    // Stretched once to the screen size: ApplyMaskBitmap's own stretch of
    // a mask of the picture's size is then a plain copy.
    decoded_ = LoadMask(path_);
    mask_ = Bitmap(width_, height_);
    StretchDraw(mask_, Rect{0, 0, width_, height_}, decoded_);
  } catch (...) {
    error_ = std::current_exception();
  }
}

const Bitmap& SharedMask::Get() {
  std::lock_guard<std::mutex> lock(mutex_);
  Load();
  if (error_) std::rethrow_exception(error_);
  // The caller reads this after the lock is released. That holds because the bitmaps are written
  // only once, in the first Load.
  return mask_;
}

const Bitmap& SharedMask::Decoded() {
  std::lock_guard<std::mutex> lock(mutex_);
  Load();
  if (error_) std::rethrow_exception(error_);
  return decoded_;
}

namespace {

// A JPEG without a mask takes the planar road (jpeg_codec.h): no RGB in
// between, so neither libjpeg's colour conversions nor its chroma
// upsampling and downsampling run. Whatever it does not take, and any
// failure, goes the bitmap road, which gives the reasons the user sees.
bool PrepareDirect(const std::string& path, const CanvasChooser& canvasOf, YccCanvas& canvas,
                   std::vector<uint8_t>& jpeg) {
  // False here means "use the bitmap road", not failure, so PreparePicture carries on with
  // LoadScaledPicture.
  if (PictureFormatOf(path) != PictureFormat::Jpeg) return false;
  try {
    if (!FileExists(path)) return false;
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    const bool done = DecodeJpegToYccCanvas(
        bytes.data(), bytes.size(),
        [&](int w, int h) {
          const PictureSize c = canvasOf(w, h);
          return JpegCanvasPlan{c.width, c.height, DrawnRect(w, h, c.width, c.height)};
        },
        canvas);
    if (!done) return false;
    jpeg = EncodeJpegYcc(canvas, 80);
    return true;
  } catch (const DecodeError&) {
  } catch (const FileError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

}  // namespace

PreparedPicture PreparePicture(const std::string& path, int width, int height, SharedMask* mask,
                               bool panZoom, YccCanvas* scratch) {
  PreparedPicture out;
  if (PictureFormatOf(path) == PictureFormat::Unsupported) {
    out.supported = false;
    return out;
  }
  const CanvasChooser canvasOf = [&](int w, int h) {
    return panZoom ? PanZoomCanvas(w, h, width, height) : PictureSize{width, height};
  };
  YccCanvas own;
  if (!mask && PrepareDirect(path, canvasOf, scratch ? *scratch : own, out.jpeg)) return out;
  Bitmap picture = LoadScaledPicture(path, canvasOf);
  if (mask) {
    // A pan-and-zoom canvas can be larger than the screen; the mask as decoded is then stretched
    // once, not twice.
    const bool screenSize = picture.width() == width && picture.height() == height;
    ApplyMaskBitmap(picture, screenSize ? mask->Get() : mask->Decoded());
  }
  out.jpeg = EncodeJpeg(picture, 80);
  return out;
}

int BuildThreads(int requested, std::size_t pictures) {
  int n = requested;
  if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which becomes 1 here. The count is then held to the number
  // of pictures: one picture gives one thread whatever was requested, and so no workers.
  n = std::max(1, std::min(n, kMaxBuildThreads));
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(n), std::max<std::size_t>(pictures, 1)));
}

PictureQueue::PictureQueue(std::vector<std::string> paths, int width, int height,
                           const std::string& maskPath, int threads, bool panZoom)
    : paths_(std::move(paths)), width_(width), height_(height), panZoom_(panZoom) {
  if (!maskPath.empty()) mask_ = std::make_unique<SharedMask>(maskPath, width, height);
  const int n = BuildThreads(threads, paths_.size());
  // Four threads give a window of 8: before the first Next, only indexes 0 to 7 may be started.
  window_ = static_cast<std::size_t>(n) * 2;
  if (n > 1) {
    try {
      for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
    } catch (...) {
      // The destructor does not run when a constructor throws, and destroying a joinable thread
      // ends the program, so the workers already started are joined here.
      Stop();
      throw;
    }
  }
}

PictureQueue::~PictureQueue() { Stop(); }

void PictureQueue::Stop() {
  {
    // Set under the lock so that a worker between testing the condition and going to sleep cannot
    // miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

void PictureQueue::Work() {
  YccCanvas scratch;
  for (;;) {
    std::size_t index;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // When the list is used up a worker stays in this wait until Stop.
      room_.wait(lock, [this] {
        return stop_ || (started_ < paths_.size() && started_ < taken_ + window_);
      });
      if (stop_) return;
      index = started_++;
    }
    Slot slot;
    // An exception leaving a thread would end the program, so it is kept for Next to throw in the
    // caller's thread.
    try {
      slot.picture =
          PreparePicture(paths_[index], width_, height_, mask_.get(), panZoom_, &scratch);
    } catch (...) {
      slot.error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.emplace(index, std::move(slot));
    }
    ready_.notify_one();
  }
}

PreparedPicture PictureQueue::Next() {
  if (taken_ >= paths_.size()) throw std::logic_error("no more pictures");
  if (workers_.empty())
    return PreparePicture(paths_[taken_++], width_, height_, mask_.get(), panZoom_, &scratch_);
  Slot slot;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for this exact index: if pictures 1 and 2 finish before 0, they stay in done_ until 0
    // is taken.
    ready_.wait(lock, [this] { return done_.count(taken_) != 0; });
    auto it = done_.find(taken_);
    slot = std::move(it->second);
    done_.erase(it);
    ++taken_;
  }
  // Taking one picture lets just one more start, so one worker is woken.
  room_.notify_one();
  // Thrown after taken_ has moved on, so the failed picture's place in the window is already free.
  if (slot.error) std::rethrow_exception(slot.error);
  return std::move(slot.picture);
}

}  // namespace glimmer
