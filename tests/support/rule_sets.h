// Tests that run once per rule set the registry can build: the types, and a
// readable name for each instance.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "puzzles/registry.h"

inline std::vector<int> PlayableTypes() {
  std::vector<int> types;
  int n = 0;
  const PuzzleRuleSet* rows = RuleSets(&n);
  for (int i = 0; i < n; ++i)
    if (rows[i].create) types.push_back(rows[i].type);
  return types;
}

inline std::string RuleSetParamName(const ::testing::TestParamInfo<int>& info) {
  const PuzzleRuleSet* r = FindRuleSet(info.param);
  return std::string(r ? r->name : "unknown");
}
