// Gamepad buttons as the game hears them, shared by every host that reads a
// pad (the desktop's SDL pad, the script's virtual one): each button stands
// for a key, so pads drive the menus' focus and the match's controls alike.
#pragma once

enum PadButton {
  kPadA, kPadB, kPadX, kPadY, kPadBack, kPadStart,
  kPadLeftShoulder, kPadRightShoulder,
  kPadUp, kPadDown, kPadLeft, kPadRight,
  kPadButtons,
};

// The button by its SDL game-controller name ("a", "dpup", "start"...);
// -1 for none.
int PadButtonByName(const char* name);
// The key a button stands for, null for Back (the back key) and for buttons
// the game gives nothing.
const char* PadButtonKey(int button);
// A press or release: Back is the back key on its press, the others their key.
void PadButtonEvent(int button, bool down);
