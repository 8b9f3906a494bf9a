#pragma once

#include <deque>
#include <string>

namespace tarnwell {

// A first-in first-out queue of text lines that battle messages are fed
// from into a one-line window. An empty line marks a break between batches.
class TLcfMessagePool {
public:
    size_t Count() const { return FLines.size(); }
    void Clear() { FLines.clear(); }
    void Add(std::string text) { FLines.push_back(std::move(text)); }
    // The first line, removed; empty when the pool is empty.
    std::string Take();

private:
    std::deque<std::string> FLines;
};

} // namespace tarnwell
