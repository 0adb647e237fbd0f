#include "engine/data/TemplateChain.h"

#include <filesystem>
#include <vector>

#include "engine/core/Excerpt.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"

namespace engine {

namespace {
thread_local TemplateChain::Position current;

// "a -> b -> c": the open templates from the outermost, then `next`; a long chain keeps its ends.
std::string ChainText(const TemplateChain::Link* innermost, const std::string& next, const TemplateChain::Link* from) {
    std::vector<const std::string*> paths;
    for (const TemplateChain::Link* l = innermost; l; l = l->outer.get()) {
        paths.push_back(&l->path);
        if (l == from) break;
    }
    std::vector<std::string> names;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) names.push_back(Excerpt(**it, 120));
    names.push_back(Excerpt(next, 120));
    const size_t head = 3, tail = 4;
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names.size() > head + tail + 1 && i == head) {
            text += "… (" + std::to_string(names.size() - head - tail) + " more) -> ";
            i = names.size() - tail;
        }
        text += names[i] + (i + 1 < names.size() ? " -> " : "");
    }
    return text;
}

// The file a template path names, made canonical; the path itself when no file is found.
std::string FileOf(const std::string& path) {
    std::string file = Assets::Resolve(path);
    if (file.empty()) return path;
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : canonical.string();
}
}  // namespace

TemplateChain::Guard::Guard(const std::string& path) : saved_(current) {
    const std::string file = FileOf(path);
    for (const Link* l = current.get(); l; l = l->outer.get())
        if (l->file == file)
            throw DataError(Excerpt(path, 200) + ": templates form a cycle: " + ChainText(current.get(), path, l));
    int depth = current ? current->depth + 1 : 1;
    if (depth > kLimit)
        throw DataError(Excerpt(path, 200) + ": templates nested deeper than " + std::to_string(kLimit) +
                        " levels: " + ChainText(current.get(), path, nullptr));
    current = std::make_shared<const Link>(Link{path, file, current, depth});
}

TemplateChain::Guard::Guard(Position at) : saved_(current) { current = std::move(at); }

TemplateChain::Guard::~Guard() { current = std::move(saved_); }

const TemplateChain::Position& TemplateChain::Current() { return current; }

}  // namespace engine
