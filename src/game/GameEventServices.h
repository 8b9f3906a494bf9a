#pragma once

#include "script/ScriptServices.h"

namespace tarnwell {

class TLcfDataBase;

// The game's answers to what events and the message window ask about the
// party. Until the party's members exist, the party is the database's
// starting party with the heroes' names as the database gives them.
class TGameEventServices : public TScriptEventServices {
public:
    TGameEventServices(TScriptContext& context, const TLcfDataBase& dataBase)
        : TScriptEventServices(context), DataBase(dataBase)
    {
    }

    bool HeroInParty(int hero) const override;
    std::string HeroName(int hero) const override;

private:
    const TLcfDataBase& DataBase;
};

} // namespace tarnwell
