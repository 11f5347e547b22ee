// The actions a player can take back and make again, as the positions
// before and after them.
#pragma once

#include "model/Position.h"

#include <optional>
#include <vector>

struct THistory {
    std::vector<Model::TPosition> Undo;  // the position before each action, the last action last
    std::vector<Model::TPosition> Redo;  // the position after each action taken back, the last taken back last
    std::optional<Model::TPosition> Open;  // the position when the action under way began
};
