/*
 * Takes lines off the queue's front; Count tells an empty pool from an empty line.
 */
#include "ui/MessagePool.h"

namespace tarnwell {

std::string TLcfMessagePool::Take()
{
    if (FLines.empty())
        return {};
    std::string line = std::move(FLines.front());
    FLines.pop_front();
    return line;
}

} // namespace tarnwell
