/*
 * Collects the non-empty names, titles and descriptions from a game database and lets the
 * platform's detector judge the text encoding from them.
 */
#include "graphics/GameEncoding.h"

#include "data/DataBaseObj.h"

namespace tarnwell {

std::vector<std::string> AuthorTexts(const TLcfDataBase& database)
{
    std::vector<std::string> texts;
    // Empty strings are skipped because they hold no bytes to judge by; a database without any
    // such text passes an empty list to the detector.
    auto add = [&texts](const std::string& text) {
        if (!text.empty())
            texts.push_back(text);
    };
    for (const TLcfPlayerItem& hero : database.Players) {
        add(hero.Name);
        add(hero.Title);
    }
    for (const TLcfSkillItem& skill : database.Skills) {
        add(skill.Name);
        add(skill.Description);
    }
    for (const TLcfItemItem& item : database.Items) {
        add(item.Name);
        add(item.Description);
    }
    for (const TLcfMonsterItem& enemy : database.Monsters)
        add(enemy.Name);
    for (const TLcfMonGroupItem& troop : database.MonGroups)
        add(troop.Name);
    return texts;
}

platform::TTextEncoding DetectGameEncoding(const TLcfDataBase& database)
{
    return platform::TTextEncoding::Detect(AuthorTexts(database));
}

} // namespace tarnwell
