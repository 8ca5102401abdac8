/*
 * Registers the tween subsystem and finds it on the running engine.
 */
#include "platform/tween/TweenSystem.h"

namespace lp {

LP_SUBSYSTEM(TweenSystem);

TweenSystem* TweenSystem::current() {
    return Engine::exists() ? engine().subsystem<TweenSystem>() : nullptr;
}

} // namespace lp
