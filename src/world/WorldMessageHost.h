#pragma once

#include "ui/MessageHost.h"

namespace tarnwell {

struct TGameContext;

// The message window's questions answered from the world: the system
// state's options, variables and sounds, the party sprite, the heroes' names.
class TWorldMessageHost : public TLcfMessageHost {
public:
    explicit TWorldMessageHost(const TGameContext& game) : Game(game) {}

    TMessageOptions MessageOptions() const override;
    int32_t Variable(int id) const override;
    void StoreNumber(int variable, int32_t value) override;
    std::optional<int> PartyScreenY() const override;
    std::string HeroName(int hero) const override;
    void PlaySystemSound(TSystemSound kind) override;
    const TMultiInput* Input() const override;
    bool TestPlay() const override;

private:
    const TGameContext& Game;
};

} // namespace tarnwell
