#pragma once
// Collects the problems found while loading scene and data files. Every line names
// the file, the JSON path inside it and what was expected, so a broken file can be
// fixed without guessing. Loading goes on after an error so that all of them are
// reported in one pass (`lampion --validate`).
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class LoadErrors {
public:
    // "assets/scenes/Game.json: /entities/3/components/0/speed: expected a number, found a string"
    void add(std::string_view file, std::string_view json_path, std::string_view message) {
        std::string line;
        line.reserve(file.size() + json_path.size() + message.size() + 4);
        line.append(file).append(": ").append(json_path.empty() ? "/" : json_path).append(": ").append(message);
        lines_.push_back(std::move(line));
    }
    void add_line(std::string line) { lines_.push_back(std::move(line)); }
    void append(const LoadErrors& other) { lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end()); }

    bool empty() const { return lines_.empty(); }
    std::size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

} // namespace lp
