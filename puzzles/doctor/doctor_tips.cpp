// The capsules on the mission popup: the tip page (every mission is about
// viruses) and the virus icon of a colour mission. The registry row hands
// both to the match.
#include "media/graphics.h"
#include "media/sheets.h"
#include "ui/tip_page.h"
#include "util/frame_values.h"

void DrawDoctorTip(int) {
  const float wc = static_cast<float>(APP_WC), hc = static_cast<float>(APP_HC);
  for (int i = 0; i < 3; ++i)
    g_Grp->SpriteBlt3(kSheetDoctorBlocks, i, wc - 90 + 90 * i, hc - 60 + (TipDelay(20, 5) == i ? -8 : 0), 1.5f,
                      1.5f, 255, 0, 0, 0);
  TipText("Clear the Virus of the specified color as shown. ", wc, hc + 140, 28, 0, 0, 0);
}

void DrawDoctorColour(int colour, float x, float y, float) {
  g_Grp->SpriteBlt3(kSheetDoctorBlocks, (colour - 1 + 3) % 3, x, y, 1, 1, 255, 0, 0, 0);
}
