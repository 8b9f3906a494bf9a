#pragma once

#include <string>

namespace tarnwell {

// The heroes' current names, which the party's members hold (the layer above
// the world); the message window and the interpreter's conditions read them.
class THeroNames {
public:
    virtual ~THeroNames() = default;

    // 0 names the first party member. Empty for nobody.
    virtual std::string HeroName(int hero) const = 0;
};

} // namespace tarnwell
