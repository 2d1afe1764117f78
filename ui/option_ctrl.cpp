// The options singleton; its window is not built yet.
#include "ui/option_ctrl.h"

COptionCtrl* g_OptionCtrl = nullptr;

COptionCtrl::COptionCtrl() = default;
