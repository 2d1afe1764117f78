// CPuzzleDataCtrl: stage files and the current stage record. Created once at
// start-up; loading stages comes with the stage-data work.
#pragma once

class CPuzzleDataCtrl {
 public:
  CPuzzleDataCtrl();
};

extern CPuzzleDataCtrl* g_PuzzleDataCtrl;
