#include "engine/input/ControlPath.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"

namespace engine {

namespace {
// Walks pattern and name together and recurses at each "*". For "*ick" against "stick" the star
// tries "stick", then "tick", then "ick", which matches.
bool Glob(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            while (p[1] == '*') ++p;
            // A star at the end accepts whatever is left, including nothing.
            if (!p[1]) return true;
            for (const char* t = s; *t; ++t)
                if (Glob(p + 1, t)) return true;
            return Glob(p + 1, s + std::char_traits<char>::length(s));
        }
        if (!*s) return false;
        // The casts are needed because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s))) return false;
    }
    // The pattern is used up, so the name must be too: "up" does not match "upper".
    return !*s;
}

ControlPath::Part ParsePart(const std::string& text, const std::string& whole) {
    ControlPath::Part part;
    size_t i = 0;
    auto fail = [&](const std::string& problem) {
        throw std::invalid_argument("control path \"" + Excerpt(whole) + "\": " + problem);
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '<' || c == '{') {
            char close = c == '<' ? '>' : '}';
            size_t end = text.find(close, i + 1);
            if (end == std::string::npos) fail(std::string("'") + c + "' without its '" + close + "'");
            std::string inside = text.substr(i + 1, end - i - 1);
            if (inside.empty()) fail(std::string("empty ") + (c == '<' ? "layout" : "usage"));
            std::string& slot = c == '<' ? part.layout : part.usage;
            if (!slot.empty()) fail(std::string("more than one ") + (c == '<' ? "layout" : "usage") + " in one part");
            slot = inside;
            i = end + 1;
        } else if (c == '>' || c == '}') {
            fail(std::string("'") + c + "' without its opening bracket");
        } else if (c == '#' && i + 1 < text.size() && text[i + 1] == '(') {
            // A display name "#(...)" only labels the part.
            size_t end = text.find(')', i + 2);
            if (end == std::string::npos) fail("'#(' without its ')'");
            i = end + 1;
        } else {
            part.name += c;
            ++i;
        }
    }
    return part;
}

// Each field that is present must match, and an empty one matches anything. The name may match an
// alias instead, so "a" finds a control named "buttonSouth" with that alias.
bool PartMatchesControl(const ControlPath::Part& part, const InputControl& c) {
    if (!part.layout.empty() && !c.IsLayout(part.layout)) return false;
    if (!part.usage.empty() && !c.HasUsage(part.usage)) return false;
    if (!part.name.empty()) {
        if (ControlPath::NameMatches(part.name, c.name())) return true;
        return std::any_of(c.aliases().begin(), c.aliases().end(),
                           [&](const std::string& a) { return ControlPath::NameMatches(part.name, a); });
    }
    return true;
}

void Collect(const std::vector<ControlPath::Part>& parts, size_t index,
             const std::vector<std::unique_ptr<InputControl>>& candidates, std::vector<InputControl*>& out) {
    const ControlPath::Part& part = parts[index];
    bool anyDepth = part.name.empty();
    for (auto& c : candidates) {
        if (PartMatchesControl(part, *c)) {
            if (index + 1 == parts.size()) {
                // Two parts that both search at any depth can reach one control by several routes,
                // so it is added once only.
                if (std::find(out.begin(), out.end(), c.get()) == out.end()) out.push_back(c.get());
            } else {
                Collect(parts, index + 1, c->children(), out);
            }
        }
        if (anyDepth) Collect(parts, index, c->children(), out);
    }
}
}  // namespace

bool ControlPath::NameMatches(const std::string& pattern, const std::string& name) {
    return Glob(pattern.c_str(), name.c_str());
}

ControlPath ControlPath::Parse(const std::string& text) {
    ControlPath path;
    path.text_ = text;
    if (text.empty()) return path;
    std::string body = text;
    if (body.front() == '/') body.erase(0, 1);
    // Split on "/" outside of brackets.
    std::vector<std::string> pieces;
    std::string current;
    int depth = 0;
    for (char c : body) {
        if (c == '<' || c == '{' || c == '(') ++depth;
        if (c == '>' || c == '}' || c == ')') depth = std::max(0, depth - 1);
        if (c == '/' && depth == 0) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.push_back(current);
    if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();  // "*/" names devices
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) throw std::invalid_argument("control path \"" + Excerpt(text) + "\": empty part");
        Part p = ParsePart(pieces[i], text);
        if (p.layout.empty() && p.usage.empty() && p.name.empty())
            throw std::invalid_argument("control path \"" + Excerpt(text) + "\": a part names nothing");
        path.parts_.push_back(std::move(p));
    }
    if (path.parts_.size() == 1 && !path.parts_[0].usage.empty()) {
        Part control;
        control.usage = path.parts_[0].usage;
        path.parts_[0].usage.clear();
        if (path.parts_[0].layout.empty() && path.parts_[0].name.empty()) path.parts_[0].name = "*";
        path.parts_.push_back(std::move(control));
    }
    return path;
}

// An empty path matches no device. Here the usage is compared with the device's own usages, not
// with those of its controls.
bool ControlPath::MatchesDevice(const InputDevice& device) const {
    if (parts_.empty()) return false;
    const Part& part = parts_[0];
    if (!part.layout.empty() && !device.IsLayout(part.layout)) return false;
    if (!part.usage.empty() && std::none_of(device.usages().begin(), device.usages().end(),
                                            [&](const std::string& u) { return SameName(u, part.usage); }))
        return false;
    if (!part.name.empty() && !NameMatches(part.name, device.name())) return false;
    return true;
}

void ControlPath::FindControls(const InputDevice& device, std::vector<InputControl*>& out) const {
    // The search starts at part 1 because part 0 has been spent on the device.
    if (parts_.size() < 2 || !MatchesDevice(device)) return;
    Collect(parts_, 1, device.controls(), out);
}

bool ControlPath::Matches(const InputControl& control) const {
    std::vector<InputControl*> found;
    FindControls(control.device(), found);
    return std::find(found.begin(), found.end(), &control) != found.end();
}

}  // namespace engine
