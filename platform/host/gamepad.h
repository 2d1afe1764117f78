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

// Two pads, one per board: the first pad sends the keys above, the second
// the second player's letter keys (so a two-player match tells them apart
// and a replay records them as keys).
constexpr int kPadSlots = 2;
// The key button `button` of pad slot `pad` stands for (slot 0 as above).
const char* PadButtonKeyFor(int pad, int button);
// A press or release of pad slot `pad` (0 or 1; others are ignored).
void PadButtonEventFor(int pad, int button, bool down);

// Which slot each connected pad plays: given in the order the pads first
// press a button; a pad unplugged keeps its slot for its return (known by
// its identity: the device's GUID and serial), until another pad needs it
// because no slot is free.
class CPadSlots {
 public:
  // The slot of the pad with `instance` (the host's id of a connected pad)
  // and `identity`; a pad past the slots gets -1 and is not heard.
  int Press(int instance, const char* identity);
  // The pad's slot if it has one, -1 otherwise (releases use it).
  int SlotOf(int instance) const;
  // The pad with `instance` is unplugged: its slot waits for it.
  void Removed(int instance);

 private:
  struct Slot {
    bool used = false;       // given to a pad once
    bool connected = false;
    int instance = -1;
    char identity[72] = {};
  };
  Slot slots_[kPadSlots];
};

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
