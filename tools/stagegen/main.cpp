// stagegen: compiles the stage designs in assets/stages/*.stage into the
// binary stage files the game loads (map/tetris_1.stg, map/puyo_1.stg,
// map/hexa_1.stg, map/magic_1.stg, map/story.stg, map/vsmode.stg). Usage: stagegen SOURCE_DIR OUTPUT_DIR. A
// design that breaks a rule stops the build with the file, line and reason.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stage_record.h"
#include "stage_text.h"

using stagegen::StageRecord;

namespace {

// Whole-file rules on top of the per-record checks.
std::string CheckTetrisFile(const std::vector<StageRecord>& rs) {
  if (rs.size() != 100) return "needs 100 stages";
  for (const StageRecord& r : rs)
    if (r.puzzleType != 1) return "stage " + std::to_string(r.stageNo) + " is not rule set 1";
  return "";
}

// A stage-mode file of rule set `Type`: one hundred stages, all of it.
template <int Type>
std::string CheckRuleSetFile(const std::vector<StageRecord>& rs) {
  if (rs.size() != 100) return "needs 100 stages";
  for (const StageRecord& r : rs)
    if (r.puzzleType != Type)
      return "stage " + std::to_string(r.stageNo) + " is not rule set " + std::to_string(Type);
  return "";
}

std::string CheckStoryFile(const std::vector<StageRecord>& rs) {
  if (rs.size() != 300) return "needs 300 records";
  for (size_t i = 0; i < rs.size(); ++i) {
    const StageRecord& r = rs[i];
    // The first 50 are the chapter blocks: record 10 (p - 1) + n is lesson n
    // of puzzle p, whichever chapter the player plays it in.
    if (i < 50 && r.puzzleType != static_cast<int>(i / 10) + 1)
      return "record " + std::to_string(i + 1) + " is outside its puzzle block";
    // The capsule rule set builds its own stages and has no story role.
    if (r.puzzleType > 5) return "record " + std::to_string(i + 1) + " uses rule set 6";
  }
  return "";
}

std::string CheckVersusFile(const std::vector<StageRecord>& rs) {
  if (rs.size() != 10) return "needs 10 stages";
  for (size_t i = 0; i < rs.size(); ++i) {
    const StageRecord& r = rs[i];
    int no = static_cast<int>(i) + 1;
    if (r.missionKind[0] != 6) return "stage " + std::to_string(no) + " is not a versus stage";
    // The menu forces the player's puzzle on these stages (1 or 5 on 5..7,
    // a colour puzzle on 8 and 9) and draws the opponent's the same way.
    if (no >= 5 && no <= 7 && r.puzzleType != 1 && r.puzzleType != 5)
      return "stage " + std::to_string(no) + " must be a line puzzle";
    if (no >= 8 && no <= 9 && (r.puzzleType < 2 || r.puzzleType > 4))
      return "stage " + std::to_string(no) + " must be a colour puzzle";
    if (r.puzzleType > 5) return "stage " + std::to_string(no) + " uses rule set 6";
    if (!r.cells.empty()) return "stage " + std::to_string(no) + ": versus boards start empty";
  }
  return "";
}

struct Job {
  const char* source;
  const char* output;
  std::string (*check)(const std::vector<StageRecord>&);
};

const Job kJobs[] = {
    {"tetris.stage", "tetris_1.stg", CheckTetrisFile},
    {"magic.stage", "magic_1.stg", CheckRuleSetFile<4>},
    {"puyo.stage", "puyo_1.stg", CheckRuleSetFile<2>},
    {"hexa.stage", "hexa_1.stg", CheckRuleSetFile<3>},
    {"eighteight.stage", "88_1.stg", CheckRuleSetFile<5>},
    {"story.stage", "story.stg", CheckStoryFile},
    {"vsmode.stage", "vsmode.stg", CheckVersusFile},
};

bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stagegen SOURCE_DIR OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path src = argv[1], mapDir = std::filesystem::path(argv[2]) / "map";
  std::error_code ec;
  std::filesystem::create_directories(mapDir, ec);
  if (ec) {
    std::fprintf(stderr, "stagegen: cannot create %s\n", mapDir.string().c_str());
    return 1;
  }
  for (const Job& job : kJobs) {
    std::string text, error;
    std::filesystem::path in = src / job.source;
    if (!ReadFile(in, text)) {
      std::fprintf(stderr, "stagegen: cannot read %s\n", in.string().c_str());
      return 1;
    }
    std::vector<StageRecord> records;
    if (!stagegen::ParseStageText(text, job.source, records, error)) {
      std::fprintf(stderr, "stagegen: %s\n", error.c_str());
      return 1;
    }
    std::string bad = job.check(records);
    if (!bad.empty()) {
      std::fprintf(stderr, "stagegen: %s: %s\n", job.source, bad.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes = stagegen::EncodeStageFile(records);
    std::filesystem::path out = mapDir / job.output;
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!o) {
      std::fprintf(stderr, "stagegen: cannot write %s\n", out.string().c_str());
      return 1;
    }
  }
  return 0;
}
