#pragma once
// A tiny skeleton shared by the animation tests: a root, an arm on it and a hand on the arm;
// a body slot whose picture the skins change and a face slot that animations switch.
#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"

namespace rbtest {

inline const char* kTestSkeleton = R"({
  "version": 1,
  "atlas": "test",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "y": 0},
    {"name": "hand", "parent": "arm", "x": 2, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "face", "bone": "arm", "attachment": "face"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"region": "ball/body"}},
      "face": {"face": {"region": "face/idle"}, "hurt": {"region": "face/hurt"}}}},
    {"name": "red", "attachments": {"body": {"body": {"region": "ball/skin/red"}}}},
    {"name": "blue", "attachments": {"body": {"body": {"region": "ball/skin/blue"}}}}
  ],
  "events": [{"name": "fire"}, {"name": "attack"}],
  "animations": {
    "once": {"duration": 1, "events": [{"time": 0.5, "name": "fire"}]},
    "edges": {"duration": 1, "events": [{"time": 0, "name": "fire"}, {"time": 1, "name": "attack"}]},
    "turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "move": {"bones": {"arm": {"translate": [{"time": 0, "x": 2, "y": 0}, {"time": 1, "x": 2, "y": 0}]}}},
    "hurt": {"duration": 0.5, "slots": {"face": {"attachment": [{"time": 0, "name": "hurt"}]}}},
    "instant": {}
  }
})";

inline std::shared_ptr<const rb::SkeletonData> TestData() {
    return rb::SkeletonData::Parse(kTestSkeleton, "test.json");
}

}  // namespace rbtest
