/*
 * Holds the states and transitions of an animator and answers which state a trigger or a start
 * leads to. States refer to each other by name, so transitions can be added before the states they
 * lead to, and lookups are linear searches in which the first match wins. FromJson builds a
 * controller through the same Add methods and checks the names only once everything is read. It
 * keeps no playback position; that belongs to the animator.
 */
#include "engine/render/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"

namespace engine {

// Adding a name again replaces the clip and next state but keeps the speed and the place in the
// list, which matters because the first state can be the default. The returned reference lasts
// only until another state is added, since the vector may then move.
AnimatorController::State& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip,
                                                        std::string next) {
    for (auto& s : states)
        if (s.name == stateName) {
            s.clip = std::move(clip);
            s.next = std::move(next);
            return s;
        }
    states.push_back({std::move(stateName), std::move(clip), 1.0f, std::move(next)});
    return states.back();
}

void AnimatorController::AddTransition(std::string trigger, std::string to, std::string from) {
    // The parameters run trigger, to, from, while the struct holds trigger, from, to; keep the
    // swap when editing either.
    transitions.push_back({std::move(trigger), std::move(from), std::move(to)});
}

AnimatorController::State& AnimatorController::AddTriggeredClip(const std::string& trigger,
                                                                std::shared_ptr<AnimationClip> clip, std::string next) {
    AddTransition(trigger, trigger);
    return AddState(trigger, std::move(clip), std::move(next));
}

// The pointer leads into the states vector, so adding states may invalidate it.
const AnimatorController::State* AnimatorController::FindState(std::string_view stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorController::State* AnimatorController::DefaultState() const {
    if (!defaultState.empty())
        if (auto* s = FindState(defaultState)) return s;
    // Also reached when defaultState names no existing state, so null comes back only when there
    // are no states.
    return states.empty() ? nullptr : &states.front();
}

const AnimatorController::Transition* AnimatorController::FindTransition(std::string_view trigger,
                                                                         std::string_view current) const {
    // List order decides, not how specific a transition is. If "x" from any state to A stands
    // before "x" from Idle to B, then "x" in Idle leads to A.
    for (auto& t : transitions)
        if (t.trigger == trigger && (t.from.empty() || t.from == current)) return &t;
    return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    for (auto& t : transitions)
        if (t.trigger == trigger) return true;
    return false;
}

namespace {
using nlohmann::json;

// An absent key and an empty string give the same result, so callers that need a name must test
// for emptiness themselves.
std::string Text(const json& j, const char* key, const std::string& what) {
    if (!j.contains(key)) return {};
    if (!j.at(key).is_string()) throw FormatException("Animator controller: " + what + " \"" + key + "\" is not text");
    return j.at(key).get<std::string>();
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j) {
    if (!j.is_object()) throw FormatException("Animator controller: not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->name = Text(j, "name", "the");
    c->defaultState = Text(j, "defaultState", "the");
    if (j.contains("states")) {
        if (!j.at("states").is_array()) throw FormatException("Animator controller: \"states\" is not a list");
        for (const json& s : j.at("states")) {
            if (!s.is_object()) throw FormatException("Animator controller: a state is not an object");
            std::string stateName = Text(s, "name", "a state's");
            if (stateName.empty()) throw FormatException("Animator controller: a state has no name");
            std::shared_ptr<AnimationClip> clip;
            if (s.contains("clip")) {
                const json& cj = s.at("clip");
                if (cj.is_string()) {
                    clip = Resources::Load<AnimationClip>(cj.get<std::string>());
                    if (!clip)
                        throw FormatException("Animator controller: state \"" + stateName + "\" names the missing clip \"" +
                                              cj.get<std::string>() + "\"");
                } else {
                    clip = AnimationClip::FromJson(cj);
                    // An inline clip without a name takes its state's name; a clip loaded by path
                    // is left as it is.
                    if (clip->name.empty()) clip->name = stateName;
                }
            }
            State& st = c->AddState(stateName, std::move(clip), Text(s, "next", "a state's"));
            // Without a numeric speed the state keeps the one it has, which is 1 when it was just
            // added.
            if (s.contains("speed") && s.at("speed").is_number())
                st.speed =
                    JsonFloat(s.at("speed"), "Animator controller: the speed of state \"" + stateName + "\"");
        }
    }
    if (j.contains("transitions")) {
        if (!j.at("transitions").is_array()) throw FormatException("Animator controller: \"transitions\" is not a list");
        for (const json& t : j.at("transitions")) {
            if (!t.is_object()) throw FormatException("Animator controller: a transition is not an object");
            c->AddTransition(Text(t, "trigger", "a transition's"), Text(t, "to", "a transition's"),
                             Text(t, "from", "a transition's"));
        }
    }
    // Read after "transitions", so for the same trigger a matching full entry is found before the
    // shorthand one.
    if (j.contains("triggers")) {
        if (!j.at("triggers").is_object()) throw FormatException("Animator controller: \"triggers\" is not an object");
        for (auto& [trigger, to] : j.at("triggers").items()) {
            if (!to.is_string()) throw FormatException("Animator controller: trigger \"" + trigger + "\" names no state");
            c->AddTransition(trigger, to.get<std::string>());
        }
    }
    // Checked after all the lists are read, so a state may name one that comes later. A missing
    // "to" is caught here too: it reads as empty, and no state read from JSON has an empty name.
    for (auto& t : c->transitions) {
        if (t.trigger.empty()) throw FormatException("Animator controller: a transition has no trigger");
        if (!c->FindState(t.to))
            throw FormatException("Animator controller: trigger \"" + t.trigger + "\" leads to the unknown state \"" + t.to + "\"");
    }
    for (auto& s : c->states)
        if (!s.next.empty() && !c->FindState(s.next))
            throw FormatException("Animator controller: state \"" + s.name + "\" goes on to the unknown state \"" + s.next + "\"");
    return c;
}

}  // namespace engine
