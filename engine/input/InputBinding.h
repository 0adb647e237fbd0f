#pragma once
#include <string>
#include <vector>

namespace engine {

/// One binding of an action map: a control path feeding an action, a composite head (its path
/// is the composite kind, "2DVector", "Dpad" or "1DAxis") or a part of the composite before it.
///
/// Used as a mask, a binding matches others on the fields it sets (empty strings match anything):
/// `groups` matches a binding in at least one of the mask's groups, `path`, `action`, `name` and
/// `id` must be equal.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    /// Control-scheme groups, separated by ";" (empty entries name no scheme).
    std::string groups;
    /// Name of the action of the same map that the binding feeds.
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    /// The non-empty entries of `groups`.
    std::vector<std::string> GroupList() const;
    bool InGroup(const std::string& group) const;
    /// Whether this binding, used as a mask, matches `binding`.
    bool Matches(const InputBinding& binding) const;

    /// A mask that matches the bindings of one control-scheme group.
    static InputBinding MaskByGroup(const std::string& group);
    /// A mask that matches bindings with this path.
    static InputBinding MaskByPath(const std::string& path);
};

}  // namespace engine
