/*
 * Provides a component that writes its lifecycle callbacks to a journal, for tests that compare
 * call order. Its fields and methods can also be reached by name from scene data and events,
 * through Describe.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"
#include "engine/task/Task.h"

/// Records every lifecycle callback it receives, in order, into one shared journal.
class Probe : public engine::Component {
public:
    std::string label = "probe";
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> otherProbe;
    int number = 0;
    std::vector<int> numbers;

    // One list for the whole process, kept between tests, so a test clears it before comparing.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Scene data and event bindings use these names, as in Probe.Add. recordSteps is not among
    // them and is set from code.
    static void Describe(engine::Fields<Probe>& f) {
        f("label", &Probe::label);
        f("other", &Probe::other);
        f("otherProbe", &Probe::otherProbe);
        f("number", &Probe::number);
        f("numbers", &Probe::numbers);
        f.Method("Hit", &Probe::Hit);
        f.Method("Add", &Probe::Add);
    }
    void Hit() { Journal().push_back(label + ".Hit"); }
    void Add(int n) { number += n; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { if (recordSteps) Note("FixedUpdate"); }
    void Update() override { if (recordSteps) Note("Update"); }
    void LateUpdate() override { if (recordSteps) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Off by default, so that frames do not fill the journal with step entries and exact
    // comparisons stay short.
    bool recordSteps = false;

private:
    // Reads the label at the time of the call, so callbacks that run before a test sets it are
    // noted as probe.
    void Note(const char* what) { Journal().push_back(label + "." + what); }
};
