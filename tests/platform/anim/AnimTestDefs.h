/*
 * Turns inline JSON text into a shared definition and counts how many event hits carry a given
 * call name.
 */
#pragma once
// Small animation definitions written inline, so each test shows the machine it runs.
#include "platform/anim/AnimDefinition.h"
#include "platform/anim/AnimFrame.h"
#include "platform/core/LoadErrors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

inline std::shared_ptr<const lp::AnimDefinition> make_def(const std::string& text) {
    lp::LoadErrors errors;
    auto def = lp::AnimDefinition::from_json(nlohmann::json::parse(text), "test.json", errors);
    // Each load error fails the test without stopping it, and def is still returned as from_json
    // left it.
    for (const auto& line : errors.lines()) ADD_FAILURE() << line;
    return def;
}

inline int count_calls(const std::vector<lp::AnimFrame::EventHit>& hits, const std::string& call) {
    int n = 0;
    for (const auto& h : hits) n += h.event.call == call;
    return n;
}
