// Templates that hold templates: a template that holds itself (as a child, through other templates,
// or through a template-valued field) is refused naming the chain; so is a chain deeper than the
// bound, and a template holding more objects or components than the bound. A deep chain within the
// bounds loads, costing objects in proportion to its depth.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CaseFolder.h"
#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TemplateRecursion : public ::testing::Test, protected CaseFolder {
protected:
    TemplateRecursion() : CaseFolder("template_recursion") {}
    void SetUp() override {
        Log::SetEcho(false);
    }
    // A scene of its own with one instance of template `name`.
    std::string SceneOf(const std::string& name) {
        return Write("scene_" + name, "{\"name\": \"S\", \"objects\": [{\"id\": 1, \"template\": \"" + P(name) + "\"}]}");
    }
    // Template `name` holding the templates `children` as children and `field` in a Probe's object field.
    void Template(const std::string& name, const std::vector<std::string>& children, const std::string& field = "") {
        std::string text = "{\"name\": \"" + name + "\", \"children\": [";
        for (size_t i = 0; i < children.size(); ++i)
            text += (i ? ", " : "") + std::string("{\"template\": \"") + P(children[i]) + "\"}";
        text += "]";
        if (!field.empty()) text += ", \"components\": [{\"type\": \"Probe\", \"other\": {\"template\": \"" + P(field) + "\"}}]";
        Write(name, text + "}");
    }
    // A chain of `n` templates c0 ... c(n-1) (the prefix "c"), each holding the next as a child or in a field.
    void Chain(int n, bool throughField, const std::string& prefix = "c") {
        for (int i = 0; i < n; ++i) {
            std::string name = prefix + std::to_string(i) + ".json";
            std::string next = i + 1 < n ? prefix + std::to_string(i + 1) + ".json" : "";
            if (throughField)
                Template(name, {}, next);
            else
                Template(name, next.empty() ? std::vector<std::string>{} : std::vector{next});
        }
    }
    bool Load(const std::string& scene) { return engine.LoadSceneNow(scene, LoadSceneMode::Single); }
    Engine engine;
    LogCapture log;
};

TEST_F(TemplateRecursion, ACycleIsRefusedNamingTheChain) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* top;
        std::vector<const char*> cycle;
    } cases[] = {
        {"self_as_child", [this] { Template("self.json", {"self.json"}); }, "self.json",
         {"self.json", "self.json"}},
        // Two spellings of one file are one template.
        {"self_by_another_spelling", [this] { Template("alias.json", {"./alias.json"}); }, "alias.json",
         {"alias.json", "./alias.json"}},
        {"mutual_children",
         [this] {
             Template("a.json", {"b.json"});
             Template("b.json", {"a.json"});
         },
         "a.json", {"a.json", "b.json", "a.json"}},
        {"self_in_field", [this] { Template("f.json", {}, "f.json"); }, "f.json", {"f.json", "f.json"}},
        {"mutual_fields",
         [this] {
             Template("fa.json", {}, "fb.json");
             Template("fb.json", {}, "fa.json");
         },
         "fa.json", {"fa.json", "fb.json", "fa.json"}},
        // The field of a template built inside another one leads back to the outer one.
        {"child_whose_field_holds_the_parent",
         [this] {
             Template("outer.json", {"inner.json"});
             Template("inner.json", {}, "outer.json");
         },
         "outer.json", {"outer.json", "inner.json", "outer.json"}},
        {"three_round",
         [this] {
             Template("x.json", {"y.json"});
             Template("y.json", {}, "z.json");
             Template("z.json", {"x.json"});
         },
         "x.json", {"x.json", "y.json", "z.json", "x.json"}},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.write();
        const std::string scene = SceneOf(c.top);
        EXPECT_FALSE(Load(scene)) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        std::string chain;
        for (const char* f : c.cycle) chain += (chain.empty() ? "" : " -> ") + P(f);
        EXPECT_TRUE(log.Contains("templates form a cycle: " + chain)) << c.name << ": " << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(scene + ", object 1, field 'template'")) << log.Lines()[0].text;
    }
}

