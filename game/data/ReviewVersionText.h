#pragma once
// Shows `info` in its label while the installed app is the version under store review
// (checked once, when its scene starts); otherwise the label keeps what the scene gave it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Text;
}

namespace rb::game {

class ReviewVersionText : public Component {
public:
    WeakRef<Text> text;
    std::string info;

    void Start() override;
};

}  // namespace rb::game
