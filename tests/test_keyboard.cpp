// The keyboard buffer: kbhit never takes a key, getch waits for one.
#include <gtest/gtest.h>

#include "input/keyboard.h"
#include "tests/support.h"

namespace {

TEST(Keyboard, KeysComeOutInOrderAndKbhitTakesNone) {
    use_recorder();
    EXPECT_EQ(kbhit(), 0);
    for (int c : {49, 0, 59, 13, 255}) ev_key(c);
    EXPECT_NE(kbhit(), 0);
    EXPECT_NE(kbhit(), 0);
    for (int c : {49, 0, 59, 13, 255}) EXPECT_EQ(getch(), c);
    EXPECT_EQ(kbhit(), 0);
}

TEST(Keyboard, KeysTypedWhileTheProgramDrawsAreKept) {
    use_recorder();
    for (int i = 0; i < 500; i++) ev_key('0' + i % 10);
    for (int i = 0; i < 500; i++) ASSERT_EQ(getch(), '0' + i % 10);
}

TEST(Keyboard, GetchOnAnEmptyBufferAsksTheBackendForAKey) {
    use_recorder();
    ev_key('7');
    size_t polls_before = rec.poll_flags.size();
    EXPECT_EQ(getch(), '7');
    EXPECT_EQ(rec.poll_flags.size(), polls_before);  // a waiting key needs no poll
    rec.key_when_wanted = '3';
    EXPECT_EQ(getch(), '3');
    ASSERT_EQ(rec.poll_flags.size(), polls_before + 1);
    EXPECT_TRUE(rec.poll_flags.back() & PLAT_WANT_KEY);
}

}  // namespace

namespace {

TEST(Keyboard, APollRightAfterAKeyIsTakenIsNotIdle) {
    // The view switch empties the buffer, then draws: its last kbhit must not wait.
    use_recorder();
    for (int i = 0; i < 3; i++) kbhit();
    ASSERT_TRUE(rec.poll_flags.back() & PLAT_IDLE);
    ev_key('v');
    while (kbhit()) getch();
    EXPECT_FALSE(rec.poll_flags.back() & PLAT_IDLE);
}

}  // namespace
