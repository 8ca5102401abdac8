#pragma once
// Game code placed on a state of an animation definition: called when its state is
// entered, on every animation update while the state plays (also while it fades in
// or out), and when the state is left. Types register by name; the definition file
// names them with parameters, and every player makes its own instances.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lp {

class AnimPlayer;
class Animator;
class Entity;
class LoadErrors;

class AnimStateBehaviour {
public:
    // Makes an instance from the "params" object of the definition (null when the file
    // gives none). Bad parameters are load errors under file and path; the factory is
    // also run once when the definition loads, to find them early.
    using Factory = std::function<std::unique_ptr<AnimStateBehaviour>(
        const nlohmann::json& params, LoadErrors& errors, std::string_view file, std::string_view path)>;

    virtual ~AnimStateBehaviour() = default;
    virtual void enter(AnimPlayer& player) { (void)player; }
    virtual void update(AnimPlayer& player, float dt) { (void)player, (void)dt; }
    virtual void exit(AnimPlayer& player) { (void)player; }

    static void register_type(std::string name, Factory factory);
    // For behaviours without parameters: any "params" other than none or {} is an error.
    template <class T> static void register_type(std::string name) {
        register_type(std::move(name), [](const nlohmann::json& params, LoadErrors& errors, std::string_view file,
                                          std::string_view path) -> std::unique_ptr<AnimStateBehaviour> {
            if (!takes_no_params(params, errors, file, path)) return nullptr;
            return std::make_unique<T>();
        });
    }
    static const Factory* find_type(std::string_view name);

    // The Animator playing the machine and its entity, for game code that reaches its
    // character from a state (nullptr for a player no Animator owns).
    static Animator* animator_of(const AnimPlayer& player);
    static Entity* entity_of(const AnimPlayer& player);

private:
    static bool takes_no_params(const nlohmann::json& params, LoadErrors& errors, std::string_view file,
                                std::string_view path);
};

} // namespace lp

// LP_ANIM_STATE_BEHAVIOUR(RandomEmote, "RandomEmote"); at namespace scope in the type's
// source file registers a state behaviour without parameters under that name.
#define LP_ANIM_STATE_BEHAVIOUR(T, NAME)                                                                      \
    static const bool LP_ANIM_CONCAT(lp_anim_state_, __LINE__) = [] {                                       \
        ::lp::AnimStateBehaviour::register_type<T>(NAME);                                                     \
        return true;                                                                                          \
    }()
#define LP_ANIM_CONCAT_(a, b) a##b
#define LP_ANIM_CONCAT(a, b) LP_ANIM_CONCAT_(a, b)
