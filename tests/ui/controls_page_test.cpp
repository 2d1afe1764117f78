// The controls pages against the button lists they teach: every button a
// control set shows is on its page with its own picture, nothing else is,
// and every page names keys; sets out of range have no page.
#include <gtest/gtest.h>

#include <set>

#include "profile/profile.h"
#include "ui/control_layout.h"
#include "ui/controls_page.h"

TEST(ControlsPage, EachSetTeachesExactlyItsButtons) {
  for (int set = 1; set <= kControlPuzzleTypes; ++set) {
    SCOPED_TRACE(set);
    const ControlsPage* page = GetControlsPage(set);
    ASSERT_NE(page, nullptr);
    int count = 0;
    const _GAMEBUTTON* list = GetGameButtons(set, &count);
    std::set<int> buttons, taught;
    for (int slot = 0; slot < count; ++slot) buttons.insert(list[slot].id);
    for (const ControlsPageButton& b : page->buttons)
      if (b.what) EXPECT_TRUE(taught.insert(b.control).second) << "twice: " << b.control;
    EXPECT_EQ(taught, buttons);
    EXPECT_NE(page->keys[0], nullptr);
    EXPECT_NE(page->gestures[0], nullptr);
  }
  for (int bad : {0, -1, kControlPuzzleTypes + 1}) EXPECT_EQ(GetControlsPage(bad), nullptr) << bad;
}
