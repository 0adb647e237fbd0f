#pragma once
#include <memory>
#include <string>

namespace engine {

/// The templates being built on this thread, outermost first: a template inside a template (as a
/// child or through a template-valued field) opens the next link. A template that is already open
/// would hold itself, and is refused naming the chain; so is a chain deeper than kLimit, before it
/// can exhaust the stack.
class TemplateChain {
public:
    /// Templates nested deeper than this are refused (the same bound as JSON nesting).
    static constexpr int kLimit = 256;

    struct Link {
        std::string path;  // as the data gives it
        std::string file;  // the file it resolves to, so that two spellings of one path are one template
        std::shared_ptr<const Link> outer;
        int depth = 1;
    };
    using Position = std::shared_ptr<const Link>;

    /// For its lifetime, opens `path` inside the current chain (throws DataError naming the chain when
    /// `path` is already open or the chain is full), or returns to a position saved earlier.
    class Guard {
    public:
        explicit Guard(const std::string& path);
        explicit Guard(Position at);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Position saved_;
    };

    /// The innermost open template; null when no template is being built.
    static const Position& Current();
};

}  // namespace engine
