/*
 * Drives RunEffectPreview, which takes the effect of a focused tree node and the next picture of a
 * rotating list and passes both to a callback. The fixture owns the list, the tree, the context
 * and the index, and Focus lends them to the call, so the calls within one test continue from the
 * index the last one left. The callback appends to a vector, and the tests compare that record
 * with the index afterwards.
 */
#include "core/catalogue/effect_preview.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/unit/catalogue/helpers.h"

namespace glimmer {
namespace {

using testing::TreeOf;

const char* kCatalogue =
    "<effects><group name='G'>"
    "<e name='a' effect_id='11'/><e name='b' effect_id='12'/><e name='c' effect_id='13'/>"
    "<e name='wide' effect_id='300'/>"
    "</group></effects>";

struct Shown {
  std::string path;
  int style;
  bool operator==(const Shown& o) const { return path == o.path && style == o.style; }
};

class EffectPreview : public ::testing::Test {
 protected:
  std::vector<std::string> sources{"p1.jpg", "p2.bmp", "p3.gif"};
  EffectTree tree = TreeOf(kCatalogue);
  // The context holds a pointer to the list, so a test that shortens or refills sources changes
  // what the next Focus sees.
  EffectPreviewContext context{true, SaverKind::Pictures, &sources};
  uint8_t index = 0;
  std::vector<Shown> shown;

  bool Focus(EffectNode n) {
    return RunEffectPreview(context, tree, n, index, [&](const std::string& p, uint8_t s) {
      shown.push_back({p, s});
    });
  }
};

TEST_F(EffectPreview, WalksThePicturesInListOrderAndStartsOver) {
  for (int j : {0, 1, 2, 0}) EXPECT_TRUE(Focus({0, j}));
  EXPECT_EQ(shown,
            (std::vector<Shown>{{"p1.jpg", 11}, {"p2.bmp", 12}, {"p3.gif", 13}, {"p1.jpg", 11}}));
  // The index names the next picture: three calls bring it round to 0 and the fourth leaves it at
  // 1.
  EXPECT_EQ(index, 1);
}

TEST_F(EffectPreview, AShorterListStartsAgainAtTheFirstPicture) {
  Focus({0, 0});
  Focus({0, 1});  // index 2
  sources.resize(1);
  Focus({0, 2});
  EXPECT_EQ(shown.back().path, "p1.jpg");
  // With one picture left, the step from 0 to 1 is already past the end and wraps to 0.
  EXPECT_EQ(index, 0);
}

TEST_F(EffectPreview, TheStyleIsTheIdAsOneByte) {
  Focus({0, 3});
  // 300 does not fit in a byte, so the callback gets 300 - 256 = 44.
  EXPECT_EQ(shown.back().style, 300 % 256);
}

TEST_F(EffectPreview, TheIndexIsOneByteAndWrapsAt256) {
  sources.clear();
  for (int i = 0; i < 300; ++i) sources.push_back("p" + std::to_string(i));
  // 259 calls over 300 pictures: the byte runs from 0 to 255 and then returns to 0, so p256 to
  // p299 are not reached by this walk.
  for (int i = 0; i < 256 + 3; ++i) Focus({0, 0});
  EXPECT_EQ(shown[255].path, "p255");
  EXPECT_EQ(shown[256].path, "p0");
  EXPECT_EQ(shown[258].path, "p2");
}

TEST_F(EffectPreview, NothingIsPreviewedWhenARuleSaysNo) {
  EXPECT_FALSE(Focus({0, -1}));  // a group
  // One condition is broken at a time and put back before the next, so each refusal has a single
  // cause.
  context.previewChecked = false;
  EXPECT_FALSE(Focus({0, 0}));
  context.previewChecked = true;
  context.kind = SaverKind::Flash;
  EXPECT_FALSE(Focus({0, 0}));
  context.kind = SaverKind::Pictures;
  std::vector<std::string> none;
  context.sources = &none;
  EXPECT_FALSE(Focus({0, 0}));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(index, 0);
}

TEST_F(EffectPreview, APictureThatCannotBeShownKeepsTheIndex) {
  Focus({0, 0});
  auto fail = [](const std::string&, uint8_t) { throw std::runtime_error("cannot decode"); };
  EXPECT_THROW(RunEffectPreview(context, tree, {0, 1}, index, fail), std::runtime_error);
  // The index moves on only after the callback returns, so the throw leaves it at 1 and the next
  // focus offers p2.bmp again.
  EXPECT_EQ(index, 1);
  Focus({0, 1});
  EXPECT_EQ(shown.back().path, "p2.bmp");
}

}  // namespace
}  // namespace glimmer
