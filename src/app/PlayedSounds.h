#pragma once
// The sound clips started in a session, kept by name: how often each started and when it last
// did, counted in starts. Expectations ask whether a clip started since a mark (a count of
// starts taken earlier), so the record stays as large as the set of clip names however long the
// session plays, where a list of every start grew with every hoof beat.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class PlayedSounds {
public:
    void Add(std::string_view clip);
    // Starts so far: the mark later questions count from.
    std::size_t count() const { return count_; }
    // Whether `clip` started at or after the mark.
    bool StartedSince(std::size_t mark, std::string_view clip) const;
    // The clips started at or after the mark, each once, in the order of their last start.
    std::vector<std::string> NamesSince(std::size_t mark) const;
    // How often `clip` started in the whole session.
    std::size_t Starts(std::string_view clip) const;
    // How many different clips started.
    std::size_t names() const { return clips_.size(); }

private:
    struct Seen {
        std::size_t last = 0;  // the count of starts before its last one
        std::size_t starts = 0;
    };
    std::map<std::string, Seen, std::less<>> clips_;
    std::size_t count_ = 0;
};

}  // namespace quill
