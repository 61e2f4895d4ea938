/*
 * Lets tests check the order of component hooks across objects: recorders given the same journal
 * append to it in the order they are called.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace EngineTest {

/// Writes every hook it receives, as "<object>.<hook>", into a shared journal.
class HookRecorder : public Engine::Component {
public:
    // The journal is not owned and must outlive the component, as OnDestroy still writes to it.
    // With `frameHooks` false the three per-frame hooks run the base versions and write nothing.
    explicit HookRecorder(std::vector<std::string>* journal, bool frameHooks = true)
        : journal(journal), frameHooks(frameHooks) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (frameHooks) Note("FixedUpdate"); else Component::FixedUpdate();
    }
    void Update() override {
        if (frameHooks) Note("Update"); else Component::Update();
    }
    void LateUpdate() override {
        if (frameHooks) Note("LateUpdate"); else Component::LateUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { journal->push_back(GetGameObject().Name() + "." + what); }

private:
    std::vector<std::string>* journal;
    bool frameHooks;
};

} // namespace EngineTest
