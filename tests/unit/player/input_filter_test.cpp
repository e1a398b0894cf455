/*
 * Feeds single input messages to the filter and checks which of them end the show under each quit
 * mode. Mouse moves depend on state: the filter counts them and compares the position with an
 * origin, so the tests send whole runs of moves to one object. Other inputs are judged one at a
 * time. The refusal of system commands and the flag that lets the show end once are checked
 * separately.
 */
#include "core/player/input_filter.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

InputMessage Move(int x, int y) { return {InputKind::MouseMove, 0, x, y}; }
InputMessage Key(int key) { return {InputKind::KeyDown, key, 0, 0}; }

// Twelve moves far from the corner: only the eleventh and later can end.
bool MovesEnd(InputFilter& f) {
  // The results are gathered with |= and all twelve moves are sent, so an end reported at any of
  // them counts.
  bool ended = false;
  for (int i = 0; i < 12; ++i) ended |= f.FilterInput(Move(300, 300)).endShow;
  return ended;
}

TEST(InputFilter, WhatEndsTheShowPerQuitMode) {
  struct Case {
    int quitMode;
    bool move, left, right, key, keyPress;
  } cases[] = {
      {1, true, false, false, false, false},  {2, false, true, true, false, false},
      {3, false, false, false, true, true},   {4, true, true, true, true, true},
      {5, false, false, false, false, false}, {0, false, false, false, false, false},
      {9, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    InputFilter f(c.quitMode);
    EXPECT_EQ(MovesEnd(f), c.move) << c.quitMode;
    // A fresh filter takes each of these messages, so the moves counted in f cannot affect them.
    EXPECT_EQ(InputFilter(c.quitMode).FilterInput({InputKind::LeftButtonDown}).endShow, c.left)
        << c.quitMode;
    const FilterResult right = InputFilter(c.quitMode).FilterInput({InputKind::RightButtonDown});
    EXPECT_EQ(right.endShow, c.right) << c.quitMode;
    EXPECT_TRUE(right.handled) << "a right press never gets through, mode " << c.quitMode;
    EXPECT_FALSE(InputFilter(c.quitMode).FilterInput({InputKind::LeftButtonDown}).handled);
    EXPECT_EQ(InputFilter(c.quitMode).FilterInput(Key('A')).endShow, c.key) << c.quitMode;
    EXPECT_EQ(InputFilter(c.quitMode).FormKeyPress(), c.keyPress) << c.quitMode;
  }
}

TEST(InputFilter, TheEleventhMoveAwayFromTheCornerEnds) {
  InputFilter f(1);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(f.FilterInput(Move(500, 500)).endShow) << i;
  // Being more than 20 away on one axis is enough: x is 21 while y is still 0.
  EXPECT_TRUE(f.FilterInput(Move(21, 0)).endShow);
  EXPECT_EQ(f.CursorX, 21);

  InputFilter below(4);
  // Moves at the corner count towards the ten too; after them only the distance decides.
  for (int i = 0; i < 10; ++i) below.FilterInput(Move(0, 0));
  EXPECT_FALSE(below.FilterInput(Move(20, 20)).endShow);  // 20 is not more than 20
  EXPECT_TRUE(below.FilterInput(Move(0, 21)).endShow);

  InputFilter near(1);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(near.FilterInput(Move(15, 15)).endShow);
  // The count goes on past ten while the cursor stays near, so the first distant move would end
  // the show.
  EXPECT_EQ(near.MoveCount, 100);

  // Moves count in no other mode, so a later change never ends the show.
  InputFilter keys(3);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(keys.FilterInput(Move(400, 400)).endShow);
  EXPECT_EQ(keys.MoveCount, 0);
}

TEST(InputFilter, MovesCountFromWhereTheCursorWasParked) {
  // A monitor left of the primary one: the parked cursor is at (-1, 0).
  InputFilter f(1);
  f.OriginX = -1;
  // From -1 to -15 is a distance of 14, within the limit; -300 is 299 away, and moving left counts
  // like moving right.
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(f.FilterInput(Move(-15, 10)).endShow);
  EXPECT_TRUE(f.FilterInput(Move(-300, 10)).endShow);
}

TEST(InputFilter, SpaceIsIgnoredOnlyWhileTheShowSendsItItself) {
  // Modes 3 and 4 are the ones in which a key ends the show, so only there can the exception for
  // the space key be seen.
  for (int mode : {3, 4}) {
    InputFilter f(mode);
    f.SyntheticKey = true;
    EXPECT_FALSE(f.FilterInput(Key(kSpaceKey)).endShow);
    EXPECT_TRUE(f.FilterInput(Key('B')).endShow);
    f.SyntheticKey = false;
    EXPECT_TRUE(f.FilterInput(Key(kSpaceKey)).endShow);
  }
}

TEST(InputFilter, OnlyTheScreenSaverCommandIsRefused) {
  EXPECT_TRUE(RefuseSystemCommand(0xF140));
  // Without its low four bits 0xF14F is 0xF140, so it must be refused as well.
  EXPECT_TRUE(RefuseSystemCommand(0xF14F));   // low four bits are the system's
  EXPECT_FALSE(RefuseSystemCommand(0xF060));  // close (Alt+F4)
  EXPECT_FALSE(RefuseSystemCommand(0xF170));  // monitor power
}

TEST(InputFilter, TheShowEndsOnce) {
  ShowEnding ending;
  EXPECT_FALSE(ending.ended());
  // Only the first request returns true, which lets one caller act on the ending when several
  // inputs ask for it.
  EXPECT_TRUE(ending.Request());
  EXPECT_FALSE(ending.Request());
  EXPECT_TRUE(ending.ended());
}

}  // namespace
}  // namespace glimmer
