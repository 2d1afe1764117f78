// The browser host's mapping of keys, gamepad buttons and page points onto
// what the game reads (the desktop host's key names, engine coordinates).
#include "platform/web/web_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Named(const WebKey& k) {
  if (k.kind == WebKey::kBack) return "<back>";
  if (k.kind == WebKey::kNone) return "<none>";
  return k.name ? k.name : "<null>";
}

TEST(WebInput, DomKeysTakeTheDesktopsNames) {
  const struct {
    const char* dom;
    const char* want;
  } cases[] = {
      {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowDown", "Down"}, {"ArrowUp", "Up"},
      {" ", "Space"},        {"z", "Z"},              {"X", "X"},          {"c", "C"},
      {"p", "P"},            {"7", "7"},              {"Enter", "Return"}, {"Escape", "<back>"},
      // The browser keeps its own keys and the game never sees them.
      {"F5", "<none>"},      {"Tab", "<none>"},       {"Shift", "<none>"}, {"", "<none>"},
      {"\xc3\xa9", "<none>"}, {"+", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Named(MapDomKey(c.dom)), c.want) << "key '" << c.dom << "'";
  EXPECT_EQ(Named(MapDomKey(nullptr)), "<none>");
}

TEST(WebInput, GamepadButtonsPlayAsOnTheDesktop) {
  const char* want[kWebGamepadButtons] = {"X", "Z", "U", "I", "C", "C", "<none>", "<none>",
                                          "<back>", "P", "<none>", "<none>", "Space", "Down",
                                          "Left", "Right", "<none>"};
  // The second pad plays board 1 with player 2's letters.
  const char* second[kWebGamepadButtons] = {"E", "Q", "G", "T", "R", "R", "<none>", "<none>",
                                            "<back>", "P", "<none>", "<none>", "F", "S",
                                            "A", "D", "<none>"};
  for (int b = 0; b < kWebGamepadButtons; ++b) {
    EXPECT_EQ(Named(MapGamepadButton(b)), want[b]) << "button " << b;
    EXPECT_EQ(Named(MapGamepadButtonFor(1, b)), second[b]) << "button " << b;
    EXPECT_EQ(Named(MapGamepadButtonFor(-1, b)), "<none>") << "an unheard pad, button " << b;
  }
  EXPECT_EQ(Named(MapGamepadButton(-1)), "<none>");
  EXPECT_EQ(Named(MapGamepadButton(64)), "<none>");
}

TEST(WebInput, PagePointsBecomeEngineCoordinates) {
  const Letterbox box = {0, 75, 390, 693};
  float x = -1, y = -1;
  WebPointToTouch(box, 720, 1280, 0, 0, &x, &y);  // top left: the design's top
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 1280);
  WebPointToTouch(box, 720, 1280, 390, 693, &x, &y);  // bottom right: origin's row
  EXPECT_FLOAT_EQ(x, 720);
  EXPECT_FLOAT_EQ(y, 0);
  WebPointToTouch(box, 720, 1280, 195, 346.5f, &x, &y);
  EXPECT_FLOAT_EQ(x, 360);
  EXPECT_FLOAT_EQ(y, 640);
  WebPointToTouch({0, 0, 0, 0}, 720, 1280, 10, 10, &x, &y);  // no surface yet
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 0);
}

}  // namespace