TEST_F(TemplateRecursion, AChainTooDeepIsRefusedNamingItsEnds) {
    // Through fields every template is its own one object, so only the depth bound stops the chain.
    Chain(8000, true);
    EXPECT_FALSE(Load(SceneOf("c0.json")));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("templates nested deeper than 256 levels: " + P("c0.json") + " -> " + P("c1.json") + " -> " +
                        P("c2.json") + " -> … (250 more) -> " + P("c253.json") + " -> " + P("c254.json") + " -> " +
                        P("c255.json") + " -> " + P("c256.json")),
              std::string::npos)
        << line;
    EXPECT_LT(line.size(), 2000u);
}

TEST_F(TemplateRecursion, AChainThroughChildrenPastTheObjectBoundIsRefused) {
    Chain(8000, false);
    EXPECT_FALSE(Load(SceneOf("c0.json")));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(P("c255.json") + ", object (no id), field 'children': template '" + P("c0.json") +
                             "' holds more than 256 objects"))
        << log.Lines()[0].text;
    EXPECT_LT(log.Lines()[0].text.size(), 2000u);
}

TEST_F(TemplateRecursion, ADeepChainWithinTheBoundsCostsItsOwnObjects) {
    for (bool throughField : {false, true}) {
        const std::string prefix = throughField ? "f" : "c";
        Chain(256, throughField, prefix);
        const size_t before = World::Get().TemplateScene().ObjectCount();
        ASSERT_TRUE(Load(SceneOf(prefix + "0.json"))) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // In place, c0 holds the 256 objects of the chain: no copy of c1 ... c255 is kept beside
        // it (which would be 256 * 257 / 2 objects). Through fields each is its own one object.
        EXPECT_EQ(World::Get().TemplateScene().ObjectCount() - before, 256u) << "through a field: " << throughField;
        SceneObject* root = SceneObject::Find(prefix + "0.json");
        ASSERT_NE(root, nullptr);
        int depth = 0;
        for (Transform* t = &root->transform(); !t->Children().empty(); t = t->Children()[0]) ++depth;
        EXPECT_EQ(depth, throughField ? 0 : 255);
    }
}

TEST_F(TemplateRecursion, ATemplateHoldsAtMost256ObjectsAnd256Components) {
    auto withChildren = [](int n, const std::string& child) {
        std::string s = "{\"id\": \"top\", \"name\": \"Big\", \"children\": [";
        for (int i = 0; i < n; ++i) s += (i ? ", " : "") + child;
        return s + "]}";
    };
    auto withComponents = [](int n) {
        std::string s = "{\"id\": \"top\", \"name\": \"Busy\", \"components\": [";
        for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "{\"type\": \"Probe\"}";
        return s + "]}";
    };
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        const char* problem;
    } cases[] = {
        {"objects_256", withChildren(255, "{}"), true, ""},
        {"objects_257", withChildren(256, "{}"), false, "object \"top\", field 'children': template '{t}' holds more than 256 objects"},
        {"objects_10000", withChildren(10000, "{}"), false, "object \"top\", field 'children': template '{t}' holds more than 256 objects"},
        {"components_256", withComponents(256), true, ""},
        {"components_257", withComponents(257), false, "object \"top\", field 'components': template '{t}' holds more than 256 components"},
        // The objects of a template inside the template count too.
        {"objects_of_inner_templates", withChildren(200, "{\"template\": \"" + P("pair.json") + "\"}"), false,
         "holds more than 256 objects"},
    };
    Write("pair.json", "{\"name\": \"Pair\", \"children\": [{}]}");
    for (const auto& c : cases) {
        log.Clear();
        std::string t = Write(std::string(c.name) + ".json", c.text);
        EXPECT_EQ(Load(SceneOf(std::string(c.name) + ".json")), c.loads) << c.name;
        if (c.loads) continue;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        std::string problem = c.problem;
        if (auto at = problem.find("{t}"); at != std::string::npos) problem.replace(at, 3, t);
        EXPECT_TRUE(log.Contains(problem)) << c.name << ": " << log.Lines()[0].text;
    }
}

}  // namespace
