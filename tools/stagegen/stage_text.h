// The stage design text that lives in assets/stages/*.stage, read into stage
// records, and the checks every record must pass before a file is written.
// Grammar (one statement a line, '#' starts a comment):
//   defaults KEY=VALUE ...      values every later stage starts from
//   board NAME                  a named board; rows follow, top to bottom,
//     CELLS [EXTRAS]            '.' empty, 0-9 and A-Z codes 0..35; EXTRAS
//   end                         gives each cell's extra value ('.' = 0)
//   N KEY=VALUE ...             record N (1, 2, 3 ... in order)
// Keys: type no sub time fall=I[,P,S,F] ai=L,I attack=F,P,MIN,MAX
// rise=F,P,MIN,MAX[,PARAM] engine star=K3,K2 event=SLOT,F,P,MIN,MAX
// board=NAME cell=C,R,K[,E]; missions fill slot 0 then slot 1:
// lines=A,B score=A combo=A,B color=A,B vs=TYPE special spin=A,B total=A
// m=KIND,A,B.
#pragma once
#include <string>
#include <vector>

#include "stage_record.h"

namespace stagegen {

bool ParseStageText(const std::string& text, const std::string& fileName,
                    std::vector<StageRecord>& out, std::string& error);

// Rule-set checks of one record (grid bounds, mission kinds and indexes,
// cells that would fill a row or reach the spawn area, special blocks on a
// tetromino board with a gap under a filled cell). Empty when valid.
std::string CheckRecord(const StageRecord& r);

}  // namespace stagegen
