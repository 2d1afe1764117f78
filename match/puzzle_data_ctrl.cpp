// The stage-data singleton; stage loading is not built yet.
#include "match/puzzle_data_ctrl.h"

CPuzzleDataCtrl* g_PuzzleDataCtrl = nullptr;

CPuzzleDataCtrl::CPuzzleDataCtrl() = default;
