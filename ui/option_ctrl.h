// COptionCtrl: the options window and the control-layout editor. Created
// once at start-up, after the shared sheets are loaded; the window itself
// comes with the options work.
#pragma once

class COptionCtrl {
 public:
  COptionCtrl();
};

extern COptionCtrl* g_OptionCtrl;
