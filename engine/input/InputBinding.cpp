/*
 * Lets a binding serve as a filter over other bindings, comparing field by field and splitting the
 * group lists of both sides when the mask names groups.
 */
#include "engine/input/InputBinding.h"

#include <algorithm>

#include "engine/input/InputControl.h"

namespace engine {

std::vector<std::string> InputBinding::GroupList() const {
    std::vector<std::string> out;
    size_t start = 0;
    // For "a;;b" the entries start at 0, 2 and 3; the middle one is empty and dropped, and the
    // final step to 5 passes the size and ends the loop.
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        if (end == std::string::npos) end = groups.size();
        if (end > start) out.push_back(groups.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool InputBinding::InGroup(const std::string& group) const {
    auto list = GroupList();
    return std::any_of(list.begin(), list.end(), [&](const std::string& g) { return SameName(g, group); });
}

bool InputBinding::Matches(const InputBinding& binding) const {
    if (!name.empty() && !SameName(name, binding.name)) return false;
    // Ids are compared exactly, while the other fields ignore letter case.
    if (!id.empty() && id != binding.id) return false;
    if (!path.empty() && !SameName(path, binding.path)) return false;
    if (!action.empty() && !SameName(action, binding.action)) return false;
    if (!groups.empty()) {
        // One shared group is enough. A mask whose groups hold only separators matches nothing,
        // since none_of is true for an empty list.
        auto wanted = GroupList();
        if (std::none_of(wanted.begin(), wanted.end(), [&](const std::string& g) { return binding.InGroup(g); }))
            return false;
    }
    return true;
}

InputBinding InputBinding::MaskByGroup(const std::string& group) {
    InputBinding mask;
    mask.groups = group;
    return mask;
}

InputBinding InputBinding::MaskByPath(const std::string& path) {
    InputBinding mask;
    mask.path = path;
    return mask;
}

}  // namespace engine
