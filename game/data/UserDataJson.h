#pragma once
// The save record as JSON text, with its fields named as stored ("createTime", "currency",
// ..., "LastLevelData", ...). Reading never trusts the text: wrong types and values no game
// could have produced make the record unreadable; slips that lose nothing (a level listed
// under two star counts, a missing star key) are mended and reported.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/UserData.h"

namespace rb::game {

struct UserDataParse {
    std::optional<UserData> record;
    std::string error;                  // why the record is unreadable
    std::vector<std::string> repairs;   // what was mended
};

std::string SerializeUserData(const UserData& data);
UserDataParse ParseUserData(std::string_view json);

}  // namespace rb::game
