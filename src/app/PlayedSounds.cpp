/*
 * Each start gives its clip the next position in one running count, and the queries compare that
 * position with a mark.
 */
#include "app/PlayedSounds.h"

#include <algorithm>
#include <utility>

namespace quill {

void PlayedSounds::Add(std::string_view clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) it = clips_.emplace(std::string(clip), Seen{}).first;
    // Stored before counting up: with mark 3, the next start gets position 3 and passes `last >=
    // mark`.
    it->second.last = count_++;
    ++it->second.starts;
}

bool PlayedSounds::StartedSince(std::size_t mark, std::string_view clip) const {
    const auto it = clips_.find(clip);
    return it != clips_.end() && it->second.last >= mark;
}

std::vector<std::string> PlayedSounds::NamesSince(std::size_t mark) const {
    std::vector<std::pair<std::size_t, std::string>> since;
    for (const auto& [name, seen] : clips_)
        if (seen.last >= mark) since.emplace_back(seen.last, name);
    // Positions are unique, so names never decide the order.
    std::sort(since.begin(), since.end());
    std::vector<std::string> names;
    for (auto& [last, name] : since) names.push_back(std::move(name));
    return names;
}

std::size_t PlayedSounds::Starts(std::string_view clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? 0 : it->second.starts;
}

}  // namespace quill
