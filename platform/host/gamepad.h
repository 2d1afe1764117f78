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

// ---- vibration -------------------------------------------------------------

// What plays the game's vibrations on this host (the desktop's pad rumble,
// the browser's vibrate call); none installed, nothing. `ms` is on, off,
// on... in milliseconds; `board` the player's board.
using HostVibrateFn = void (*)(int board, const int* ms, int count);
void SetHostVibrate(HostVibrateFn fn);
void HostVibrate(int board, const int* ms, int count);

// A pad's rumble cannot play a pattern: the pulses become one rumble as long
// as they are together. A double pulse (an attack received) is felt on the
// heavy motor, a single one on the light motor, harder the longer it is.
struct PadRumble {
  unsigned short low = 0, high = 0;  // motor strengths, 0..65535
  unsigned ms = 0;
};
PadRumble PadRumbleFor(const int* ms, int count);
